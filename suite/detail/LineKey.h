// A line's key: one 64-bit number computed from the six fields that make two
// statement lines the same line (date, summary, settlement type, settlement
// number, debit, credit), stored beside each posted line so that the lines
// already posted into an account are found by reading numbers, not texts.
// Equal lines have equal keys; lines with equal keys are compared field by
// field before they count as equal.
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

namespace brevantor::suite {

// date is the ISO text the line is stored with (ASCII).
std::int64_t lineKey(std::string_view date, QStringView summary, std::optional<std::int32_t> settleTypeId,
                     QStringView settleCode, std::int64_t debit, std::int64_t credit);

}  // namespace brevantor::suite
