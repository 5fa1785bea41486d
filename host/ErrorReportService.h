// The suite's error-report service: a global object of an outside library
// that takes a run-time error and a list of further values. Callers rely only
// on the call returning.
#pragma once

#include "host/RuntimeError.h"
#include "host/Variant.h"

#include <vector>

namespace brevantor::host {

class ErrorReportService {
public:
    virtual ~ErrorReportService() = default;
    virtual void ReportError(const RuntimeError& error, const std::vector<Variant>& furtherValues) noexcept = 0;
};

}  // namespace brevantor::host
