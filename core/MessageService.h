// How the component shows messages and reports failures: the dialogs put a
// message box behind it, the command line prints. Kept free of Qt so that the
// standard-library-only subsystems can speak through it.
#pragma once

#include "core/RuntimeError.h"

#include <string>

namespace brevantor::core {

// Buttons-and-icon codes of ShowMessage.
enum MessageCode : int {
    kWarningOk = 48,            // warning icon, OK
    kInformationOk = 64,        // information icon, OK
    kQuestionOkCancel = 289,    // question icon, OK and Cancel, Cancel the default
    kQuestionYesNo = 292,       // question icon, Yes and No, No the default
};

// Buttons ShowMessage can return.
enum MessageButton : int { kButtonOk = 1, kButtonCancel = 2, kButtonYes = 6, kButtonNo = 7 };

// The title of every message of the component.
inline constexpr const char* kMessageTitle = "岚杉提示";

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows prompt (UTF-8) with the code's buttons and icon; returns the button pressed.
    virtual int showMessage(const std::string& prompt, int code, const std::string& title) = 0;
    // Hands a failure to the suite's error-report service (and shows it, in the dialogs).
    virtual void reportError(const RuntimeError& error) = 0;
};

}  // namespace brevantor::core
