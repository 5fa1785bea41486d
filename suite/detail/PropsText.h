// The properties text: what the host puts into the shared properties of its
// process under "PropsString" and every server call receives first. Opaque to
// the component; for the embedded suite a small JSON object that names the
// store and the logged-on user, {"store":"sqlite:/…/suite.db","user":"张三"}.
// It never holds a password.
#pragma once

#include <QString>

namespace brevantor::suite {

struct PropsText {
    QString store;  // a store URL (StoreUrl)
    QString user;   // the logged-on user; "" means the store's current user

    QString toText() const;
    // Fails (kBadProperties) on a text that is not such an object.
    static PropsText parse(const QString& text);
};

}  // namespace brevantor::suite
