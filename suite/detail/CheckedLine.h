// A posted line's values checked and ready to bind: the date as its ISO text
// without an allocation, the texts still viewed where the line's source
// keeps them. The refusals of a value name the line's place in its posting.
#pragma once

#include "suite/detail/LineKey.h"
#include "suiteapi/PostingLineSource.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brevantor::suite {

struct CheckedLine {
    std::array<char, 19> date{};  // "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss"
    std::uint8_t dateSize = 0;
    QStringView summary;
    std::optional<std::int32_t> settleTypeId;
    QStringView settleCode;
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    std::int32_t source = 0;
    std::string_view dateText() const { return {date.data(), dateSize}; }
    std::int64_t key() const { return lineKey(dateText(), summary, settleTypeId, settleCode, debit, credit); }
};

// Refuses the posting for the value of name in the line at place (from 1):
// "第 place 条记录的 name what，没有引入任何数据！".
[[noreturn]] void refuseLineValue(std::size_t place, const char* name, const QString& what);

// Refuses a date of the line at place that is no day a line may hold.
void checkLineDay(double days, std::size_t place);

// line checked (its date as checkLineDay does) at place (from 1).
CheckedLine checkedLine(const suiteapi::PostingLine& line, std::size_t place);

}  // namespace brevantor::suite
