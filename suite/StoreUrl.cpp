// Parsing store URLs.
#include "suite/StoreUrl.h"

#include "suite/SuiteError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace brevantor::suite {

StoreUrl StoreUrl::parse(const QString& text) {
    StoreUrl url;
    if (text.trimmed().isEmpty()) raise(kStoreRefused, "Store", "没有指定存储。");
    if (text.startsWith("postgresql://") || text.startsWith("postgres://")) {
        const QUrl parsed(text, QUrl::StrictMode);
        if (!parsed.isValid()) raise(kStoreRefused, "Store", "存储地址“" + text + "”无效。");
        if (!parsed.password().isEmpty())
            raise(kStoreRefused, "Store", "存储地址中不能含有密码，请使用 PostgreSQL 的密码文件。");
        url.engine = Engine::PostgreSQL;
        url.uri = text;
        url.canonical = text;
        return url;
    }
    QString path = text;
    if (path.startsWith("sqlite:")) path = path.mid(7);
    else if (path.contains("://")) raise(kStoreRefused, "Store", "不认识的存储地址“" + text + "”。");
    if (path.isEmpty()) raise(kStoreRefused, "Store", "没有指定存储文件。");
    url.path = QFileInfo(path).absoluteFilePath();
    url.canonical = "sqlite:" + url.path;
    return url;
}

QString StoreUrl::logDirectory() const {
    if (engine == Engine::SQLite) return QFileInfo(path).absolutePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath("brevantor");
}

}  // namespace brevantor::suite
