// The embedded suite's error-report service: each reported failure (number,
// source, description) goes to stderr and, as one line, to
// "brevantor-errors.log" in the directory of the process's store (or the
// user's data directory when the process has no store).
#pragma once

#include "suiteapi/ErrorReportService.h"

#include <QString>

#include <memory>

namespace brevantor::suite {

class EmbeddedSuite;

class ErrorLog : public suiteapi::ErrorReportService {
public:
    explicit ErrorLog(std::shared_ptr<EmbeddedSuite> suite) : suite_(std::move(suite)) {}
    void ReportError(const core::RuntimeError& error, const std::vector<core::Variant>& furtherValues) noexcept override;

    // Where the log of this process goes now.
    QString logPath() const;

private:
    std::shared_ptr<EmbeddedSuite> suite_;
};

}  // namespace brevantor::suite
