// The embedded suite: the suite's classes that the component creates by
// programmatic identifier, over stores of this program. It keeps the open
// stores (one connection per store for the life of the suite) and the shared
// properties of the process; every class finds its store and user through the
// properties text, given to it or read from the shared properties.
#pragma once

#include "suite/SharedPropertyTable.h"
#include "suite/Store.h"
#include "suiteapi/ComponentRegistry.h"

#include <QString>

#include <map>
#include <memory>

namespace brevantor::suite {

// The store and user a call works for.
struct Session {
    Store& store;
    QString user;
};

class EmbeddedSuite : public std::enable_shared_from_this<EmbeddedSuite> {
public:
    static std::shared_ptr<EmbeddedSuite> create();

    // Registers the suite's classes, its error-report service and the
    // keyed-record library's settings in registry. The registry keeps the
    // suite alive.
    void registerWith(suiteapi::ComponentRegistry& registry);
    // Takes the suite's classes and services out of registry again; objects
    // created before keep working on this suite.
    static void unregisterFrom(suiteapi::ComponentRegistry& registry);

    SharedPropertyTable& sharedProperties() { return sharedProperties_; }

    // Opens the store at url (creating it only when opening says so) and
    // stores, for this process, the properties text that names it and user
    // ("" means the store's current user). Returns the properties text.
    QString logOn(const QString& storeUrl, const QString& user = {},
                  StoreOpening opening = StoreOpening::ExistingOnly);

    // The open store of url, opened on first use; a store that does not
    // exist is refused unless opening says to create it.
    Store& store(const QString& url, StoreOpening opening = StoreOpening::ExistingOnly);
    // The store and user of a properties text.
    Session sessionOf(const QString& propsString);
    // The store and user of this process's "PropsString"; fails when the
    // host stored none.
    Session processSession();
    // This process's properties text; "" when none is stored.
    QString processPropsString() const;

private:
    EmbeddedSuite() = default;

    SharedPropertyTable sharedProperties_;
    std::map<QString, std::unique_ptr<Store>> stores_;  // by canonical URL
};

}  // namespace brevantor::suite
