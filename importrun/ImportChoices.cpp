// Reading the import dialog's periods and accounts from the suite.
#include "importrun/ImportChoices.h"

#include "core/VariantConversions.h"
#include "host/Periods.h"
#include "importrun/ImportSession.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SystemInfo.h"

namespace brevantor::importrun {

namespace {

// Reads the row under the cursor, so the caller must stand on a row. The list entries and
// accountLabelOf both build their text here, which lets the dialog find an account's entry by
// comparing labels.
QString accountLabel(core::RecordSet& accounts) {
    return core::textOf(accounts.field("FNumber")) + " " + core::textOf(accounts.field("FName"));
}

}  // namespace

PeriodChoices loadPeriodChoices(host::HostContext& host) {
    const std::shared_ptr<suiteapi::SystemProfile> profile = host.GetSystemProfile();
    const Period current{static_cast<std::int32_t>(core::wholeNumberOf(profile->Item("CM", "IECurrentYear"))),
                         static_cast<std::int32_t>(core::wholeNumberOf(profile->Item("CM", "IECurrentPeriod")))};
    Period last;
    host::GetLastPeriod(host, true, last.year, last.period);
    PeriodChoices choices;
    choices.currentUserName = host.GetSystemData()->CurrentUserName();
    const std::int32_t periodCount = profile->GLGetPeriodCount();
    // The label is for display; the number beside it carries year and period together, and the
    // dialog turns it back with periodOfItemData when it posts.
    for (const Period& period : offeredPeriods(current, last, periodCount))
        choices.periods.push_back({host::PeriodLabel(period.year, period.period), periodItemData(period)});
    return choices;
}

core::RecordSet loadAccountRecords(host::HostContext& host) {
    return host.create<suiteapi::SystemInfo>(suiteapi::progid::kSystemInfo)->GetAcctList(host.GetPropsString());
}

std::vector<AccountChoice> accountChoicesOf(core::RecordSet& accounts) {
    std::vector<AccountChoice> choices;
    for (accounts.moveFirst(); !accounts.atEnd(); accounts.moveNext())
        choices.push_back({accountLabel(accounts), core::wholeNumberOf(accounts.field("FItemID"))});
    return choices;
}

std::optional<QString> accountLabelOf(core::RecordSet& accounts, std::int64_t id) {
    // An empty set, as before the accounts are loaded, answers none without moving the cursor.
    if (accounts.rowCount() == 0) return std::nullopt;
    // The first row with the id wins, and the cursor stays on it. Without a match the walk ends
    // past the last row.
    for (accounts.moveFirst(); !accounts.atEnd(); accounts.moveNext())
        if (core::wholeNumberOf(accounts.field("FItemID")) == id) return accountLabel(accounts);
    return std::nullopt;
}

}  // namespace brevantor::importrun
