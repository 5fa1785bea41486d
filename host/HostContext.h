// The component's hold on the host: the five suite objects fetched once and
// then kept (a creation that fails leaves its cache empty, so the next call
// tries again), the shared properties of this process with the properties
// text that every server call needs (read anew each time), the message
// service, and the wait count behind the hourglass.
#pragma once

#include "core/MessageService.h"
#include "host/WaitCursor.h"
#include "suiteapi/AppPub.h"
#include "suiteapi/ClientBase.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemProfile.h"

#include <QString>

#include <memory>

namespace brevantor::host {

class HostContext {
public:
    HostContext(suiteapi::ComponentRegistry& registry, core::MessageService& messages);

    std::shared_ptr<suiteapi::GLData> GetGLData();                  // Sorrelgate.GLData
    std::shared_ptr<suiteapi::SystemProfile> GetSystemProfile();    // SystemProfile of GetGLData()
    std::shared_ptr<suiteapi::CMData> GetCMData();                  // Velmorran.CMData
    std::shared_ptr<suiteapi::AppPub> GetAppPub();                  // Pyrewick.AppPub
    std::shared_ptr<suiteapi::SystemData> GetSystemData();          // SystemData of an Olvistane.ClientBase

    // What the host stored under name for this process (a fresh
    // Dunmereth.ShareProps asked with the operating system's process id).
    suiteapi::SharedProperty GetSharedProperty(const QString& name);
    // The text form of GetSharedProperty("PropsString"), read anew on every call.
    QString GetPropsString();

    // A new object of progId as interface T (server components are created
    // for one call and released).
    template <class T>
    std::shared_ptr<T> create(const QString& progId) { return registry_.create<T>(progId); }

    // Lets go of the five kept objects, so that the next call fetches them
    // from the registry anew: the host attached another suite or none.
    void releaseHostObjects();

    suiteapi::ComponentRegistry& registry() { return registry_; }
    core::MessageService& messages() { return messages_; }
    WaitCounter& waitCounter() { return waitCounter_; }

private:
    suiteapi::ComponentRegistry& registry_;
    core::MessageService& messages_;
    WaitCounter waitCounter_;
    std::shared_ptr<suiteapi::GLData> glData_;
    std::shared_ptr<suiteapi::SystemProfile> systemProfile_;
    std::shared_ptr<suiteapi::CMData> cmData_;
    std::shared_ptr<suiteapi::AppPub> appPub_;
    std::shared_ptr<suiteapi::SystemData> systemData_;
};

}  // namespace brevantor::host
