// The component's hold on the host: the five suite objects fetched once and
// then kept (a creation that fails leaves its cache empty, so the next call
// tries again), the shared properties of this process with the properties
// text that every server call needs (read anew each time), the message
// service, and the wait count behind the hourglass.
#pragma once

#include "host/AppPub.h"
#include "host/ClientBase.h"
#include "host/CMData.h"
#include "host/ComponentRegistry.h"
#include "host/MessageService.h"
#include "host/ShareProps.h"
#include "host/SystemProfile.h"
#include "host/WaitCursor.h"

#include <QString>

#include <memory>

namespace brevantor::host {

class HostContext {
public:
    HostContext(ComponentRegistry& registry, MessageService& messages);

    std::shared_ptr<GLData> GetGLData();                  // Sorrelgate.GLData
    std::shared_ptr<SystemProfile> GetSystemProfile();    // SystemProfile of GetGLData()
    std::shared_ptr<CMData> GetCMData();                  // Velmorran.CMData
    std::shared_ptr<AppPub> GetAppPub();                  // Pyrewick.AppPub
    std::shared_ptr<SystemData> GetSystemData();          // SystemData of an Olvistane.ClientBase

    // What the host stored under name for this process (a fresh
    // Dunmereth.ShareProps asked with the operating system's process id).
    SharedProperty GetSharedProperty(const QString& name);
    // The text form of GetSharedProperty("PropsString"), read anew on every call.
    QString GetPropsString();

    // A new object of progId as interface T (server components are created
    // for one call and released).
    template <class T>
    std::shared_ptr<T> create(const QString& progId) { return registry_.create<T>(progId); }

    ComponentRegistry& registry() { return registry_; }
    MessageService& messages() { return messages_; }
    WaitCounter& waitCounter() { return waitCounter_; }

private:
    ComponentRegistry& registry_;
    MessageService& messages_;
    WaitCounter waitCounter_;
    std::shared_ptr<GLData> glData_;
    std::shared_ptr<SystemProfile> systemProfile_;
    std::shared_ptr<CMData> cmData_;
    std::shared_ptr<AppPub> appPub_;
    std::shared_ptr<SystemData> systemData_;
};

}  // namespace brevantor::host
