// Turning field values into the texts of the result grid.
#include "importrun/detail/ResultText.h"

#include "core/CurrencyAmount.h"
#include "core/TextViews.h"
#include "formula/CompiledOperations.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "grid/GridModelFastEntry.h"
#include "importrun/ResultGrid.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace brevantor::importrun {

namespace {

constexpr std::size_t kMaxTextLength = 255;

// The zero date written as a date: the grid cannot show it (it lies before
// 1990), so the cell stays empty and reads back as the zero date.
std::u16string zeroDateText() { return textforms::dateText(0); }

std::u16string dateColumnText(const formula::FormulaValue& value) {
    using formula::ValueKind;
    if (value.kind() == ValueKind::Date) return formula::valueText(value);
    if (value.kind() == ValueKind::String && textforms::readDate(value.asText())) return value.asText();
    return zeroDateText();
}

std::u16string amountColumnText(const formula::FormulaValue& value) {
    const std::optional<double> number = numericValue(value);
    if (!number) return u"0";
    const std::optional<std::int64_t> amount = core::currencyFromDouble(*number);
    return amount ? core::currencyText(*amount) : u"-1";
}

constexpr std::u16string_view kZeroDateText = u"1899-12-30";  // dateText(0)


// The amount of a plain decimal text ("-1234.56": an optional "-", at most 14
// digits, at most four decimals), read exactly; nullopt for any other
// spelling. Such a text reads as the double nearest to it, whose shortest
// decimal form is the text itself, so currencyFromDouble(readNumber(text))
// gives exactly this amount.
std::optional<std::int64_t> plainAmount(std::u16string_view s) {
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == u'-';
    if (negative) ++i;
    // Digits are counted before they are added, so that units never holds
    // more than 18 of them: a longer text cannot overflow it.
    std::int64_t units = 0;
    std::size_t whole = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++whole) {
        if (whole == 14) return std::nullopt;
        units = units * 10 + (s[i] - u'0');
    }
    if (whole == 0) return std::nullopt;
    std::size_t decimals = 0;
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++decimals) {
            if (decimals == 4) return std::nullopt;
            units = units * 10 + (s[i] - u'0');
        }
    }
    if (i != s.size() || whole + decimals > 15) return std::nullopt;
    for (std::size_t d = decimals; d < 4; ++d) units *= 10;
    return negative ? -units : units;
}

// currencyText written into the arena.
std::u16string_view amountText(std::int64_t tenThousandths, formula::TextArena& arena) {
    char buf[32];
    char* p = buf;
    const std::uint64_t magnitude = tenThousandths < 0 ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                                       : static_cast<std::uint64_t>(tenThousandths);
    if (tenThousandths < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, magnitude / 10000).ptr;
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        *p++ = '.';
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int d = digits - 1; d >= 0; --d) {
            p[d] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += digits;
    }
    const auto n = static_cast<std::size_t>(p - buf);
    char16_t* out = arena.allocate(n);
    std::copy(buf, p, out);
    return {out, n};
}

// The amount's text; with `shownBy`, the text that column kind shows for it
// where that is known without entering the amount's text.
std::u16string_view amountCellText(std::int64_t amount, formula::TextArena& arena, const grid::GridCellKind* shownBy,
                                   bool& shownAsIs) {
    grid::FastEntryBuffer buffer;
    QStringView shown;
    shownAsIs = shownBy && grid::shownAmountText(*shownBy, amount, buffer, shown);
    if (shownAsIs)
        return arena.copy(core::u16View(shown));
    return amountText(amount, arena);
}

std::u16string_view compiledAmountText(const formula::CompiledValue& value, formula::TextArena& arena,
                                       const grid::GridCellKind* shownBy, bool& shownAsIs) {
    using formula::ValueKind;
    std::optional<double> number;
    switch (value.kind) {
    case ValueKind::Double: number = value.number; break;
    case ValueKind::Integer: number = value.integer; break;
    case ValueKind::Boolean: number = value.boolean ? -1.0 : 0.0; break;
    case ValueKind::String:
        if (const auto plain = plainAmount(value.text)) {
            const QStringView text(value.text.data(), static_cast<qsizetype>(value.text.size()));
            if (shownBy && grid::isShownAmountText(*shownBy, text, *plain)) {  // a field's own amount, often
                shownAsIs = true;
                return value.text;
            }
            return amountCellText(*plain, arena, shownBy, shownAsIs);
        }
        number = textforms::readNumber(value.text);
        break;
    case ValueKind::Date:
    case ValueKind::Error: break;
    }
    if (!number) return u"0";
    const std::optional<std::int64_t> amount = core::currencyFromDouble(*number);
    return amount ? amountCellText(*amount, arena, shownBy, shownAsIs) : u"-1";
}

}  // namespace

