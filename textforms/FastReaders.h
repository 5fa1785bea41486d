// Fast paths in front of the number and date readers for the spellings bulk
// data mostly has: a plain decimal ("-1234.56") and an ISO date
// ("2003-06-19"). They give exactly what readNumber and readDate give; every
// other text goes to those. The compiled evaluation, the result cells and the
// grid's cell services read texts through them.
#pragma once

#include <optional>
#include <string_view>

namespace brevantor::textforms {

/// readNumber with a fast path for plain decimals ("-1234.56": an optional
/// "-", digits, an optional point and digits, 15 digits at most), which are
/// read exactly as the digits over a power of ten, one correctly rounded
/// division, so the nearest double as readNumber gives it.
std::optional<double> readNumberFast(std::u16string_view text);
/// The same; `plain` tells whether the text was such a plain decimal, whose
/// number then comes back from its text form as itself.
std::optional<double> readNumberFast(std::u16string_view text, bool& plain);
/// The same with the number in `out` and whether there is one as the result,
/// which stays in registers (an optional<double> came back through memory in
/// pieces and stalled the load reading it).
bool readNumberInto(std::u16string_view text, double& out, bool& plain);

/// readDate with a fast path for the spelling "2003-06-19" (four digits, the
/// date separator or '/' or '.', two digits, the same separator, two
/// digits), which is read under readDate's rules for it (a year from 100 on,
/// a day of the calendar); every other text goes to readDate.
std::optional<double> readDateFast(std::u16string_view text);

}  // namespace brevantor::textforms
