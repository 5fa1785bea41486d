// The conversion's way of "file prepare" and "import".
#include "TextTableChoice.h"

#include "Cli.h"
#include "StatementOptions.h"

#include "conversion/TextTableKinds.h"

namespace brevantor::cli {

namespace {

const conversion::TextTableKind* kindOfPath(const std::string& path) {
    const auto [directory, fileName] = splitStatementPath(path);
    return conversion::TextTableKinds::standard().kindOfFile(directory, fileName);
}

}  // namespace

CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet) {
    return cmd.add_option("--sheet", sheet, "the worksheet of an Excel workbook (default: the first)");
}

bool isConversionRequest(const std::string& path, const std::string& sheet) {
    return !sheet.empty() || kindOfPath(path);
}

std::optional<std::string> convertToTextOf(Context& ctx, const std::string& path, const std::string& sheet,
                                           const std::string& format, const statement::ReadingOptions& reading) {
    const conversion::TextTableKind* kind = kindOfPath(path);
    if (!kind) {
        usageError(ctx, "--sheet is for Excel workbooks (.xlsx, .xls)");
        return std::nullopt;
    }
    const std::string noun(kind->noun());
    if (kind->decided().layout && !format.empty() && format != "csv") {
        usageError(ctx, "a " + noun + " is read as csv: --format must be csv");
        return std::nullopt;
    }
    if (kind->decided().encoding && reading.characterSet != statement::CharacterSet::Automatic) {
        usageError(ctx, "a " + noun + " is read as UTF-8 text: --encoding must be auto");
        return std::nullopt;
    }
    const auto [directory, fileName] = splitStatementPath(path);
    try {
        return directory + kind->convert(directory, fileName, sheet);
    } catch (const conversion::ConversionError& refusal) {
        fail(ctx, refusal.description());
        return std::nullopt;
    }
}

}  // namespace brevantor::cli
