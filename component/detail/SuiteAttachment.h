// The embedded suite as a host without a suite of its own attaches it: one
// suite over the store the host names, its classes in the process's
// component registry, this process logged on to it. Behind
// brevantor_attach_store and brevantor_detach_store.
#pragma once

#include <QString>

#include <memory>

namespace brevantor::suite {
class EmbeddedSuite;
}
namespace brevantor::suiteapi {
class ComponentRegistry;
}
namespace brevantor::host {
class HostContext;
}

namespace brevantor::component {

class SuiteAttachment {
public:
    // Works on registry and lets host drop the suite objects it keeps
    // whenever the suite changes.
    SuiteAttachment(suiteapi::ComponentRegistry& registry, host::HostContext& host);

    // Opens the store at storeUrl (which must exist: a missing one is
    // refused, not created), logs on as user ("" for the
    // store's current user) and registers the new suite in place of an
    // attached one; returns the properties text. A store that is refused
    // throws, and the earlier attachment stays.
    QString attach(const QString& storeUrl, const QString& user);
    // Takes the suite out of the registry and closes its stores; false when
    // none was attached.
    bool detach();
    bool attached() const { return suite_ != nullptr; }

    // The attachment of the process, on the component's own host context.
    static SuiteAttachment& process();

private:
    suiteapi::ComponentRegistry& registry_;
    host::HostContext& host_;
    std::shared_ptr<suite::EmbeddedSuite> suite_;
};

}  // namespace brevantor::component
