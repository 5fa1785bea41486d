// The checks before Tessiver's dialog; see TessiverChecks.h. The suite is
// asked what the dialog's load asks (periods, accounts, schemes) through the
// same functions, so that a store the dialog could not load from is refused
// here, where the failure can still be a message for the host instead of the
// dialog's error boxes.
#include "component/detail/TessiverChecks.h"

#include "core/RuntimeError.h"
#include "host/HostContext.h"
#include "importrun/ImportChoices.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <QCoreApplication>

#include <cstdlib>
#include <exception>

namespace brevantor::component {

namespace {

constexpr const char* kAttachHint = "宿主没有自己的套件时，请先调用 brevantor_attach_store 连接一个存储。";

// The classes the dialog creates while it loads.
constexpr const char* kNeededClasses[] = {
    suiteapi::progid::kShareProps, suiteapi::progid::kGLData,     suiteapi::progid::kCMData,
    suiteapi::progid::kAppPub,     suiteapi::progid::kClientBase, suiteapi::progid::kSystemInfo,
    suiteapi::progid::kImportInfo,
};

std::string descriptionOf(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const core::RuntimeError*>(&failure)) return error->description();
    return failure.what();
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::optional<std::string> suiteUnreadyMessage(host::HostContext& host) {
    for (const char* progId : kNeededClasses)
        if (!host.registry().isRegistered(QString::fromLatin1(progId)))
            return std::string("没有可用的套件（没有注册 ") + progId + "），不能打开引入对话框。" + kAttachHint;
    try {
        const QString props = host.GetPropsString();
        if (props.isEmpty())
            return std::string("本进程的共享属性中没有属性文本（PropsString），不能打开引入对话框。") + kAttachHint;
        if (importrun::loadPeriodChoices(host).periods.empty())
            return std::string("套件中没有可选的期间，不能打开引入对话框。");
        importrun::loadAccountRecords(host);
        host.create<suiteapi::ImportInfo>(QString::fromLatin1(suiteapi::progid::kImportInfo))->GetImportSet(props);
    } catch (const std::exception& failure) {
        return "套件的存储不能使用，不能打开引入对话框：" + descriptionOf(failure);
    } catch (...) {
        return std::string("套件的存储不能使用，不能打开引入对话框：发生了未知的错误");
    }
    return std::nullopt;
}

std::optional<std::string> missingDisplayMessage() {
    if (QCoreApplication::instance() || isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "没有可用的图形显示（DISPLAY 未设置），不能打开引入对话框。";
}

}  // namespace brevantor::component
