// What the statement message kinds (MT940, camt.053) share as file kinds
// that become a text table: one table, "对账单", holding every entry of
// every statement in the file; the text is comma-separated UTF-8 with a
// header line naming the columns (StatementEntry.h), written beside the file
// under its name with ".csv" through a temporary file. At most
// kMostWorkbookRows entries, as a worksheet holds.
#pragma once

#include "conversion/Mt940Messages.h"
#include "conversion/TextTableFile.h"
#include "conversion/TextTableKind.h"
#include "conversion/Workbook.h"

namespace brevantor::conversion {

class EntryMessageKind : public TextTableKind {
public:
    explicit EntryMessageKind(WorkbookLimits limits = {}) : limits_(limits) {}

    DecidedOptions decided() const override { return {}; }
    std::vector<std::string> tables(const std::string& path) const override;
    std::string convert(const std::string& directory, const std::string& fileName,
                        const std::string& table) const override;
    std::string textName(const std::string& fileName) const override { return textTableName(fileName); }

    static constexpr std::string_view kTableName = "对账单";

protected:
    /// Reads the entries of the file's bytes into sink; throws
    /// ConversionError.
    virtual void readEntries(std::string bytes, const std::string& path, const StatementEntrySink& sink) const = 0;
    virtual EntryColumns columns() const = 0;

private:
    WorkbookLimits limits_;
};

}  // namespace brevantor::conversion
