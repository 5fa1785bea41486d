// How the command line names a store that cannot be used: opening one (or
// logging on to one) that is missing, is no store of this program, is of a
// newer schema or cannot be reached is the refusal "store", whichever
// command opens it; the message the store gives says which and what to run.
#pragma once

#include "Refusal.h"

#include "core/RuntimeError.h"

namespace brevantor::cli {

// The check of a store that cannot be opened: one that is not there, is no
// store of this program, is of a newer schema, or cannot be reached. The
// message says which, and what to run where there is something to run.
inline constexpr const char* kStoreCheck = "store";

// Whether failure is the store's own (its database failed, stayed busy or
// cannot be used) rather than a refusal by the suite's rules.
inline bool isStoreFailure(const core::RuntimeError& failure) { return failure.source() == "Store"; }

// Runs open, which opens a store (or logs on to one) and returns what it
// opened; any failure to open becomes the refusal "store" with its message.
template <class Open>
auto openingStore(Open&& open) -> decltype(open()) {
    try {
        return open();
    } catch (const core::RuntimeError& failure) {
        throw Refusal(kStoreCheck, failure.description());
    }
}

}  // namespace brevantor::cli
