// A posting's line with its own copies of the texts, for tests that keep the
// lines a source gave, or build lines to hand one.
#pragma once

#include "suiteapi/PostingLineSource.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace brevantor::testing {

struct HeldLine {
    double date = 0;
    QString summary;
    std::optional<std::int32_t> settleTypeId;
    QString settleCode;
    std::int64_t debit = 0, credit = 0;
    std::int32_t source = 2;  // a line imported from a file
    bool operator==(const HeldLine&) const = default;
};

inline HeldLine held(const suiteapi::PostingLine& line) {
    return {line.date, line.summary.toString(), line.settleTypeId, line.settleCode.toString(),
            line.debit, line.credit, line.source};
}

}  // namespace brevantor::testing
