// Creating suite objects by programmatic identifier.
#include "suiteapi/ComponentRegistry.h"

#include <exception>

namespace brevantor::suiteapi {

// Factories are kept under the exact identifier text, letter case included. Registering builds
// nothing: each create() call runs the stored factory again, and an unregistered identifier, a
// null result or a std::exception ends as error 429 carrying the identifier.
void ComponentRegistry::registerClass(const QString& progId, Factory factory) {
    factories_[progId] = std::move(factory);
}

void ComponentRegistry::unregisterClass(const QString& progId) { factories_.erase(progId); }

void ComponentRegistry::clear() {
    factories_.clear();
    errorReport_.reset();
    userSettings_.reset();
}

bool ComponentRegistry::isRegistered(const QString& progId) const { return factories_.count(progId) != 0; }

std::vector<QString> ComponentRegistry::registeredClasses() const {
    std::vector<QString> ids;
    for (const auto& entry : factories_) ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<SuiteObject> ComponentRegistry::create(const QString& progId) const {
    const std::string id = progId.toStdString();
    const auto found = factories_.find(progId);
    if (found == factories_.end()) throw core::RuntimeError(429, id, "ActiveX 部件不能创建对象：" + id);
    std::shared_ptr<SuiteObject> object;
    try {
        object = found->second();
    } catch (const core::RuntimeError&) {
        // Rethrown ahead of the general handler, so the factory's own error number reaches the
        // caller.
        throw;
    } catch (const std::exception& e) {
        throw core::RuntimeError(429, id, "ActiveX 部件不能创建对象：" + id + "：" + e.what());
    }
    if (!object) throw core::RuntimeError(429, id, "ActiveX 部件不能创建对象：" + id);
    return object;
}

ComponentRegistry& processRegistry() {
    // Built on the first call, which C++ makes safe between threads, and destroyed at exit unless
    // clear() has emptied it sooner.
    static ComponentRegistry registry;
    return registry;
}

}  // namespace brevantor::suiteapi
