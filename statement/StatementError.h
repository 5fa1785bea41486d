// The run-time errors of reading a statement file. Every failure of the reader
// and of the load step leaves as one core::RuntimeError with the same number
// and source, so that the dialogs hand it to ReportError unchanged and the
// command line prints its description.
#pragma once

#include "core/RuntimeError.h"

#include <string>

namespace brevantor::statement {

// 0x80004005, the number the suite's data layer gives a failing text source.
inline constexpr int kStatementErrorNumber = -2147467259;
inline constexpr const char* kStatementErrorSource = "Brevantor.StatementReader";

/// A failure of a read that is none of the reader's own kinds of refusal
/// (ReaderError.h, which carries the same number and source).
[[noreturn]] void throwStatementError(std::string description);

}  // namespace brevantor::statement