std::u16string_view resultText(int column, const formula::CompiledValue* value, formula::TextArena& arena,
                               const grid::GridCellKind* shownBy, bool* shownAsIs) {
    using formula::ValueKind;
    if (shownAsIs) *shownAsIs = false;
    const bool failed = value && value->kind == ValueKind::Error;
    if (column < 1 || column > kResultColumnCount) return {};
    switch (resultField(column).kind) {
    case core::TargetFieldKind::Date:
        if (!value || failed) return kZeroDateText;
        if (value->kind == ValueKind::Date) {
            bool inArena = false;
            return formula::compiled::textOf(*value, arena, inArena);
        }
        if (value->kind == ValueKind::String) {
            if (const auto day = textforms::readDateFast(value->text)) {
                if (shownAsIs && shownBy)
                    *shownAsIs = grid::isShownDateText(
                        *shownBy, QStringView(value->text.data(), static_cast<qsizetype>(value->text.size())), *day);
                return value->text;
            }
        }
        return kZeroDateText;
    case core::TargetFieldKind::Text: {
        if (!value || failed) return {};
        bool inArena = false;
        return formula::compiled::textOf(*value, arena, inArena).substr(0, kMaxTextLength);
    }
    case core::TargetFieldKind::Amount: {
        if (!value) return u"0";
        if (failed) return {};
        bool shown = false;
        const std::u16string_view text = compiledAmountText(*value, arena, shownBy, shown);
        if (shownAsIs) *shownAsIs = shown;
        return text;
    }
    }
    return {};
}

std::optional<std::int64_t> resultAmount(const formula::CompiledValue* value) {
    using formula::ValueKind;
    if (!value) return 0;  // "0"
    std::optional<double> number;
    switch (value->kind) {
    case ValueKind::Error: return std::nullopt;  // ""
    case ValueKind::Double: number = value->number; break;
    case ValueKind::Integer: number = value->integer; break;
    case ValueKind::Boolean: number = value->boolean ? -1.0 : 0.0; break;
    case ValueKind::String:
        if (const auto plain = plainAmount(value->text)) return *plain;
        number = textforms::readNumber(value->text);
        break;
    case ValueKind::Date: break;
    }
    if (!number) return 0;  // "0"
    return core::currencyFromDouble(*number).value_or(kBeyondRangeAmount);
}

double resultDayNumber(const formula::CompiledValue* value, formula::TextArena& arena) {
    using formula::ValueKind;
    if (!value) return 0;  // the zero date's text
    if (value->kind == ValueKind::Date) {
        // A whole day in range is written "yyyy-M-d", which reads back as it.
        if (value->number == std::floor(value->number) && textforms::isDayNumberInRange(value->number))
            return value->number;
        bool inArena = false;
        return textforms::readDate(formula::compiled::textOf(*value, arena, inArena))
            .value_or(std::numeric_limits<double>::quiet_NaN());
    }
    if (value->kind != ValueKind::String) return 0;
    const std::optional<double> day = textforms::readDateFast(value->text);
    if (!day) return 0;  // the zero date's text
    // readDateFast reads as readDate does, except a ten-character date whose
    // separator is the regional one: readDate decides that one.
    const std::u16string_view t = value->text;
    if (t.size() != 10 || t[4] == u'-' || t[4] == u'/' || t[4] == u'.') return *day;
    return textforms::readDate(t).value_or(std::numeric_limits<double>::quiet_NaN());
}

bool amountOutOfRange(const formula::CompiledValue& value) {
    using formula::ValueKind;
    std::optional<double> number;
    switch (value.kind) {
    case ValueKind::Double: number = value.number; break;
    case ValueKind::String:
        if (plainAmount(value.text)) return false;  // at most 14 whole digits: always in range
        number = textforms::readNumber(value.text);
        break;
    default: return false;  // whole numbers and truth values always fit; the rest are not numeric
    }
    return number && !core::currencyFromDouble(*number);
}

std::u16string amountValueText(const formula::CompiledValue& value) {
    formula::TextArena arena(256);
    bool inArena = false;
    return std::u16string(formula::compiled::textOf(value, arena, inArena));
}

bool isBlankFormula(std::u16string_view formula) {
    return formula.find_first_not_of(u' ') == std::u16string_view::npos;
}

std::optional<double> numericValue(const formula::FormulaValue& value) {
    using formula::ValueKind;
    switch (value.kind()) {
    case ValueKind::Double: return value.asNumber();
    case ValueKind::Integer: return value.asInteger();
    case ValueKind::Boolean: return value.asBoolean() ? -1.0 : 0.0;
    case ValueKind::String: return textforms::readNumber(value.asText());
    case ValueKind::Date:
    case ValueKind::Error: return std::nullopt;
    }
    return std::nullopt;
}

std::u16string resultText(int column, const formula::FormulaResult* result) {
    if (column < 1 || column > kResultColumnCount) return {};
    switch (resultField(column).kind) {
    case core::TargetFieldKind::Date:
        if (!result || result->failed()) return zeroDateText();
        return dateColumnText(result->value);
    case core::TargetFieldKind::Text: {
        if (!result || result->failed()) return {};
        std::u16string text = formula::valueText(result->value);
        if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
        return text;
    }
    case core::TargetFieldKind::Amount:
        if (!result) return u"0";
        if (result->failed()) return {};
        return amountColumnText(result->value);
    }
    return {};
}

}  // namespace brevantor::importrun
