// Writing reported failures to stderr and the store's log.
#include "suite/ErrorLog.h"

#include "core/VariantConversions.h"
#include "suite/EmbeddedSuite.h"
#include "suite/PropsText.h"
#include "suite/StoreUrl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace brevantor::suite {

QString ErrorLog::logPath() const {
    QString directory;
    try {
        const QString props = suite_->processPropsString();
        if (!props.isEmpty()) directory = StoreUrl::parse(PropsText::parse(props).store).logDirectory();
    } catch (...) {
        // A process without a usable properties text logs to the data directory.
    }
    if (directory.isEmpty())
        directory = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("brevantor");
    return QDir(directory).filePath("brevantor-errors.log");
}

void ErrorLog::ReportError(const core::RuntimeError& error, const std::vector<core::Variant>& furtherValues) noexcept {
    try {
        QString line = QString("%1 错误 %2 (%3): %4")
                           .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                           .arg(error.number())
                           .arg(QString::fromStdString(error.source()), QString::fromStdString(error.description()));
        for (const core::Variant& value : furtherValues) line += " | " + core::textOf(value);
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);

        const QString path = logPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Text)) file.write(bytes);
    } catch (...) {
        // Reporting must never fail its caller.
    }
}

}  // namespace brevantor::suite
