// The cash-management data object (Velmorran.CMData): the first and the last
// day of a period.
#pragma once

#include "core/Variant.h"
#include "suiteapi/SuiteObject.h"

#include <cstdint>

namespace brevantor::suiteapi {

class CMData : public SuiteObject {
public:
    // The first day of (year, period).
    virtual core::Date IEPeriodToDate(std::int32_t year, std::int32_t period) = 0;
    // With day 31: the last day of (year, period).
    virtual core::Date IEPeriodToDate(std::int32_t year, std::int32_t period, std::int16_t day) = 0;
};

}  // namespace brevantor::suiteapi
