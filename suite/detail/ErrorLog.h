// The embedded suite's error-report service: each reported failure (number,
// source, description) goes to stderr and, as one line, to the log of the
// process's store, so that stores never share a log:
// - an SQLite store: "<store file>-errors.log" beside it (suite.db ->
//   suite.db-errors.log, as SQLite names its own side files);
// - a PostgreSQL store: "<database>@<host>-errors.log" under
//   $XDG_STATE_HOME/brevantor/ (default ~/.local/state/brevantor/);
// - no store: "brevantor-errors.log" in that same directory.
// The log beside an SQLite store has the store's permissions (a store only
// its owner reads has a log only its owner reads); the others are the
// owner's only.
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
    // The log of the store at url (a StoreUrl text).
    static QString logPathOf(const QString& storeUrl);

private:
    // The store of this process's properties text; "" when it has none usable.
    QString processStore() const;

    std::shared_ptr<EmbeddedSuite> suite_;
};

}  // namespace brevantor::suite
