// Writing reported failures to stderr and the store's log.
#include "suite/detail/ErrorLog.h"

#include "core/VariantConversions.h"
#include "suite/EmbeddedSuite.h"
#include "suite/detail/PropsText.h"
#include "suite/StoreUrl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace brevantor::suite {

namespace {

// $XDG_STATE_HOME/brevantor: state that the program keeps for the user, as
// the XDG base directories define it (a relative $XDG_STATE_HOME is ignored).
QString stateDirectory() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/state";
    return QDir(base).filePath("brevantor");
}

// A file name made of text from a store URL: letters, digits and ".@-"
// stay, everything else (a socket directory's "/", spaces) becomes "_".
QString fileNamePart(const QString& text) {
    QString name;
    for (const QChar c : text) name += c.isLetterOrNumber() || c == '.' || c == '@' || c == '-' ? c : QChar('_');
    return name;
}

}  // namespace

QString ErrorLog::logPathOf(const QString& storeUrl) {
    const StoreUrl url = StoreUrl::parse(storeUrl);
    if (url.engine == StoreUrl::Engine::SQLite) return QFileInfo(url.path).absoluteFilePath() + "-errors.log";
    QString database = url.database.isEmpty() ? url.service : url.database;
    if (database.isEmpty()) database = "postgresql";
    QString server = url.host.isEmpty() ? QString("local") : url.host;
    if (url.port) server += "-" + QString::number(url.port);
    return QDir(stateDirectory()).filePath(fileNamePart(database + "@" + server) + "-errors.log");
}

QString ErrorLog::logPath() const {
    try {
        const QString props = suite_->processPropsString();
        if (!props.isEmpty()) return logPathOf(PropsText::parse(props).store);
    } catch (...) {
        // A process without a usable properties text logs to the state directory.
    }
    return QDir(stateDirectory()).filePath("brevantor-errors.log");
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
