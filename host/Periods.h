// Accounting periods as the dialogs show and compare them: (year, period)
// pairs, their label (2003年6期), their order, and the last period the import
// dialog offers.
#pragma once

#include "host/HostContext.h"

#include <QString>

#include <cstdint>

namespace brevantor::host {

// "" for (0, 0); otherwise year + "年" + period + "期".
QString PeriodLabel(std::int32_t year, std::int32_t period);

// -1, 0 or 1: a later year is later whatever the periods; within a year the
// higher period is.
int ComparePeriods(std::int32_t year1, std::int32_t period1, std::int32_t year2, std::int32_t period2);

// The later of the suite's latest period (GetMaxPeriod) and the current
// period of the system profile, stepped once ahead when lookAhead is set.
// A failure is reported and leaves year and period as far as they were set.
void GetLastPeriod(HostContext& host, bool lookAhead, std::int32_t& year, std::int32_t& period);

}  // namespace brevantor::host
