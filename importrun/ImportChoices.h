// What the import dialog offers when it loads, read from the suite: the
// periods from the current one through the last, the logged-on user, and the
// bank accounts with their labels ("FNumber FName"). The dialog puts these
// into its lists; reading them needs no window.
#pragma once

#include "core/RecordSet.h"
#include "host/HostContext.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brevantor::importrun {

struct PeriodChoice {
    QString label;             // 2003年6期
    std::int32_t itemData = 0;  // periodItemData
};

struct PeriodChoices {
    std::vector<PeriodChoice> periods;
    QString currentUserName;
};

// The system profile's current period through the last period the suite
// offers (GetLastPeriod, one ahead), and the logged-on user's name.
PeriodChoices loadPeriodChoices(host::HostContext& host);

// The bank accounts (GetAcctList of the system information server).
core::RecordSet loadAccountRecords(host::HostContext& host);

struct AccountChoice {
    QString label;  // "FNumber FName"
    std::int64_t itemId = 0;
};
std::vector<AccountChoice> accountChoicesOf(core::RecordSet& accounts);

// The label of the account whose FItemID is id, or none.
std::optional<QString> accountLabelOf(core::RecordSet& accounts, std::int64_t id);

}  // namespace brevantor::importrun
