// The account and period an import posts into, checked before the import
// road posts, so that a script gets what the suite would refuse with the
// name of the check and the command that helps: a period the year does not
// have ("period"), a period without dates ("period dates"), an account the
// store does not know ("account").
#pragma once

#include "suite/Store.h"

#include <cstdint>

namespace brevantor::cli {

// Throws Refusal for the first of those that fails; the messages are the
// suite's own, followed by the next step.
void checkImportTarget(suite::Store& store, std::int32_t account, std::int32_t year, std::int32_t period);

}  // namespace brevantor::cli
