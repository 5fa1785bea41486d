// Checks of single arguments, as CLI11 validators.
#include "ArgumentChecks.h"

#include "StatementOptions.h"

#include "core/SpaceTrim.h"

#include <QString>

#include <charconv>

namespace brevantor::cli {

namespace {

std::string inQuotes(const std::string& text) { return "“" + text + "”"; }

}  // namespace

CLI::Validator oneOf(std::vector<std::string> choices) {
    return CLI::Validator(
        [choices](std::string& value) -> std::string {
            for (const auto& choice : choices)
                if (value == choice) return {};
            std::string list;
            for (std::size_t i = 0; i < choices.size(); ++i)
                list += (i == 0 ? "" : i + 1 == choices.size() ? " 或 " : "、") + choices[i];
            return "值" + inQuotes(value) + "无效，应为 " + list + "。";
        },
        "");
}

CLI::Validator positiveWhole(long long maximum) {
    return CLI::Validator(
        [maximum](std::string& value) -> std::string {
            long long number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // A text that is no number at all is left to the conversion,
            // which says so; a number beyond the range is refused here, before
            // the conversion could clamp it to the largest one.
            if (error == std::errc::invalid_argument) return {};
            if (error == std::errc() && end == value.data() + value.size() && number >= 1 && number <= maximum)
                return {};
            return "值" + inQuotes(value) + "无效，应为从 1 起的整数。";
        },
        "");
}

CLI::Validator trimmedName(std::string blankRefusal) {
    return CLI::Validator(
        [blankRefusal](std::string& value) -> std::string {
            value = core::trimSpaces(QString::fromStdString(value)).toString().toStdString();
            return value.empty() ? blankRefusal : std::string();
        },
        "");
}

CLI::Validator schemeName() { return trimmedName("没有输入方案名！"); }

CLI::Validator statementFormat() {
    return CLI::Validator(
        [](std::string& value) -> std::string { return formatOf(value) ? std::string() : formatRefusal(value); },
        "");
}

}  // namespace brevantor::cli
