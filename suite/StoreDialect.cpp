// Choosing the dialect of a store's engine.
#include "suite/StoreDialect.h"

#include "suite/StoreUrl.h"

namespace brevantor::suite {

std::unique_ptr<StoreDialect> dialectFor(const StoreUrl& url) {
    return url.engine == StoreUrl::Engine::PostgreSQL ? postgresDialect() : sqliteDialect();
}

}  // namespace brevantor::suite
