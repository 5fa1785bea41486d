// The demo data of "suite init --demo".
#include "suite/DemoData.h"

#include "core/TargetFields.h"
#include "core/TextViews.h"
#include "suite/AccountData.h"
#include "suite/detail/SchemeData.h"
#include "suite/ProfileData.h"
#include "suite/Store.h"

#include <utility>

namespace brevantor::suite {

// Fills a store with a period, a user, accounts, settlement types and one scheme, all within a
// single outer write in which the setters open their own. Each entry is set by a fixed id or name,
// so a second run overwrites the same entries.
void addDemoData(Store& store) {
    store.write([&] {
        ProfileData profile(store);
        profile.setPeriods({2003, 6}, 12, YearPeriod{2003, 6});
        profile.setCurrentUser("演示出纳");

        AccountData accounts(store);
        accounts.setAccount(1001, "1002.01", "工行城东支行");
        accounts.setAccount(1002, "1002.02", "建行河西支行");
        accounts.setSettlementType(1, "支票");
        accounts.setSettlementType(2, "电汇");
        accounts.setSettlementType(3, "汇兑");

        SchemeData schemes(store);
        const QString name = "工行标准";
        // Only the insert depends on the scheme being absent; the formulas below are written
        // either way, which restores edited ones.
        if (!schemes.exists(name))
            schemes.insert(name);
        using core::TargetField;
        // For 支票-5 Instr gives 3, so Left takes 2 characters, 支票, and Mid takes 4-3=1 character
        // from position 4, 5. An amount of -20 gives debit 0 and credit 20.
        const std::pair<TargetField, const char*> formulas[] = {
            {TargetField::Date, "mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)"},
            {TargetField::Summary, "trim(F1)"},
            {TargetField::SettleType, "Left(F5,Instr(1,F5,'-')-1)"},
            {TargetField::SettleCode, "Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))"},
            {TargetField::Debit, "IIF(cdbl(F6)>=0,F6,0)"},
            {TargetField::Credit, "IIF(cdbl(F6)<0,0-cdbl(F6),0)"},
        };
        for (const auto& [field, formula] : formulas)
            schemes.updateFormula(name, core::qText(core::targetField(field).caption), formula);
    });
}

}  // namespace brevantor::suite
