// The workbook's way of "file prepare" and "import".
#include "WorkbookChoice.h"

#include "Cli.h"
#include "StatementOptions.h"

#include "statement/WorkbookReader.h"

namespace brevantor::cli {

CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet) {
    return cmd.add_option("--sheet", sheet, "Excel 工作簿的工作表（默认：第一张）");
}

// With --sheet the name is not looked at here; convertWorkbookOf tests it again and turns a
// non-workbook into a usage error.
bool isWorkbookRequest(const std::string& path, const std::string& sheet) {
    return !sheet.empty() || statement::isWorkbookFileName(path);
}

std::optional<std::string> convertWorkbookOf(Context& ctx, const std::string& path, const std::string& sheet,
                                             const std::string& format, const statement::ReadingOptions& reading) {
    if (!statement::isWorkbookFileName(path)) {
        usageError(ctx, "选项 --sheet 只用于 Excel 工作簿（.xlsx、.xls）。");
        return std::nullopt;
    }
    // For a workbook, "" and "csv" pass while any other format stops here, before convertWorkbook
    // has run.
    if (!format.empty() && format != "csv") {
        usageError(ctx, "工作簿按 csv 读取：选项 --format 只能是 csv。");
        return std::nullopt;
    }
    if (reading.characterSet != statement::CharacterSet::Automatic) {
        usageError(ctx, "工作簿按 UTF-8 文本读取：选项 --encoding 只能是 auto。");
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    try {
        // convertWorkbook's result is appended to directory as it stands, so it has to be relative
        // to that directory.
        return directory + statement::convertWorkbook(directory, fileName, sheet);
    } catch (const statement::WorkbookError& refusal) {
        // Only WorkbookError is reported here; other exceptions leave the function for the caller
        // to handle.
        fail(ctx, refusal.description());
        return std::nullopt;
    }
}

}  // namespace brevantor::cli
