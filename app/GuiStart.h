// What "brevantor gui" checks before any dialog opens, so that a start that
// cannot work ends with one clear message and exit 1 instead of an error box
// about the suite's internals, an empty dialog, or Qt's abort: a window
// system to show the dialog on, a store that exists, and a store set up for
// cash management (a current period).
#pragma once

#include "suite/Store.h"

#include <optional>
#include <string>

namespace brevantor::cli {

// The check of a start without a window system to show the dialog on.
inline constexpr const char* kDisplayCheck = "display";

// Why no dialog can be shown on this machine (neither DISPLAY nor
// WAYLAND_DISPLAY set, and no platform chosen through QT_QPA_PLATFORM);
// none when a display is named.
std::optional<std::string> missingDisplayMessage();

// While it lives, Qt's fatal failure to start its window system (a display
// that is named but cannot be reached) ends the program with the system's
// own message and exit 1, in place of Qt's abort. Made around the
// QApplication's construction only.
class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

// Why the store of storeUrl cannot serve the dialog before it is opened: an
// SQLite file that does not exist (opening would create an empty store).
// None otherwise.
std::optional<std::string> missingStoreMessage(const std::string& storeUrl);

// Why the opened store cannot serve the dialog: no current period set.
std::optional<std::string> unsetStoreMessage(suite::Store& store, const std::string& storeUrl);

}  // namespace brevantor::cli
