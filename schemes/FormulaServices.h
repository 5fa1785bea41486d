// What the formula editor needs from the component around it: messages and
// failure reports, the per-user settings that remember the last statement
// file, what the open options dialog needs for the open-file flow, and the
// wait cursor. Kept as a plain struct so that tests hand in their own pieces.
#pragma once

#include "core/MessageService.h"
#include "core/UserSettings.h"
#include "openfile/OpenTypeServices.h"

#include <functional>
#include <memory>

namespace brevantor::schemes {

struct FormulaServices {
    core::MessageService* messages = nullptr;
    /// LoadUserSetting / StoreUserSetting (application "CM", section "Oskavel").
    core::UserSettings* userSettings = nullptr;
    /// The open options dialog's services, for the open-file flow.
    openfile::OpenTypeServices openType;
    /// Shows the wait cursor until the returned object is destroyed; may be empty.
    std::function<std::shared_ptr<void>()> waitCursor;

    std::shared_ptr<void> busy() const { return waitCursor ? waitCursor() : nullptr; }
};

}  // namespace brevantor::schemes
