// The refusals of the workbook readers.
#include "conversion/Workbook.h"

#include "conversion/ConverterRefusals.h"

#include <algorithm>

namespace brevantor::conversion {

// Holds the refusals of the workbook readers and two small calculations they share: the bound on
// the text written and the letter-and-number name of a cell. The damaged-workbook refusal goes
// through a table of shared wordings, while the others build their message in place from the path
// and the detail that broke a rule. Both ways are meant to end in a WorkbookError, so that a
// caller can treat a refusal as the end of its work.
WorkbookError::WorkbookError(std::string description) : ConversionError(std::move(description)) {}

namespace {

// The refusals table takes a plain function, and a constructor has no address to hand over, so the
// throw is wrapped here.
void throwWorkbookError(std::string message) { throw WorkbookError(std::move(message)); }

}  // namespace

const ConverterRefusals& workbookRefusals() {
    // Built at the first call and kept until the process ends, so the returned reference can be
    // held.
    static const ConverterRefusals refusals{"工作簿", "Excel工作簿", "展开后", "展开时", &throwWorkbookError};
    return refusals;
}

// Declared [[noreturn]], so damaged() has to throw: coming back from here would be undefined
// behaviour.
void throwDamagedWorkbook(const std::string& path) { workbookRefusals().damaged(path); }

void throwEncryptedWorkbook(const std::string& path) {
    throw WorkbookError("工作簿" + path + "设有打开密码,请在Excel中取消密码后再打开!");
}

void throwWorkbookTooLarge(const std::string& path, const WorkbookLimits& limits) {
    // The shift turns bytes into whole MB, rounding down: the default of 1 << 30 reads as 1024MB.
    throw WorkbookError("工作簿" + path + "解压后超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                        "MB,无法打开!");
}

void throwTooManyWorkbookRows(const std::string& path, const std::string& sheet) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "超过了" + std::to_string(kMostWorkbookRows) +
                        "行,无法打开!");
}

void throwTooWideWorkbookRow(const std::string& path, const std::string& sheet, const std::string& cell) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "在单元格" + cell + "超过了" +
                        std::to_string(kMostStatementColumns) + "列,无法打开!");
}

void throwTooManyMergedCells(const std::string& path, const std::string& sheet) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "合并的单元格超过了" + std::to_string(kMostMergedCells) +
                        "个,无法打开!");
}

void throwTooManySharedStrings(const std::string& path) {
    throw WorkbookError("工作簿" + path + "的共享字符串超过了" + std::to_string(kMostSharedStrings) + "个,无法打开!");
}

void throwNulInWorkbookCell(const std::string& path, const std::string& sheet, const std::string& cell) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "的单元格" + cell +
                        "含有空字符(_x0000_),文本文件中不能有这个字符,无法打开!");
}

void throwNoWorkbookDate(const std::string& path, const std::string& sheet, const std::string& cell,
                         const std::string& value) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "的单元格" + cell + "中的“" + value +
                        "”不是有效的日期或时间,无法打开!");
}

void throwWorkbookTextTooLarge(const std::string& path, std::uint64_t bound) {
    throw WorkbookError("工作簿" + path + "展开后超过了" + std::to_string(bound >> 20) + "MB的文本,无法打开!");
}

std::uint64_t workbookTextBound(const WorkbookLimits& limits, std::uint64_t inflated) {
    // A bound given by the caller is used as it stands; the floor and ceiling below apply only to
    // the derived one.
    if (limits.mostTextBytes) return limits.mostTextBytes;
    constexpr std::uint64_t kLeast = std::uint64_t(16) << 20, kMost = std::uint64_t(2) << 30;
    // 1 MB inflated gives 8 MB and is raised to 16 MB, 100 MB gives 800 MB, and 300 MB gives 2400
    // MB and is cut to 2 GB.
    return std::clamp(inflated * 8, kLeast, kMost);
}

std::string workbookCellName(std::uint32_t column, std::uint32_t row) {
    std::string letters;
    // The letters have no zero digit, hence the column - 1 in both steps. Column 28: 27 % 26 = 1
    // puts B, 27 / 26 = 1 then puts A before it, giving AB. Column 26 gives Z and stops, as 25 /
    // 26 is 0.
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters + std::to_string(row);
}

}  // namespace brevantor::conversion
