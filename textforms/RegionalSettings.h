// The system's regional settings: how numbers, dates and times are written
// and read throughout the component. There is one fixed set (the suite's
// users' settings); the number and date readers and writers take it from
// here so that no other place hard-codes a separator.
#pragma once

#include <string_view>

namespace brevantor::textforms {

struct RegionalSettings {
    std::u16string_view shortDateForm;      // "yyyy-M-d": 2003-6-1
    std::u16string_view timeForm;           // "H:mm:ss": 9:05:00
    char16_t dateSeparator;                 // '-' between year, month and day
    char16_t timeSeparator;                 // ':'
    char16_t decimalSeparator;              // '.'
    char16_t groupSeparator;                // ','
    std::u16string_view currencySymbols;    // each character is a currency sign: ¥ and ￥
};

/// The settings in force for the whole system.
const RegionalSettings& regionalSettings();

/// A blank the number and date readers skip around a value (and the date
/// reader between a date and its time): space, tab, no-break space and the
/// ideographic space. Wider than the dialogs' trim (core/SpaceTrim.h) and the
/// formula language's trim, which take U+0020 only.
constexpr bool isValueBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000; }

}  // namespace brevantor::textforms
