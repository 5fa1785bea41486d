// Period labels, order and the last period to offer.
#include "host/Periods.h"

#include "core/VariantConversions.h"
#include "host/Messages.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SystemInfo.h"

#include <exception>

namespace brevantor::host {
namespace {

// Formats and orders (year, period) pairs and works out the last one to offer. GetLastPeriod takes
// the suite's latest period, reads the current one from the system profile, steps that ahead on
// request and keeps the later of the two. Values from the suite arrive as variants; those outside
// the 32-bit range raise error 6, which GetLastPeriod reports like its other failures.
std::int32_t toInt32(const core::Variant& value) {
    const std::int64_t n = core::wholeNumberOf(value);
    if (n < INT32_MIN || n > INT32_MAX) throw core::RuntimeError(6, "Brevantor", "溢出");
    return static_cast<std::int32_t>(n);
}

// Whether the profile's period count equals period, compared as numbers:
// the suite may hand the count over as any number or the text of one
// ("12", "12.0"); a value that is no number is a type mismatch.
bool periodCountIs(const core::Variant& count, std::int32_t period) {
    std::int64_t whole = 0;
    if (count.wholeNumber(whole)) return whole == period;
    switch (count.type()) {
    case core::Variant::Type::Double: return count.asDouble() == period;
    // Currency counts in ten-thousandths, so 12 periods compare as 120000 and 12.5 (125000)
    // matches no period. Widening to 64 bits before multiplying avoids overflow.
    case core::Variant::Type::Currency: return count.asCurrency().tenThousandths == std::int64_t{period} * 10000;
    case core::Variant::Type::Text: {
        bool ok = false;
        const double number = count.asText().trimmed().toDouble(&ok);
        if (ok) return number == period;
        break;
    }
    default: break;
    }
    throw core::RuntimeError(13, "Brevantor", "类型不匹配");
}

}  // namespace

QString PeriodLabel(std::int32_t year, std::int32_t period) {
    if (year == 0 && period == 0) return {};
    return QString::number(year) + "年" + QString::number(period) + "期";
}

int ComparePeriods(std::int32_t year1, std::int32_t period1, std::int32_t year2, std::int32_t period2) {
    if (year1 == year2) return (period1 > period2) - (period1 < period2);
    return (year1 > year2) - (year1 < year2);
}

void GetLastPeriod(HostContext& host, bool lookAhead, std::int32_t& year, std::int32_t& period) {
    try {
        {
            auto systemInfo = host.create<suiteapi::SystemInfo>(suiteapi::progid::kSystemInfo);
            const core::KeyedRecord latest = systemInfo->GetMaxPeriod(host.GetPropsString());
            // These write straight to the caller's variables: if reading Period fails, year is
            // already new while period keeps its old value.
            year = toInt32(latest.get("Year"));
            period = toInt32(latest.get("Period"));
        }
        auto profile = host.GetSystemProfile();
        std::int32_t currentYear = toInt32(profile->Item("CM", "IECurrentYear"));
        std::int32_t currentPeriod = toInt32(profile->Item("CM", "IECurrentPeriod"));
        if (lookAhead) {
            // With 12 periods a year, 2003/12 steps to 2004/1, while 2003/6 steps to 2003/7.
            if (periodCountIs(profile->Item("CM", "IEPeriodCount"), currentPeriod)) {
                ++currentYear;
                currentPeriod = 1;
            } else {
                ++currentPeriod;
            }
        }
        // Replaces the suite's latest period when it is the earlier one: 2003/11 gives way to
        // 2004/1, but 2004/3 stays.
        if (ComparePeriods(year, period, currentYear, currentPeriod) < 0) {
            year = currentYear;
            period = currentPeriod;
        }
    } catch (const std::exception& failure) {
        ReportError(host, failure, "GetLastPeriod");
    }
}

}  // namespace brevantor::host
