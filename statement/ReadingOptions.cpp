// The number of lines to skip as typed.
#include "statement/ReadingOptions.h"

#include <charconv>

namespace brevantor::statement {

std::optional<int> parseSkipLines(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Digits only: no sign, no point, no exponent; a long run of zeros is
    // still a small number.
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const std::size_t nonZero = text.find_first_not_of('0');
    if (nonZero == std::string_view::npos) return 0;
    text = text.substr(nonZero);
    if (text.size() > 4) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > kMostSkippedLines) return std::nullopt;
    return value;
}

}  // namespace brevantor::statement
