// Cached host objects and the shared properties of the host process.
#include "host/HostContext.h"

#include "core/VariantConversions.h"
#include "suiteapi/ProgIds.h"

#include <QCoreApplication>

namespace brevantor::host {

// Fetches each suite object on first request and hands out shared pointers to the kept one, while
// shared properties are read through a new object on every call. The system profile is reached
// through GetGLData(), so asking for it fills both caches. The registry and message service are
// held by reference and must outlive this context.
HostContext::HostContext(suiteapi::ComponentRegistry& registry, core::MessageService& messages)
    : registry_(registry), messages_(messages) {}

std::shared_ptr<suiteapi::GLData> HostContext::GetGLData() {
    if (!glData_) glData_ = registry_.create<suiteapi::GLData>(suiteapi::progid::kGLData);
    return glData_;
}

std::shared_ptr<suiteapi::SystemProfile> HostContext::GetSystemProfile() {
    if (!systemProfile_) {
        auto profile = GetGLData()->SystemProfile();
        // Thrown before the member is assigned, so a missing profile is never cached and the next
        // call asks again.
        if (!profile) throw core::RuntimeError(91, suiteapi::progid::kGLData, "对象变量未设置：SystemProfile");
        systemProfile_ = std::move(profile);
    }
    return systemProfile_;
}

std::shared_ptr<suiteapi::CMData> HostContext::GetCMData() {
    if (!cmData_) cmData_ = registry_.create<suiteapi::CMData>(suiteapi::progid::kCMData);
    return cmData_;
}

std::shared_ptr<suiteapi::AppPub> HostContext::GetAppPub() {
    if (!appPub_) appPub_ = registry_.create<suiteapi::AppPub>(suiteapi::progid::kAppPub);
    return appPub_;
}

std::shared_ptr<suiteapi::SystemData> HostContext::GetSystemData() {
    if (!systemData_) {
        // Only the system data is kept; the client base goes when this block ends.
        auto clientBase = registry_.create<suiteapi::ClientBase>(suiteapi::progid::kClientBase);
        // The client base is needed only to reach its system data, and a null result raises error
        // 91 as for the profile.
        auto data = clientBase->SystemData();
        if (!data) throw core::RuntimeError(91, suiteapi::progid::kClientBase, "对象变量未设置：SystemData");
        systemData_ = std::move(data);
    }
    return systemData_;
}

// Only this context's references are dropped; a caller still holding a pointer keeps its object
// alive.
void HostContext::releaseHostObjects() {
    systemData_.reset();
    appPub_.reset();
    cmData_.reset();
    systemProfile_.reset();
    glData_.reset();
}

suiteapi::SharedProperty HostContext::GetSharedProperty(const QString& name) {
    const auto processId = static_cast<std::int32_t>(QCoreApplication::applicationPid());
    auto shareProps = registry_.create<suiteapi::ShareProps>(suiteapi::progid::kShareProps);
    // Asked once to learn whether the value is an object, once more to take it.
    const bool isObject = shareProps->GetProperty(processId, name).isObject();
    suiteapi::SharedProperty taken = shareProps->GetProperty(processId, name);
    // Just one side is left filled, so callers can rely on isObject() to tell which to read.
    if (isObject) taken.value = {};
    else taken.object.reset();
    return taken;
}

QString HostContext::GetPropsString() {
    const suiteapi::SharedProperty property = GetSharedProperty("PropsString");
    // An object has no text form here, so it raises error 13 instead of yielding an empty string.
    if (property.isObject()) throw core::RuntimeError(13, suiteapi::progid::kShareProps, "类型不匹配：PropsString");
    return core::textOf(property.value);
}

}  // namespace brevantor::host
