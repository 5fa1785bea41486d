// The reading choices a statement file's section may carry beyond its header
// and format lines: how many lines before the header the reader passes over
// (account number, period, a title such as "交易明细"), and a chosen
// encoding. Both are written only when the user asked for them, so a
// section without them is byte for byte what it always was.
#pragma once

#include "statement/CharacterSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

inline constexpr int kMostSkippedLines = 1000;

/// What the open options dialog and the command line say to a number of
/// lines to skip that is not a whole number from 0 to kMostSkippedLines.
inline constexpr const char* kSkipLinesRefusal = "跳过开头行数必须是0到1000之间的整数!";

struct ReadingOptions {
    int skipLines = 0;  // lines before the header (or the first row), 0 … kMostSkippedLines
    CharacterSet characterSet = CharacterSet::Automatic;

    bool operator==(const ReadingOptions&) const = default;
};

/// A number of lines to skip as typed: decimal digits only (blanks around
/// them allowed), from 0 to kMostSkippedLines; an empty text is 0.
std::optional<int> parseSkipLines(std::string_view text);

}  // namespace brevantor::statement
