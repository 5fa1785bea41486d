// The suite's error-report service: a global object of an outside library
// that takes a run-time error and a list of further values. Callers rely only
// on the call returning.
#pragma once

#include "core/RuntimeError.h"
#include "core/Variant.h"

#include <vector>

namespace brevantor::suiteapi {

class ErrorReportService {
public:
    virtual ~ErrorReportService() = default;
    virtual void ReportError(const core::RuntimeError& error, const std::vector<core::Variant>& furtherValues) noexcept = 0;
};

}  // namespace brevantor::suiteapi
