// What Tessiver through the C interface checks before any dialog opens, so
// that a call that cannot work fails at once with a plain message, without a
// message box and without waiting for a window that nobody sees: a suite to
// work with (its classes registered, the properties text of this process, a
// store that answers the reads the dialog's load makes) and a window system
// to show the dialog on.
#pragma once

#include <optional>
#include <string>

namespace brevantor::host {
class HostContext;
}

namespace brevantor::component {

// Why the suite host reaches cannot serve the import dialog; none when it can.
std::optional<std::string> suiteUnreadyMessage(host::HostContext& host);

// Why no dialog can be shown: the process has no Qt application and neither
// a platform chosen (QT_QPA_PLATFORM) nor a display named (DISPLAY,
// WAYLAND_DISPLAY). None when one can.
std::optional<std::string> missingDisplayMessage();

}  // namespace brevantor::component
