// Number reader and writer (see NumberText.h for the accepted spellings).
#include "textforms/NumberText.h"

#include "textforms/RegionalSettings.h"

#include <charconv>
#include <cmath>

namespace brevantor::textforms {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<double> readNumber(std::u16string_view text) {
    const RegionalSettings& rs = regionalSettings();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isValueBlank(text[i])) ++i;
    std::size_t end = n;
    while (end > i && isValueBlank(text[end - 1])) --end;

    // The cleaned number in the C form from_chars reads: sign, digits, ".", "e".
    std::string plain;
    bool signSeen = false;
    bool currencySeen = false;
    // Called before and after the currency sign, yet signSeen lets through one sign in all. A
    // second one stays unread and stops the digit loop, so --1 ends up without digits. A plus is
    // not copied because from_chars refuses a leading one.
    auto takeSign = [&] {
        if (i < end && (text[i] == u'+' || text[i] == u'-') && !signSeen) {
            signSeen = true;
            if (text[i] == u'-') plain.push_back('-');
            ++i;
        }
    };
    takeSign();
    if (i < end && rs.currencySymbols.find(text[i]) != std::u16string_view::npos) {
        currencySeen = true;
        ++i;
    }
    if (currencySeen) takeSign();

    // Integer part, with or without strict three-digit grouping.
    std::size_t intDigits = 0;
    std::size_t groupDigits = 0;  // digits since the last group separator
    bool grouped = false;
    while (i < end) {
        if (isDigit(text[i])) {
            plain.push_back(static_cast<char>(text[i]));
            ++intDigits;
            ++groupDigits;
            ++i;
        } else if (text[i] == rs.groupSeparator) {
            // The first group may hold one to three digits, later ones exactly three: 1,234,567
            // passes, 1234,567 and ,5 do not. Separators are not copied to plain.
            if (intDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3)) return std::nullopt;
            grouped = true;
            groupDigits = 0;
            ++i;
        } else {
            break;
        }
    }
    // No separator follows the last group, so its length is tested here; 1,23 fails.
    if (grouped && groupDigits != 3) return std::nullopt;

    std::size_t fracDigits = 0;
    if (i < end && text[i] == rs.decimalSeparator) {
        plain.push_back('.');
        ++i;
        while (i < end && isDigit(text[i])) {
            plain.push_back(static_cast<char>(text[i]));
            ++fracDigits;
            ++i;
        }
    }
    // One digit on either side of the point is enough: 12. and .5 pass, a lone point fails.
    if (intDigits + fracDigits == 0) return std::nullopt;

    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        // Written as a small e whichever case was read, since the range check below searches for
        // that.
        plain.push_back('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            plain.push_back(static_cast<char>(text[i]));
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < end && isDigit(text[i])) {
            plain.push_back(static_cast<char>(text[i]));
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != end) return std::nullopt;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ptr != plain.data() + plain.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number.
        std::size_t e = plain.find('e');
        // The search starts at the e, so the leading sign of -1e400 is not taken for a negative
        // exponent: that text gives no number, while 1e-400 gives 0.
        if (e != std::string::npos && plain.find('-', e) != std::string::npos) return 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    if (value == 0) value = 0;  // no negative zero
    return value;
}

std::u16string numberText(double value) {
    if (value == 0) return u"0";
    // Neither NaN nor infinity has an exponent part to split off below, so both must leave before
    // that.
    if (std::isnan(value)) return u"NaN";
    if (std::isinf(value)) return value < 0 ? u"-Infinity" : u"Infinity";

    // Fifteen significant digits, rounded once, as d.dddddddddddddde±x.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, result.ptr);
    const std::size_t ePos = sci.find('e');
    // stoi takes the exponent with its sign and leading zero, as in +15 or -07.
    int exponent = std::stoi(sci.substr(ePos + 1));
    std::string mantissa = sci.substr(0, ePos);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The largest doubles round up to fifteen digits beyond the range of a
    // double, which would not read back; the largest fifteen-digit text that
    // does stands for them.
    constexpr std::string_view kLargestDigits = "179769313486231";
    // Both strings start at the same decimal place, so text order is number order, even with
    // trailing zeros gone. The largest double rounds to 1.79769313486232E+308, and this turns its
    // last digit into 1.
    if (exponent == 308 && digits > kLargestDigits) digits = kLargestDigits;

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        // Exponent form: 1E+15, 1.5E-07.
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp.insert(0, "0");
        out += exp;
    } else if (exponent < 0) {
        out += "0.";
        // 0.00015 has exponent -4 and digits 15, so three zeros go in after the point.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // The exponent places the point: 50.95 has exponent 1 and digits 5095, so two digits come
        // before it. 1200 has exponent 3 and digits 12, so two zeros are added.
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return std::u16string(out.begin(), out.end());
}

}  // namespace brevantor::textforms
