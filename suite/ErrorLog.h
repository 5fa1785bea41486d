// The embedded suite's error-report service: each reported failure (number,
// source, description) goes to stderr and, as one line, to
// "brevantor-errors.log" in the directory of the process's store (or the
// user's data directory when the process has no store).
#pragma once

#include "host/ErrorReportService.h"

#include <QString>

#include <memory>

namespace brevantor::suite {

class EmbeddedSuite;

class ErrorLog : public host::ErrorReportService {
public:
    explicit ErrorLog(std::shared_ptr<EmbeddedSuite> suite) : suite_(std::move(suite)) {}
    void ReportError(const host::RuntimeError& error, const std::vector<host::Variant>& furtherValues) noexcept override;

    // Where the log of this process goes now.
    QString logPath() const;

private:
    std::shared_ptr<EmbeddedSuite> suite_;
};

}  // namespace brevantor::suite
