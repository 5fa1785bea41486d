// The programmatic-identifier registry: maps "Ferrowind.ImportInfo",
// "Halvermoor.SystemInfo", … to factories of the typed interfaces, and holds
// the two global objects of outside libraries that are used without being
// created (the error-report service and the keyed-record library's
// settings). The embedded suite registers its classes here; a real suite
// could register its own instead.
#pragma once

#include "core/RuntimeError.h"
#include "core/UserSettings.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brevantor::suiteapi {

class ErrorReportService;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<SuiteObject>()>;

    // Registers (or replaces) the class of progId.
    void registerClass(const QString& progId, Factory factory);
    void unregisterClass(const QString& progId);
    bool isRegistered(const QString& progId) const;
    // The programmatic identifiers registered, in order.
    std::vector<QString> registeredClasses() const;
    // Forgets every class and both global objects, so that what they hold
    // (a suite and its stores) goes now and not at the program's exit.
    void clear();

    // A new object of the class of progId. Fails with error 429 when the
    // class is not registered, its factory fails or gives no object;
    // a RuntimeError of the factory passes as it is.
    std::shared_ptr<SuiteObject> create(const QString& progId) const;

    // A new object of progId as interface T; error 430 when the object does
    // not offer T.
    template <class T>
    std::shared_ptr<T> create(const QString& progId) const {
        auto typed = std::dynamic_pointer_cast<T>(create(progId));
        if (!typed)
            throw core::RuntimeError(430, progId.toStdString(), "类不支持所需的接口：" + progId.toStdString());
        return typed;
    }

    void setErrorReportService(std::shared_ptr<ErrorReportService> service) { errorReport_ = std::move(service); }
    // The error-report service; null when none is attached.
    std::shared_ptr<ErrorReportService> errorReportService() const { return errorReport_; }

    void setUserSettings(std::shared_ptr<core::UserSettings> settings) { userSettings_ = std::move(settings); }
    // The keyed-record library's settings; null when none is attached.
    std::shared_ptr<core::UserSettings> userSettings() const { return userSettings_; }

private:
    std::map<QString, Factory> factories_;
    std::shared_ptr<ErrorReportService> errorReport_;
    std::shared_ptr<core::UserSettings> userSettings_;
};

// The registry of this process, as the component library finds it when a
// host creates Brevantor.ShowForm; programs and tests may use their own.
ComponentRegistry& processRegistry();

}  // namespace brevantor::suiteapi
