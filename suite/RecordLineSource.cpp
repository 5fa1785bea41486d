// Reading a posted record's seven values in place and checking their kinds.
#include "suite/detail/RecordLineSource.h"

#include "suite/detail/CheckedLine.h"

#include <cmath>

namespace brevantor::suite {
namespace {

// The value record holds under name, read in place; null when it holds none.
// Records built for a posting hold their names in one order, so the entry at
// usualPlace is tried first.
const core::Variant& valueOf(const core::KeyedRecord& record, std::size_t usualPlace, const QString& name) {
    static const core::Variant kNull;
    if (usualPlace < record.size() && record.name(usualPlace) == name) return record.value(usualPlace);
    const qsizetype at = record.indexOf(name);
    return at >= 0 ? record.value(static_cast<std::size_t>(at)) : kNull;
}

// A text viewed in the record; a null value is the empty text.
QStringView textValue(const core::Variant& value, std::size_t place, const char* name) {
    if (value.isNull()) return {};
    if (value.type() != core::Variant::Type::Text) refuseLineValue(place, name, "不是文本");
    return value.asText();
}

std::int64_t currencyValue(const core::Variant& value, std::size_t place, const char* name) {
    std::int64_t whole = 0;
    if (value.type() == core::Variant::Type::Currency) return value.asCurrency().tenThousandths;
    if (value.wholeNumber(whole)) return whole * 10000;
    if (value.type() == core::Variant::Type::Double && std::isfinite(value.asDouble()) &&
        std::fabs(value.asDouble()) < 9.0e14)
        return std::llround(value.asDouble() * 10000.0);
    refuseLineValue(place, name, "不是金额");
}

}  // namespace

suiteapi::PostingLine RecordLineSource::line(std::size_t place) { return lineOf(records_.item(place), place); }

suiteapi::PostingLine RecordLineSource::lineOf(const core::KeyedRecord& record, std::size_t place) {
    static const QString kDate("FDate"), kExp("FExp"), kSettleType("FSettleTypeID"), kSettleCode("FSettleCode"),
        kDebit("FDebit"), kCredit("FCredit"), kFSource("FSource");
    const std::size_t number = place + 1;
    suiteapi::PostingLine line;
    const core::Variant& date = valueOf(record, 0, kDate);
    if (date.type() != core::Variant::Type::Date) refuseLineValue(number, "FDate", "不是日期");
    line.date = date.asDate().days;
    checkLineDay(line.date, number);
    line.summary = textValue(valueOf(record, 1, kExp), number, "FExp");
    const core::Variant& type = valueOf(record, 2, kSettleType);
    std::int64_t whole = 0;
    if (!type.isNull()) {
        if (!type.wholeNumber(whole)) refuseLineValue(number, "FSettleTypeID", "不是整数");
        line.settleTypeId = static_cast<std::int32_t>(whole);
    }
    line.settleCode = textValue(valueOf(record, 3, kSettleCode), number, "FSettleCode");
    line.debit = currencyValue(valueOf(record, 4, kDebit), number, "FDebit");
    line.credit = currencyValue(valueOf(record, 5, kCredit), number, "FCredit");
    if (!valueOf(record, 6, kFSource).wholeNumber(whole)) refuseLineValue(number, "FSource", "不是整数");
    line.source = static_cast<std::int32_t>(whole);
    return line;
}

}  // namespace brevantor::suite
