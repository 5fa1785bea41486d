// A refused conversion carries the statement reader's error number and source.
#include "conversion/ConversionError.h"

#include "statement/StatementError.h"

namespace brevantor::conversion {

ConversionError::ConversionError(std::string description)
    : core::RuntimeError(statement::kStatementErrorNumber, statement::kStatementErrorSource, std::move(description)) {}

}  // namespace brevantor::conversion
