// Parsing store URLs. A PostgreSQL URI is taken apart into its connection
// parameters, each checked, so that the connection gets exactly those and
// nothing that the URI text could smuggle in; the canonical form is built
// back from them, so two spellings of one store open one connection.
#include "suite/StoreUrl.h"

#include "suite/detail/SuiteError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace brevantor::suite {
namespace {

const QStringList kSslModes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// Does not return, so the code after a failed check can rely on the checked value.
[[noreturn]] void refuse(const QString& message) { raise(kStoreRefused, "Store", message); }

QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

const char* const kPasswordRefused = "存储地址中不能含有密码，请使用 PostgreSQL 的密码文件（~/.pgpass）或服务文件。";

// What QUrl found wrong, without the parts of its text that quote the URL:
// the source and its components follow "; source was", and a character it
// names may be one of the password's.
QString urlProblem(const QUrl& url) {
    QString problem = url.errorString();
    for (const char* quoting : {"; source was", " (character '"}) {
        const qsizetype from = problem.indexOf(QLatin1String(quoting));
        if (from >= 0) problem.truncate(from);
    }
    return problem;
}

bool isPostgresScheme(const QString& text) {
    return text.startsWith("postgresql:", Qt::CaseInsensitive) || text.startsWith("postgres:", Qt::CaseInsensitive);
}

// Whether a postgresql: text carries a password anywhere, looked for in the
// text as it stands and with its escapes decoded: user info with a colon
// (anything between "://" and the last "@", since a password may hold "/"
// or "?"), or a password or passfile parameter in any letter case. A
// false alarm only refuses a URL that had an odd "@".
bool carriesPassword(const QString& text) {
    static const QRegularExpression parameter("[?&;\\s]pass(word|file)\\s*=",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& spelling : {text, QUrl::fromPercentEncoding(text.toUtf8())}) {
        if (spelling.contains(parameter)) return true;
        const qsizetype scheme = spelling.indexOf("://");
        const qsizetype at = spelling.lastIndexOf('@');
        if (scheme >= 0 && at > scheme && spelling.mid(scheme + 3, at - scheme - 3).contains(':')) return true;
    }
    return false;
}

// The most a message says of a refused URL: its scheme and host, never its
// user, path or query (postgresql://db.example).
QString schemeAndHost(const QString& text) {
    const qsizetype colon = text.indexOf(':');
    const QString scheme = colon < 0 ? QString() : text.left(colon);
    const qsizetype start = text.indexOf("://");
    if (start < 0) return scheme + ":";
    QString rest = text.mid(start + 3);
    const qsizetype end = rest.indexOf(QRegularExpression("[/?#]"));
    if (end >= 0) rest.truncate(end);
    const qsizetype at = rest.lastIndexOf('@');
    if (at >= 0) rest = rest.mid(at + 1);
    // The port goes too, unless the host is an address in brackets.
    const qsizetype port = rest.lastIndexOf(':');
    if (port >= 0 && !rest.mid(port).contains(']') && !rest.startsWith('[')) rest.truncate(port);
    return scheme + "://" + rest;
}

StoreUrl parsePostgres(const QString& text) {
    // A password is refused before anything else looks at the text, so that a
    // URL that is also malformed is refused for its password.
    if (carriesPassword(text)) refuse(kPasswordRefused);
    if (!text.startsWith("postgresql://") && !text.startsWith("postgres://"))
        refuse("存储地址“" + schemeAndHost(text) + "”无效：应为 postgresql://主机/数据库。");
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid()) refuse("存储地址“" + schemeAndHost(text) + "”无效：" + urlProblem(parsed));
    if (!parsed.password().isEmpty()) refuse(kPasswordRefused);
    const QString shown = schemeAndHost(text);

    StoreUrl url;
    url.engine = StoreUrl::Engine::PostgreSQL;
    url.host = parsed.host(QUrl::FullyDecoded);
    url.user = parsed.userName(QUrl::FullyDecoded);
    url.port = parsed.port(0);
    url.database = parsed.path(QUrl::FullyDecoded).mid(1);
    const QUrlQuery query(parsed);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == "password" || key == "passfile") refuse(kPasswordRefused);
        if (key == "host") url.host = value;
        else if (key == "port") {
            bool ok = false;
            url.port = value.toInt(&ok);
            if (!ok || url.port < 1 || url.port > 65535) refuse("存储地址“" + shown + "”中的端口无效。");
        } else if (key == "dbname") url.database = value;
        else if (key == "user") url.user = value;
        else if (key == "sslmode") {
            if (!kSslModes.contains(value)) refuse("存储地址“" + shown + "”中的 sslmode 无效。");
            url.sslmode = value;
        } else if (key == "service") {
            if (!QRegularExpression("^[A-Za-z0-9_.-]+$").match(value).hasMatch())
                refuse("存储地址“" + shown + "”中的服务名无效。");
            url.service = value;
        } else {
            refuse("存储地址“" + shown + "”中有不支持的连接参数（只支持 host、port、dbname、user、sslmode、service）。");
        }
    }
    if (url.host.contains(',')) refuse("存储地址中只能有一个主机。");

    // postgresql://user@host:port/dbname?host=…&sslmode=…&service=…
    QString canonical = "postgresql://";
    if (!url.user.isEmpty()) canonical += encoded(url.user) + "@";
    const bool socket = url.host.startsWith('/');
    if (!socket && !url.host.isEmpty())
        canonical += url.host.contains(':') ? "[" + url.host + "]" : encoded(url.host);
    if (url.port) canonical += ":" + QString::number(url.port);
    canonical += "/" + encoded(url.database);
    QStringList params;
    if (socket) params << "host=" + encoded(url.host);
    if (!url.sslmode.isEmpty()) params << "sslmode=" + url.sslmode;
    if (!url.service.isEmpty()) params << "service=" + url.service;
    if (!params.isEmpty()) canonical += "?" + params.join('&');
    url.canonical = canonical;
    return url;
}

}  // namespace

StoreUrl StoreUrl::parse(const QString& text) {
    if (text.trimmed().isEmpty()) refuse("没有指定存储。");
    if (isPostgresScheme(text)) return parsePostgres(text);
    StoreUrl url;
    QString path = text;
    if (path.startsWith("sqlite:")) path = path.mid(7);
    else if (path.contains("://")) refuse("不认识的存储地址“" + schemeAndHost(text) + "”。");
    if (path.isEmpty()) refuse("没有指定存储文件。");
    url.path = QFileInfo(path).absoluteFilePath();
    url.canonical = "sqlite:" + url.path;
    return url;
}

QString StoreUrl::withoutUserinfo(const QString& text) {
    const qsizetype scheme = text.indexOf("://");
    const qsizetype at = text.lastIndexOf('@');
    if (scheme < 0 || at < scheme) return text;
    return text.left(scheme + 3) + text.mid(at + 1);
}

QString StoreUrl::shownText() const {
    if (engine == Engine::SQLite || user.isEmpty()) return canonical;
    return withoutUserinfo(canonical);
}

}  // namespace brevantor::suite
