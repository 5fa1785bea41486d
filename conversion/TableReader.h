// The reader of one kind of file as the converting process (ConverterMain)
// runs it, on a file it may only read: it lists the file's tables, says
// which is taken when none is chosen, and writes one table's text to the
// descriptor it was handed (TextTableWriter.h). Each kind's reader has a
// name the process is told with --kind; the kinds that convert in the
// process (ConvertedKind.h) are their own readers. Reading in the calling
// process, as a fuzzer does, is the same code without the process's bounds.
#pragma once

#include "conversion/ConverterRefusals.h"
#include "conversion/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

class TextTableKind;

class TableReader {
public:
    virtual ~TableReader() = default;

    /// The reader's name on the converting process's command line ("mt940").
    virtual std::string_view readerName() const = 0;

    /// The refusals the process makes for the kind.
    virtual const ConverterRefusals& refusals() const = 0;

    /// The tables of the file at path, in the file's order; throws
    /// ConversionError.
    virtual std::vector<std::string> readTables(const std::string& path, const WorkbookLimits& limits) const = 0;

    /// Which of readTables(path) is taken when none is chosen, from 0.
    virtual std::size_t readDefaultTable(const std::string& path, const WorkbookLimits& limits) const {
        (void)path;
        (void)limits;
        return 0;
    }

    /// Writes the table named table (empty: the default) of the file at
    /// path to fd as the kind's text; directory names the text's directory
    /// in the refusals of a failed write. Throws ConversionError.
    virtual void writeTable(const std::string& path, const std::string& table, const WorkbookLimits& limits, int fd,
                            const std::string& directory) const = 0;
};

/// The reader of the standard kind whose reader is named name; null
/// without one.
const TableReader* tableReaderNamed(std::string_view name);

/// The reader of kind, null for a kind that converts without one.
const TableReader* tableReaderOf(const TextTableKind& kind);

}  // namespace brevantor::conversion
