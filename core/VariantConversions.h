// The few conversions of late-bound values that the host context and the
// shared services need: a whole number out of a profile value (which the
// suite may hand over as a number or as the text of one) and a value's text.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace brevantor::core {

// Whole numbers as they are; doubles and currency that hold a whole number;
// texts that read as a whole number (blanks around it allowed). Anything else
// fails with error 13 ("类型不匹配").
std::int64_t wholeNumberOf(const Variant& value);

// The text form: "" for null, decimal numbers, currency with the decimals it
// needs (12.5), "True"/"False", dates as yyyy-M-d, texts as they are.
QString textOf(const Variant& value);

// The day number of a date and back: 0 is 30 December 1899.
Date dateOf(int year, int month, int day);

}  // namespace brevantor::core
