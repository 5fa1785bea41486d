// The errors the embedded suite raises: run-time errors with numbers of the
// suite's own range (above the automation base 0x80040000) and Chinese
// descriptions, so that ReportError shows them as any suite failure.
#pragma once

#include "core/RuntimeError.h"

#include <QString>

namespace brevantor::suite {

enum SuiteErrorNumber : int {
    kObjectErrorBase = -2147221504,  // the automation base of component errors
    kStoreRefused = kObjectErrorBase + 1001,  // not a store, newer schema, unknown engine
    kStoreFailed = kObjectErrorBase + 1002,   // the database failed or stayed busy
    kNotLoggedOn = kObjectErrorBase + 1003,   // no properties text for this process
    kBadProperties = kObjectErrorBase + 1004, // properties text not understood
    kNotFound = kObjectErrorBase + 1005,      // scheme, account, key … not there
    kRefused = kObjectErrorBase + 1006,       // a request the rules refuse
};

// A RuntimeError of the suite; source is the class or part that failed.
[[noreturn]] inline void raise(int number, const QString& source, const QString& description) {
    throw core::RuntimeError(number, source.toStdString(), description.toStdString());
}

}  // namespace brevantor::suite
