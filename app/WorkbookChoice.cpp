// The workbook's way of "file prepare" and "import".
#include "WorkbookChoice.h"

#include "Cli.h"
#include "StatementOptions.h"

#include "statement/WorkbookReader.h"

namespace brevantor::cli {

// A request with a workbook name or a sheet name goes to convertWorkbookOf, which checks the file
// name, then the format, then the encoding, and stops at the first mismatch. Conversion starts
// only after all three pass, so wrong usage never starts one. Each refusal is reported through ctx
// and comes back as nullopt.
CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet) {
    return cmd.add_option("--sheet", sheet, "the worksheet of an Excel workbook (default: the first)");
}

bool isWorkbookRequest(const std::string& path, const std::string& sheet) {
    // A sheet name with a text file counts too, so convertWorkbookOf can refuse it instead of the
    // option being ignored.
    return !sheet.empty() || statement::isWorkbookFileName(path);
}

std::optional<std::string> convertWorkbookOf(Context& ctx, const std::string& path, const std::string& sheet,
                                             const std::string& format, const statement::ReadingOptions& reading) {
    if (!statement::isWorkbookFileName(path)) {
        usageError(ctx, "--sheet is for Excel workbooks (.xlsx, .xls)");
        return std::nullopt;
    }
    if (!format.empty() && format != "csv") {
        usageError(ctx, "a workbook is read as csv: --format must be csv");
        return std::nullopt;
    }
    if (reading.characterSet != statement::CharacterSet::Automatic) {
        usageError(ctx, "a workbook is read as UTF-8 text: --encoding must be auto");
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    try {
        return directory + statement::convertWorkbook(directory, fileName, sheet);
    } catch (const statement::WorkbookError& refusal) {
        fail(ctx, refusal.description());
        return std::nullopt;
    }
}

}  // namespace brevantor::cli
