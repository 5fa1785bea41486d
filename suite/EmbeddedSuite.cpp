// Open stores, the process's properties text, and sessions.
#include "suite/EmbeddedSuite.h"

#include "core/VariantConversions.h"
#include "suite/ProfileData.h"
#include "suite/detail/PropsText.h"
#include "suite/detail/SuiteClasses.h"
#include "suite/detail/SuiteError.h"

#include <QCoreApplication>

namespace brevantor::suite {
namespace {

// Opens stores on demand, keeps one per canonical URL, and ties a log-on to the process. logOn
// publishes a properties text under the process id; processSession reads it back, and sessionOf
// turns it into an open store and a user. A Session refers to a store held in stores_.
std::int32_t processId() { return static_cast<std::int32_t>(QCoreApplication::applicationPid()); }

}  // namespace

std::shared_ptr<EmbeddedSuite> EmbeddedSuite::create() {
    // registerWith calls shared_from_this, which needs an object already owned by a shared_ptr.
    return std::shared_ptr<EmbeddedSuite>(new EmbeddedSuite());
}

void EmbeddedSuite::registerWith(suiteapi::ComponentRegistry& registry) {
    registerSuiteClasses(shared_from_this(), registry);
}

void EmbeddedSuite::unregisterFrom(suiteapi::ComponentRegistry& registry) { unregisterSuiteClasses(registry); }

QString EmbeddedSuite::logOn(const QString& storeUrl, const QString& user, StoreOpening opening) {
    const StoreUrl url = StoreUrl::parse(storeUrl);
    // Opened before anything is published, so a store that fails to open leaves the earlier
    // PropsString in place.
    store(url.canonical, opening);
    const QString props = PropsText{url.canonical, user}.toText();
    sharedProperties_.set(processId(), "PropsString", {core::Variant::text(props), nullptr});
    return props;
}

Store& EmbeddedSuite::store(const QString& url, StoreOpening opening) {
    const StoreUrl parsed = StoreUrl::parse(url);
    // The lookup adds an empty slot for a new URL. The opening mode counts only when that slot is
    // filled; a later call gets the open store whatever mode it passes.
    auto& slot = stores_[parsed.canonical];
    if (!slot) {
        try {
            slot = std::make_unique<Store>(parsed, opening);
        } catch (...) {
            stores_.erase(parsed.canonical);  // a refused store is tried again next time
            throw;
        }
    }
    return *slot;
}

Session EmbeddedSuite::sessionOf(const QString& propsString) {
    const PropsText props = PropsText::parse(propsString);
    Store& opened = store(props.store);
    QString user = props.user;
    // A properties text without a user falls back to the current user recorded in the store.
    if (user.isEmpty()) user = ProfileData(opened).currentUser();
    return {opened, user};
}

QString EmbeddedSuite::processPropsString() const {
    const suiteapi::SharedProperty property = sharedProperties_.get(processId(), "PropsString");
    // A property holding an object counts as no text, so processSession reports it as not logged
    // on.
    return property.isObject() ? QString() : core::textOf(property.value);
}

Session EmbeddedSuite::processSession() {
    const QString props = processPropsString();
    if (props.isEmpty()) raise(kNotLoggedOn, "Brevantor.Suite", "没有登录到系统：本进程没有属性串 PropsString。");
    return sessionOf(props);
}

}  // namespace brevantor::suite
