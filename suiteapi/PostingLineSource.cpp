// A posting's lines as the list of records a list-taking server is handed.
#include "suiteapi/PostingLineSource.h"

#include <QStringList>

#include <limits>

namespace brevantor::suiteapi {

// Turns a pulled source into a list by reading its places once each in ascending order, so a
// record's place in the list equals its line's place in the source. The default AppendFrom,
// AppendCheckedFrom and FindPostedFrom depend on this to serve a server that takes only lists.
// When a line throws, the exception leaves here and no partial list reaches the caller.
core::KeyedRecordList recordsOf(PostingLineSource& lines) {
    core::KeyedRecordList records;
    const std::size_t count = lines.lineCount();
    records.reserve(count);
    // Every record holds the same names in the same order: they share one
    // list of names.
    const QStringList names{QStringLiteral("FDate"),       QStringLiteral("FExp"),   QStringLiteral("FSettleTypeID"),
                            QStringLiteral("FSettleCode"), QStringLiteral("FDebit"), QStringLiteral("FCredit"),
                            QStringLiteral("FSource")};
    for (std::size_t place = 0; place < count; ++place) {
        const PostingLine line = lines.line(place);
        // 32767 still goes in as a 16-bit number, 32768 as a 32-bit one, so the cast below cannot
        // cut a value.
        const bool shortSource = line.source >= std::numeric_limits<std::int16_t>::min() &&
                                 line.source <= std::numeric_limits<std::int16_t>::max();
        // The values must stand in the order of names. toString copies both texts, because their
        // views end with the next line() call.
        core::Variant values[] = {core::Variant::date(core::Date{line.date}),
                                  core::Variant::text(line.summary.toString()),
                                  line.settleTypeId ? core::Variant::int32(*line.settleTypeId) : core::Variant(),
                                  core::Variant::text(line.settleCode.toString()),
                                  core::Variant::currency(core::Currency{line.debit}),
                                  core::Variant::currency(core::Currency{line.credit}),
                                  shortSource ? core::Variant::int16(static_cast<std::int16_t>(line.source))
                                              : core::Variant::int32(line.source)};
        records.add(core::KeyedRecord(names, values));
    }
    return records;
}

}  // namespace brevantor::suiteapi
