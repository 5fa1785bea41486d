// Output and store plumbing shared by every command group.
#include "Cli.h"
#include "Refusal.h"
#include "UsageText.h"

#include "core/RuntimeError.h"
#include "importrun/RowConditionFailure.h"
#include "statement/ReaderError.h"

#include <cstdlib>
#include <iostream>

namespace brevantor::cli {

void printJson(const nlohmann::ordered_json& document) {
    // Invalid UTF-16 coming from files is already replaced at the edges;
    // "replace" keeps a stray byte from aborting the whole output.
    std::cout << document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    std::cout.flush();
}

void fail(Context& ctx, const std::string& message, const std::string& check) {
    printJson({{"ok", false}, {"message", message}, {"check", check}});
    ctx.exitStatus = kFailed;
}

void fail(Context& ctx, const std::exception& failure) {
    if (const auto* refusal = dynamic_cast<const Refusal*>(&failure))
        return fail(ctx, refusal->what(), refusal->check());
    if (const auto* refusal = dynamic_cast<const statement::ReaderError*>(&failure))
        return failWithReaderRefusal(ctx, refusal->description(), *refusal);
    if (const auto* refusal = dynamic_cast<const importrun::RowConditionFailure*>(&failure)) {
        // Like a line check: the row it lies on, as the reader numbers rows.
        printJson({{"ok", false}, {"line", refusal->row()}, {"message", refusal->description()}, {"check", "condition"}});
        ctx.exitStatus = kFailed;
        return;
    }
    if (const auto* error = dynamic_cast<const core::RuntimeError*>(&failure))
        return fail(ctx, error->description(), kSuiteFailureCheck);
    fail(ctx, failure.what(), kFailureCheck);
}

void failWithReaderRefusal(Context& ctx, const std::string& message, const statement::ReaderError& refusal) {
    // The reader's refusals say, like a line check, which line they lie on
    // and what kind they are, by the short name of the kind.
    nlohmann::ordered_json answer{{"ok", false}};
    if (refusal.place()) answer["line"] = refusal.place()->line;
    answer["message"] = message;
    answer["check"] = std::string(statement::readerErrorName(refusal.kind()));
    if (refusal.place()) answer["offset"] = refusal.place()->byteOffset;
    printJson(answer);
    ctx.exitStatus = kFailed;
}

void usageError(Context& ctx, const std::string& message) {
    reportUsage(ctx, ctx.program ? message + helpPointer(runningCommand(*ctx.program)) : message);
}

void reportUsage(Context& ctx, const std::string& message) {
    // A script reads stdout; a person at a terminal reads stderr.
    printJson({{"ok", false}, {"message", message}, {"check", kUsageCheck}});
    std::cerr << "brevantor: " << message << '\n';
    ctx.exitStatus = kUsage;
}

std::string effectiveStore(const Context& ctx) {
    if (!ctx.store.empty()) return ctx.store;
    if (const char* env = std::getenv("BREVANTOR_STORE"); env && *env) return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/brevantor/suite.db";
}

}  // namespace brevantor::cli
