// Message boxes and error reports through the host context.
#include "host/Messages.h"

#include "core/RuntimeError.h"
#include "suiteapi/ErrorReportService.h"

namespace brevantor::host {

// Converts the dialogs' Qt strings to UTF-8 for the host context's message service. Caught
// exceptions first pass through core::toRuntimeError, so both ReportError overloads end in the
// same reportError call.
int ShowMessage(HostContext& host, const QString& prompt, int code, const QString& title) {
    return host.messages().showMessage(prompt.toStdString(), code, title.toStdString());
}

void ReportError(HostContext& host, const core::RuntimeError& error) { host.messages().reportError(error); }

void ReportError(HostContext& host, const std::exception& failure, const char* source) {
    ReportError(host, core::toRuntimeError(failure, source));
}

std::function<void(const core::RuntimeError&)> errorReportSink(suiteapi::ComponentRegistry& registry) {
    // The registry is captured by reference, not copied, so it must outlive the returned sink.
    return [&registry](const core::RuntimeError& error) {
        if (auto service = registry.errorReportService()) service->ReportError(error, {});
    };
}

}  // namespace brevantor::host
