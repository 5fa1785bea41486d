// Opening the embedded suite for one command.
#include "SuiteAccess.h"

#include "statement/ReaderError.h"

#include <exception>

namespace brevantor::cli {

SuiteAccess::SuiteAccess(const Context& ctx, suite::StoreOpening opening) : suite(suite::EmbeddedSuite::create()) {
    suite->registerWith(registry);
    props = suite->logOn(qs(effectiveStore(ctx)), {}, opening);
}

void failWithReaderRefusal(Context& ctx, const std::string& message, const statement::ReaderError& refusal) {
    // A refusal of the reader says, like a line check, which line it is and
    // what kind, for a script to act on; the message is the dialog's.
    nlohmann::ordered_json answer{{"ok", false}};
    if (refusal.place()) answer["line"] = refusal.place()->line;
    answer["message"] = message;
    answer["check"] = std::string(statement::readerErrorName(refusal.kind()));
    if (refusal.place()) answer["offset"] = refusal.place()->byteOffset;
    printJson(answer);
    ctx.exitStatus = kFailed;
}

void failOn(Context& ctx, const std::exception& failure) {
    if (const auto* refusal = dynamic_cast<const statement::ReaderError*>(&failure))
        return failWithReaderRefusal(ctx, refusal->description(), *refusal);
    fail(ctx, failure.what());
}

void runCommand(Context& ctx, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        failOn(ctx, failure);
    }
}

}  // namespace brevantor::cli
