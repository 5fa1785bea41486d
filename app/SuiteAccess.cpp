// Opening the embedded suite for one command.
#include "SuiteAccess.h"

#include <exception>

namespace brevantor::cli {

SuiteAccess::SuiteAccess(const Context& ctx, suite::StoreOpening opening) : suite(suite::EmbeddedSuite::create()) {
    suite->registerWith(registry);
    props = openingStore([&] { return suite->logOn(qs(effectiveStore(ctx)), {}, opening); });
}

// The suite commands construct SuiteAccess inside body, so a throw while logging on ends in fail
// just as one from the command's own work does.
void runCommand(Context& ctx, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        fail(ctx, failure);
    }
}

}  // namespace brevantor::cli
