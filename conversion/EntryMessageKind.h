// What the statement message kinds (MT940, camt.053) share as file kinds
// that become a text table: one table, "对账单", holding every entry of
// every statement in the file; the text is comma-separated UTF-8 with a
// header line naming the columns (StatementEntry.h), written beside the file
// under its name with ".csv" by the converting process. At most
// kMostWorkbookRows entries, as a worksheet holds, and at most the bound of
// expanded bytes of text.
#pragma once

#include "conversion/ConvertedKind.h"
#include "conversion/Mt940Messages.h"

namespace brevantor::conversion {

class EntryMessageKind : public ConvertedKind {
public:
    using ConvertedKind::ConvertedKind;

    DecidedOptions decided() const override { return {}; }
    /// The one table, without reading the file.
    std::vector<std::string> tables(const std::string& path) const override;

    std::vector<std::string> readTables(const std::string& path, const WorkbookLimits& limits) const override;
    void writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                    const std::string& directory) const override;

    static constexpr std::string_view kTableName = "对账单";

protected:
    /// Reads the entries of the file at path, read whole within limits,
    /// into sink; throws ConversionError.
    virtual void readEntries(const std::string& path, const WorkbookLimits& limits,
                             const StatementEntrySink& sink) const = 0;
    virtual EntryColumns columns() const = 0;
};

}  // namespace brevantor::conversion
