// The reading of SWIFT MT940 customer statement messages: each message's
// account (:25:), statement number (:28C:), currency (of the opening
// balance :60F:/:60M:) and its entries, one per :61: line with the
// narrative of the :86: field after it. Several messages in one file are
// read in turn; a message may stand in a {1:}{2:}{4:…-}{5:} envelope or
// after a header block of the bank's own (lines before its :20:), and ends
// with a line holding only "-" or with the next :20:.
//
// The :61: line is value date YYMMDD, an optional entry date MMDD (in the
// year nearest the value date), the mark C, D, RC (a credit reversed:
// money out) or RD (a debit reversed: money in), an optional funds code
// letter, the amount with its decimal comma, the transaction type (a letter
// and three characters), the customer's reference, "//" and the bank's
// reference; a second line holds supplementary details. A year YY is 20YY
// below 80 and 19YY from 80.
//
// The :86: narrative is taken in one of two forms: structured, "ddd?00…"
// with subfields ?nn (its purpose ?20–?29 and ?60–?63 joined as written,
// lines broken inside a subfield joined without a break; the booking text
// ?00 when it has no purpose), or free text whose lines are joined with a
// blank, except after a line of 65 characters, which the bank broke where
// the line was full.
#pragma once

#include "conversion/StatementEntry.h"

#include <functional>
#include <string>
#include <string_view>

namespace brevantor::conversion {

using StatementEntrySink = std::function<void(const StatementEntry&)>;

/// Whether the first bytes of a file look like MT940 messages: ":20:" or a
/// "{1:" envelope at the start (after a UTF-8 byte-order mark and blank
/// lines), or a header block of a line of letters and digits and then a
/// line "940".
bool looksLikeMt940(std::string_view firstBytes);

/// Reads the messages of text (UTF-8) and hands each entry to sink in the
/// file's order. Throws ConversionError naming path and the line: a message
/// without its closing balance (a truncated file), a :61: line that does
/// not hold its parts, an amount that is no number, a date that is no date,
/// a file without any message.
void readMt940Messages(std::string_view text, const std::string& path, const StatementEntrySink& sink);

}  // namespace brevantor::conversion
