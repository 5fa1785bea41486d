// Where a store lives, as the command line and the properties text name it:
// a path or "sqlite:PATH" for an SQLite file, or a PostgreSQL connection URI
// in libpq's form (postgresql://user@host:port/dbname, or
// postgresql://user@/dbname?host=/socket/dir). A "postgresql:" text that
// carries a password anywhere (user info or a parameter, escaped or not) is
// refused before it is parsed: passwords come from the PostgreSQL password
// file or service file and never travel in the properties text. A refusal
// quotes no more of the text than its scheme and host.
#pragma once

#include <QString>

namespace brevantor::suite {

struct StoreUrl {
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString path;       // SQLite: the database file, absolute
    QString canonical;  // the form the properties text carries

    // PostgreSQL: the connection parameters the URI names; empty (0 for the
    // port) leaves a parameter to libpq's defaults (environment, service file).
    QString host;     // a host name, an address or a socket directory
    int port = 0;
    QString database;
    QString user;
    QString sslmode;  // one of libpq's modes
    QString service;  // a service of the PostgreSQL service file

    // Parses text; fails (kStoreRefused) on an empty text, an unknown scheme,
    // a password in the URI or a connection parameter other than host, port,
    // dbname, user, sslmode and service.
    static StoreUrl parse(const QString& text);

    // The store as messages and logs name it: the canonical form without the
    // user name, which with a password is the URL's userinfo.
    QString shownText() const;

    // Any store text as a message may quote it, well-formed or not: whatever
    // lies between "://" and the last "@" is left out.
    static QString withoutUserinfo(const QString& text);
};

}  // namespace brevantor::suite
