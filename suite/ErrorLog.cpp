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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The permissions of the log of the store at storeUrl (a StoreUrl text): an
// SQLite store's, so that a private store's log, which quotes what failed
// (statement lines among it), is as private as the store; owner only for a
// log in the state directory and when the store's cannot be read.
mode_t logMode(const QString& storeUrl) {
    constexpr mode_t kPrivate = 0600;
    if (storeUrl.isEmpty()) return kPrivate;
    const StoreUrl url = StoreUrl::parse(storeUrl);
    if (url.engine != StoreUrl::Engine::SQLite) return kPrivate;
    struct stat store {};
    if (::stat(QFile::encodeName(url.path).constData(), &store) != 0) return kPrivate;
    return store.st_mode & 0666;
}

// Appends bytes to the log at path, created with mode or given it (whatever
// the umask, and a log an older build made keeps up with its store).
void appendToLog(const QString& path, mode_t mode, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) return;
    (void)::fchmod(fd, mode);  // a log of another owner keeps its mode
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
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
    const QString store = processStore();
    if (!store.isEmpty()) return logPathOf(store);
    return QDir(stateDirectory()).filePath("brevantor-errors.log");
}

QString ErrorLog::processStore() const {
    try {
        const QString props = suite_->processPropsString();
        if (!props.isEmpty()) {
            const QString store = PropsText::parse(props).store;
            StoreUrl::parse(store);
            return store;
        }
    } catch (...) {
        // A process without a usable properties text logs to the state directory.
    }
    return {};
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

        const QString store = processStore();
        const QString path = logPath();
        // The state directory is made when missing; a store's directory is
        // there with the store.
        if (store.isEmpty() || StoreUrl::parse(store).engine != StoreUrl::Engine::SQLite)
            QDir().mkpath(QFileInfo(path).absolutePath());
        appendToLog(path, logMode(store), bytes);
    } catch (...) {
        // Reporting must never fail its caller.
    }
}

}  // namespace brevantor::suite
