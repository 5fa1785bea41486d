// The general-ledger data object (Sorrelgate.GLData) and the system profile
// it hands out: the current year and period of cash management, the period
// count, and a refresh before each posting.
#pragma once

#include "core/Variant.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace brevantor::suiteapi {

class SystemProfile : public SuiteObject {
public:
    // The profile value of key in system ("CM", "IECurrentYear" …): a whole
    // number, or the text of one. Fails for an unknown key.
    virtual core::Variant Item(const QString& system, const QString& key) = 0;
    // The number of periods in a year.
    virtual std::int32_t GLGetPeriodCount() = 0;
    // Brings the profile up to date.
    virtual void Refresh() = 0;
};

class GLData : public SuiteObject {
public:
    // The property SystemProfile.
    virtual std::shared_ptr<suiteapi::SystemProfile> SystemProfile() = 0;
};

}  // namespace brevantor::suiteapi
