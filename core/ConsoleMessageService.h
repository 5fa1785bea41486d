// The message service of the command line: messages and failures go to
// stderr (stdout carries the JSON result) and are kept, so that a command can
// put the last one into its result; failures are handed on to the suite's
// error-report service. No one can answer a question on the command line, so
// ShowMessage answers with the code's default button.
#pragma once

#include "core/MessageService.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace brevantor::core {

class ConsoleMessageService : public MessageService {
public:
    using ErrorSink = std::function<void(const RuntimeError&)>;

    explicit ConsoleMessageService(ErrorSink errorSink = {}, std::ostream* out = nullptr);

    int showMessage(const std::string& prompt, int code, const std::string& title) override;
    void reportError(const RuntimeError& error) override;

    // Prompts shown and descriptions of reported failures, oldest first.
    const std::vector<std::string>& shownMessages() const { return shown_; }
    const std::vector<RuntimeError>& reportedErrors() const { return reported_; }

private:
    ErrorSink errorSink_;
    std::ostream* out_;
    std::vector<std::string> shown_;
    std::vector<RuntimeError> reported_;
};

}  // namespace brevantor::core
