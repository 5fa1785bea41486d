// A file that could not become a text table: damaged, protected, past the
// bounds of its kind, a table it does not have, or text that could not be
// written beside it. A run-time error of the statement reader like the
// reader's own refusals, so that callers show it as they show those.
#pragma once

#include "core/RuntimeError.h"

#include <string>

namespace brevantor::conversion {

class ConversionError : public core::RuntimeError {
public:
    explicit ConversionError(std::string description);
};

}  // namespace brevantor::conversion
