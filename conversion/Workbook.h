// What the two workbook readers (.xlsx and .xls) share: the bounds a
// workbook is read within, the refusals they make, and the rows they hand
// on. A row is handed on as the texts of its cells from column A, with its
// 1-based row number, so that rows Excel shows empty keep their places.
#pragma once

#include "conversion/ConversionError.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

inline constexpr std::uint32_t kMostWorkbookRows = 1048576;   // Excel's own limit
inline constexpr std::uint32_t kMostWorkbookColumns = 16384;  // A … XFD
// The widest row a statement can use: the reader takes at most 255 columns,
// so a value beyond column IU is refused while converting.
inline constexpr std::uint32_t kMostStatementColumns = 255;
// The cells of merged ranges a sheet may hold in total, first cells aside.
inline constexpr std::uint64_t kMostMergedCells = 1000000;
// The strings a workbook may share: four unique texts in each of Excel's
// rows.
inline constexpr std::uint64_t kMostSharedStrings = std::uint64_t(4) << 20;

struct WorkbookLimits {
    // The most bytes the parts read may expand to, declared or found while
    // reading: far beyond a real statement, small against a zip bomb.
    std::uint64_t mostExpandedBytes = std::uint64_t(1) << 30;
    // The most bytes of text the conversion may write; 0: eight times the
    // workbook's inflated size, at least 16 MB and at most 2 GB.
    std::uint64_t mostTextBytes = 0;
    // The address space of the converting process (not set under the
    // address sanitizer, which reserves its shadow memory up front).
    std::uint64_t mostMemoryBytes = std::uint64_t(1) << 30;
    // The processor time of the converting process, in seconds; the process
    // is stopped when it has run three times as long by the clock.
    unsigned mostSeconds = 60;
};

/// The text bound for a workbook of inflated bytes under limits.
std::uint64_t workbookTextBound(const WorkbookLimits& limits, std::uint64_t inflated);

struct ConverterRefusals;

/// The converting process's refusals of a workbook: "工作簿", a damaged
/// one "不是有效的Excel工作簿", the bounds passed "展开后" / "展开时",
/// each a WorkbookError.
const ConverterRefusals& workbookRefusals();

/// A refused workbook: a refused conversion like the others.
class WorkbookError : public ConversionError {
public:
    explicit WorkbookError(std::string description);
};

[[noreturn]] void throwDamagedWorkbook(const std::string& path);
[[noreturn]] void throwEncryptedWorkbook(const std::string& path);
[[noreturn]] void throwWorkbookTooLarge(const std::string& path, const WorkbookLimits& limits);
[[noreturn]] void throwTooManyWorkbookRows(const std::string& path, const std::string& sheet);
[[noreturn]] void throwTooWideWorkbookRow(const std::string& path, const std::string& sheet, const std::string& cell);
[[noreturn]] void throwTooManyMergedCells(const std::string& path, const std::string& sheet);
[[noreturn]] void throwTooManySharedStrings(const std::string& path);
[[noreturn]] void throwNulInWorkbookCell(const std::string& path, const std::string& sheet, const std::string& cell);
[[noreturn]] void throwNoWorkbookDate(const std::string& path, const std::string& sheet, const std::string& cell,
                                      const std::string& value);
[[noreturn]] void throwWorkbookTextTooLarge(const std::string& path, std::uint64_t bound);

/// A cell's reference: column 28, row 3 → "AB3".
std::string workbookCellName(std::uint32_t column, std::uint32_t row);

/// Receives the rows of a sheet in order: its 1-based number and the cell
/// texts (UTF-8) from column A to its last cell that is not empty, as views
/// that last until the call returns.
using WorkbookRowSink = std::function<void(std::uint32_t row, const std::vector<std::string_view>& cells)>;

/// Receives the rows of a 2003 XML worksheet or a page's table in order:
/// its 1-based number and the cell texts (UTF-8) from the first column to
/// its last that is not empty.
using TextRowSink = std::function<void(std::uint32_t row, const std::vector<std::string>& cells)>;

}  // namespace brevantor::conversion
