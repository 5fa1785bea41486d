// What the two workbook readers (.xlsx and .xls) share: the bounds a
// workbook is read within, the refusals they make, and the rows they hand
// on. A row is handed on as the texts of its cells from column A, with its
// 1-based row number, so that rows Excel shows empty keep their places.
#pragma once

#include "conversion/ConversionError.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brevantor::conversion {

inline constexpr std::uint32_t kMostWorkbookRows = 1048576;   // Excel's own limit
inline constexpr std::uint32_t kMostWorkbookColumns = 16384;  // A … XFD

struct WorkbookLimits {
    // The most bytes the parts read may expand to, declared or found while
    // reading: far beyond a real statement, small against a zip bomb.
    std::uint64_t mostExpandedBytes = std::uint64_t(1) << 30;
};

/// A refused workbook: a refused conversion like the others.
class WorkbookError : public ConversionError {
public:
    explicit WorkbookError(std::string description);
};

[[noreturn]] void throwDamagedWorkbook(const std::string& path);
[[noreturn]] void throwEncryptedWorkbook(const std::string& path);
[[noreturn]] void throwWorkbookTooLarge(const std::string& path, const WorkbookLimits& limits);
[[noreturn]] void throwTooManyWorkbookRows(const std::string& path, const std::string& sheet);

/// Receives the rows of a sheet in order: its 1-based number and the cell
/// texts (UTF-8) from column A to its last cell that is not empty.
using WorkbookRowSink = std::function<void(std::uint32_t row, const std::vector<std::string>& cells)>;

}  // namespace brevantor::conversion
