// The target checks of "import".
#include "ImportTargetChecks.h"

#include "Refusal.h"

#include "core/RuntimeError.h"
#include "core/Variant.h"
#include "suite/AccountData.h"
#include "suite/ProfileData.h"

#include <QString>

namespace brevantor::cli {

namespace {

// Asks the profile for the first day of the period only to see whether it throws; the day itself
// is dropped. The caught error's text is kept and a command to run next is added.
void checkPeriod(suite::ProfileData& profile, std::int32_t year, std::int32_t period) {
    const suite::YearPeriod target{year, period};
    try {
        profile.firstDay(target);
    } catch (const core::RuntimeError& refused) {
        // Without dates of its own a period of a year of other than twelve
        // periods has none; anything else is a period that is not there.
        const std::int32_t count = profile.periodCount();
        // With 13 periods in a year, period 13 is refused as "period dates" and period 14 as
        // "period". With 12 periods, every failure is reported as "period".
        if (period >= 1 && period <= count && count != 12)
            throw Refusal("period dates", refused.description() +
                                              QString("请运行 brevantor suite period dates --year %1 --period %2 "
                                                      "--first 第一天 --last 最后一天 设置它的起止日期。")
                                                  .arg(year)
                                                  .arg(period)
                                                  .toStdString());
        throw Refusal("period", refused.description() +
                                    QString("请运行 brevantor suite period dates --year %1 查看这一年度的期间。")
                                        .arg(year)
                                        .toStdString());
    }
}

// Returns quietly at the first account whose FItemID matches. A row whose FItemID cannot be read
// as a whole number is passed over, and an empty account list ends in the refusal.
void checkAccount(suite::Store& store, std::int32_t account) {
    core::RecordSet accounts = suite::AccountData(store).accounts();
    for (accounts.moveFirst(); !accounts.atEnd(); accounts.moveNext()) {
        std::int64_t itemId = 0;
        if (accounts.field(QStringLiteral("FItemID")).wholeNumber(itemId) && itemId == account) return;
    }
    throw Refusal("account", QString("银行账户（FItemID=%1）不存在，没有引入任何数据！请运行 brevantor suite account "
                                     "list 查看银行账户。")
                                 .arg(account)
                                 .toStdString());
}

}  // namespace

// The period is checked first, so when both are wrong only the period's refusal is reported.
// Returning normally means that both checks passed.
void checkImportTarget(suite::Store& store, std::int32_t account, std::int32_t year, std::int32_t period) {
    suite::ProfileData profile(store);
    checkPeriod(profile, year, period);
    checkAccount(store, account);
}

}  // namespace brevantor::cli
