// Cached host objects and the shared properties of the host process.
#include "host/HostContext.h"

#include "host/ProgIds.h"
#include "host/VariantConversions.h"

#include <QCoreApplication>

namespace brevantor::host {

HostContext::HostContext(ComponentRegistry& registry, MessageService& messages)
    : registry_(registry), messages_(messages) {}

std::shared_ptr<GLData> HostContext::GetGLData() {
    if (!glData_) glData_ = registry_.create<GLData>(progid::kGLData);
    return glData_;
}

std::shared_ptr<SystemProfile> HostContext::GetSystemProfile() {
    if (!systemProfile_) {
        auto profile = GetGLData()->SystemProfile();
        if (!profile) throw RuntimeError(91, progid::kGLData, "对象变量未设置：SystemProfile");
        systemProfile_ = std::move(profile);
    }
    return systemProfile_;
}

std::shared_ptr<CMData> HostContext::GetCMData() {
    if (!cmData_) cmData_ = registry_.create<CMData>(progid::kCMData);
    return cmData_;
}

std::shared_ptr<AppPub> HostContext::GetAppPub() {
    if (!appPub_) appPub_ = registry_.create<AppPub>(progid::kAppPub);
    return appPub_;
}

std::shared_ptr<SystemData> HostContext::GetSystemData() {
    if (!systemData_) {
        // Only the system data is kept; the client base goes when this block ends.
        auto clientBase = registry_.create<ClientBase>(progid::kClientBase);
        auto data = clientBase->SystemData();
        if (!data) throw RuntimeError(91, progid::kClientBase, "对象变量未设置：SystemData");
        systemData_ = std::move(data);
    }
    return systemData_;
}

SharedProperty HostContext::GetSharedProperty(const QString& name) {
    const auto processId = static_cast<std::int32_t>(QCoreApplication::applicationPid());
    auto shareProps = registry_.create<ShareProps>(progid::kShareProps);
    // Asked once to learn whether the value is an object, once more to take it.
    const bool isObject = shareProps->GetProperty(processId, name).isObject();
    SharedProperty taken = shareProps->GetProperty(processId, name);
    if (isObject) taken.value = {};
    else taken.object.reset();
    return taken;
}

QString HostContext::GetPropsString() {
    const SharedProperty property = GetSharedProperty("PropsString");
    if (property.isObject()) throw RuntimeError(13, progid::kShareProps, "类型不匹配：PropsString");
    return textOf(property.value);
}

}  // namespace brevantor::host
