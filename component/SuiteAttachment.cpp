// Attaching the embedded suite for a host; see SuiteAttachment.h.
#include "component/detail/SuiteAttachment.h"

#include "component/detail/ComponentHost.h"
#include "host/HostContext.h"
#include "suite/EmbeddedSuite.h"
#include "suiteapi/ComponentRegistry.h"

namespace brevantor::component {

SuiteAttachment::SuiteAttachment(suiteapi::ComponentRegistry& registry, host::HostContext& host)
    : registry_(registry), host_(host) {}

QString SuiteAttachment::attach(const QString& storeUrl, const QString& user) {
    // The new suite opens its store before anything changes, so that a store
    // that is refused leaves the attached suite as it was.
    auto next = suite::EmbeddedSuite::create();
    const QString props = next->logOn(storeUrl, user);
    if (suite_) suite::EmbeddedSuite::unregisterFrom(registry_);
    next->registerWith(registry_);
    host_.releaseHostObjects();
    suite_ = std::move(next);
    return props;
}

bool SuiteAttachment::detach() {
    if (!suite_) return false;
    suite::EmbeddedSuite::unregisterFrom(registry_);
    host_.releaseHostObjects();
    suite_.reset();
    return true;
}

SuiteAttachment& SuiteAttachment::process() {
    static SuiteAttachment attachment(suiteapi::processRegistry(), componentHost());
    return attachment;
}

}  // namespace brevantor::component
