// The message service of the dialogs: ShowMessage puts up a Qt message box
// with the buttons and icon that the code asks for; ReportError shows the
// failure's number, source and description in a box, writes it to stderr
// (Qt's warning channel) and hands it on to the suite's error-report service
// when one is attached, which keeps the store's error log.
#pragma once

#include "core/MessageService.h"

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace brevantor::host {

class QtMessageService : public core::MessageService {
public:
    using ErrorSink = std::function<void(const core::RuntimeError&)>;

    // errorSink receives every reported failure (the suite's error-report
    // service); it may be empty.
    explicit QtMessageService(ErrorSink errorSink = {});

    int showMessage(const std::string& prompt, int code, const std::string& title) override;
    void reportError(const core::RuntimeError& error) override;

    // The text ReportError shows for a failure.
    static std::string errorText(const core::RuntimeError& error);

private:
    ErrorSink errorSink_;
};


// The window a message box belongs to: the active modal dialog, else the
// active window, else none.
QWidget* messageParent();

}  // namespace brevantor::host
