// A file kind that becomes a text table whose reader runs in the
// converting process (ConverterProcess.h): the kind lists the file's
// tables, says its default table and converts one table by starting the
// process with its own reader's name, under its limits, so that a file
// that crashes the reader, runs it without end or makes it hoard memory is
// refused with the kind's message and the program goes on. A kind derives
// from this, says how it recognises its files and implements its reader.
#pragma once

#include "conversion/TableReader.h"
#include "conversion/TextTableKind.h"
#include "conversion/Workbook.h"

namespace brevantor::conversion {

class ConvertedKind : public TextTableKind, public TableReader {
public:
    explicit ConvertedKind(WorkbookLimits limits = {}) : limits_(limits) {}

    std::vector<std::string> tables(const std::string& path) const override;
    std::size_t defaultTable(const std::string& path) const override;
    std::string convert(const std::string& directory, const std::string& fileName,
                        const std::string& table) const override;
    std::string textName(const std::string& fileName) const override;

    const WorkbookLimits& limits() const { return limits_; }

private:
    WorkbookLimits limits_;
};

}  // namespace brevantor::conversion
