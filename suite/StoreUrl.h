// Where a store lives, as the command line and the properties text name it:
// a path or "sqlite:PATH" for an SQLite file, or a PostgreSQL connection URI
// in libpq's form. A URI that carries a password is refused: passwords come
// from the PostgreSQL password file and never travel in the properties text.
#pragma once

#include <QString>

namespace brevantor::suite {

struct StoreUrl {
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString path;       // SQLite: the database file, absolute
    QString uri;        // PostgreSQL: the connection URI as given
    QString canonical;  // the form the properties text carries

    // Parses text; fails (kStoreRefused) on an empty text, an unknown scheme
    // or a password in the URI.
    static StoreUrl parse(const QString& text);

    // The directory beside the store where its log goes.
    QString logDirectory() const;
};

}  // namespace brevantor::suite
