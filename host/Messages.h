// ShowMessage and ReportError as the dialogs and the import run call them:
// through the host context's message service, which shows the box (or prints
// on the command line) and hands failures on to the suite's error-report
// service.
#pragma once

#include "core/MessageService.h"
#include "core/RuntimeError.h"
#include "host/HostContext.h"

#include <QString>

#include <exception>

namespace brevantor::host {

// Shows prompt with the buttons-and-icon code (48, 64, 289) and title;
// returns the button pressed.
int ShowMessage(HostContext& host, const QString& prompt, int code, const QString& title = core::kMessageTitle);

// Hands error (number, source, description) to the error-report service.
void ReportError(HostContext& host, const core::RuntimeError& error);
// The same for any caught failure: a RuntimeError as it is, anything else as
// error 5 of source.
void ReportError(HostContext& host, const std::exception& failure, const char* source = "Brevantor");

// A sink for a message service that passes each failure, with an empty list
// of further values, to the error-report service registered in registry at
// the time of the failure (none registered: nothing happens).
std::function<void(const core::RuntimeError&)> errorReportSink(suiteapi::ComponentRegistry& registry);

}  // namespace brevantor::host
