// Messages and failure reports on stderr.
#include "core/ConsoleMessageService.h"

#include <iostream>

namespace brevantor::core {

ConsoleMessageService::ConsoleMessageService(ErrorSink errorSink, std::ostream* out)
    : errorSink_(std::move(errorSink)), out_(out ? out : &std::cerr) {}

int ConsoleMessageService::showMessage(const std::string& prompt, int code, const std::string& title) {
    shown_.push_back(prompt);
    *out_ << title << ": " << prompt << '\n';
    // The default button is chosen by bits 8-9; with OK and Cancel the second is Cancel.
    const bool okCancel = (code & 0x7) == 1;
    const bool secondIsDefault = ((code >> 8) & 0x3) == 1;
    return okCancel && secondIsDefault ? kButtonCancel : kButtonOk;
}

void ConsoleMessageService::reportError(const RuntimeError& error) {
    reported_.push_back(error);
    *out_ << "错误 " << error.number() << " (" << error.source() << "): " << error.description() << '\n';
    if (errorSink_) errorSink_(error);
}

}  // namespace brevantor::core
