// Conversions of late-bound values for the host context and shared services.
#include "core/VariantConversions.h"

#include "core/RuntimeError.h"

#include <QDate>

#include <cmath>
#include <cstdlib>

namespace brevantor::core {
namespace {

// Reduces a Variant to a 64-bit whole number or to text, and turns calendar dates into day
// numbers. Both conversions switch on the stored type first, because an accessor throws for any
// other type. textOf and dateOf count from the same day zero, so a day number from dateOf prints
// as the date it was made from.
const QDate kDayZero(1899, 12, 30);

[[noreturn]] void typeMismatch() { throw RuntimeError(13, "Brevantor", "类型不匹配"); }

}  // namespace

std::int64_t wholeNumberOf(const Variant& value) {
    std::int64_t whole = 0;
    if (value.wholeNumber(whole)) return whole;
    switch (value.type()) {
    case Variant::Type::Double: {
        const double d = value.asDouble();
        // Below 9.0e15 a double holds whole numbers exactly and the cast fits; NaN and infinities
        // are refused first.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
        typeMismatch();
    }
    case Variant::Type::Currency: {
        const std::int64_t t = value.asCurrency().tenThousandths;
        // 120000 gives 12, while 125000 leaves 5000 and fails.
        if (t % 10000 == 0) return t / 10000;
        typeMismatch();
    }
    case Variant::Type::Text: {
        bool ok = false;
        const qlonglong n = value.asText().trimmed().toLongLong(&ok);
        if (ok) return n;
        typeMismatch();
    }
    default: typeMismatch();
    }
}

QString textOf(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Int16: return QString::number(value.asInt16());
    case Variant::Type::Int32: return QString::number(value.asInt32());
    case Variant::Type::Double: return QString::number(value.asDouble(), 'g', 15);
    case Variant::Type::Currency: {
        const std::int64_t t = value.asCurrency().tenThousandths;
        // Negating as unsigned also works for the smallest 64-bit value, whose positive
        // counterpart does not fit the signed type.
        const std::uint64_t magnitude = t < 0 ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
        QString text = QString::number(magnitude / 10000);
        // The padding keeps leading zeros: 10500 splits into 1 and 500, which becomes 0500, then
        // 05, giving 1.05. A zero fraction is stripped to nothing, so no point is written.
        QString fraction = QString::number(magnitude % 10000).rightJustified(4, '0');
        while (fraction.endsWith('0')) fraction.chop(1);
        if (!fraction.isEmpty()) text += '.' + fraction;
        return t < 0 ? '-' + text : text;
    }
    case Variant::Type::Date: {
        // The floor drops the time of day: 1.75 prints as 1899-12-31.
        const QDate date = kDayZero.addDays(static_cast<qint64>(std::floor(value.asDate().days)));
        return QString("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
    }
    case Variant::Type::Boolean: return value.asBoolean() ? "True" : "False";
    case Variant::Type::Text: return value.asText();
    }
    return {};
}

Date dateOf(int year, int month, int day) {
    return Date{static_cast<double>(kDayZero.daysTo(QDate(year, month, day)))};
}

}  // namespace brevantor::core
