// The conversion's way of "file prepare" and "import".
#include "TextTableChoice.h"

#include "Cli.h"
#include "StatementOptions.h"

#include "conversion/TextTableKinds.h"

namespace brevantor::cli {

namespace {

// Null means that no standard kind claims the file; callers test the pointer for that.
const conversion::TextTableKind* kindOfPath(const std::string& path) {
    const auto [directory, fileName] = splitStatementPath(path);
    return conversion::TextTableKinds::standard().kindOfFile(directory, fileName);
}

}  // namespace

CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet) {
    return cmd.add_option("--sheet", sheet, "Excel 工作簿的工作表、网页的表格（默认：第一张；网页为最大的表格）");
}

// A sheet name alone is enough: a path of no known kind with --sheet still yields true, so
// convertToTextOf can report the misplaced option instead of it being ignored.
bool isConversionRequest(const std::string& path, const std::string& sheet) {
    return !sheet.empty() || kindOfPath(path);
}

std::optional<std::string> convertToTextOf(Context& ctx, const std::string& path, const std::string& sheet,
                                           const std::string& format, const statement::ReadingOptions& reading) {
    const conversion::TextTableKind* kind = kindOfPath(path);
    if (!kind) {
        usageError(ctx, "选项 --sheet 只用于 Excel 工作簿（.xlsx、.xls）。");
        return std::nullopt;
    }
    const std::string noun(kind->noun());
    // Only a kind that decides the layout itself restricts --format; an empty format means none
    // was demanded, and "csv" merely agrees. Both option checks precede convert, so wrong usage
    // converts nothing.
    if (kind->decided().layout && !format.empty() && format != "csv") {
        usageError(ctx, noun + "按 csv 读取：选项 --format 只能是 csv。");
        return std::nullopt;
    }
    if (kind->decided().encoding && reading.characterSet != statement::CharacterSet::Automatic) {
        usageError(ctx, noun + "按 UTF-8 文本读取：选项 --encoding 只能是 auto。");
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    try {
        // The two parts are joined without a separator, so a non-empty directory has to end in its
        // own.
        return directory + kind->convert(directory, fileName, sheet);
    } catch (const conversion::ConversionError& refusal) {
        fail(ctx, refusal.description(), "workbook");
        return std::nullopt;
    }
}

}  // namespace brevantor::cli
