// The "lines" command group: the posted statement lines, with the posting
// each belongs to (who posted it when).
//   lines list [--account ID] [--year Y] [--period P]
#include "AmountText.h"
#include "Cli.h"
#include "SuiteAccess.h"

#include "suite/LineData.h"

#include <memory>

namespace brevantor::cli {

void addLinesCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("lines", "已引入的对账单行");
    // The group does nothing by itself: the parser demands exactly one subcommand after "lines".
    group->require_subcommand(1);
    // Shared because the options write into its fields and the callback reads them during parsing,
    // after this function has returned. The callback's copy of the pointer keeps it alive; ctx is
    // held by reference and must outlive the app.
    auto filter = std::make_shared<suite::LineFilter>();
    auto* list = group->add_subcommand("list", "列出已引入的行");
    // None of the three filters is required. One that is not given leaves its field as LineFilter
    // initialises it.
    list->add_option("--account", filter->account, "银行账户的 FItemID");
    list->add_option("--year", filter->year, "年度");
    list->add_option("--period", filter->period, "期间");
    list->callback([&ctx, filter] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            // Made an array explicitly, so that a filter matching no line prints "lines":[] rather
            // than null.
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (const suite::PostedLine& posted : suite::LineData(access.store()).lines(*filter)) {
                const suite::StatementLine& line = posted.line;
                // A line without a settlement type keeps the FSettleTypeID key with the value
                // null, so that each entry has the same keys.
                nlohmann::ordered_json settleType = nullptr;
                if (line.settleTypeId) settleType = *line.settleTypeId;
                // The ordered JSON type keeps the keys in the order written here. Both amounts go
                // through amountText, as the totals of "compute --summary" do.
                lines.push_back({{"account", posted.account},
                                 {"year", posted.year},
                                 {"period", posted.period},
                                 {"FDate", ss(line.date)},
                                 {"FExp", ss(line.summary)},
                                 {"FSettleTypeID", settleType},
                                 {"FSettleCode", ss(line.settleCode)},
                                 {"FDebit", amountText(line.debit)},
                                 {"FCredit", amountText(line.credit)},
                                 {"FSource", line.source},
                                 {"user", ss(posted.user)},
                                 {"posting", posted.posting},
                                 {"postedAt", ss(posted.postedAt)}});
            }
            // Printed once after the loop, so the result is one JSON document with the lines held
            // in memory until then.
            printJson({{"ok", true}, {"lines", lines}});
        });
    });
}

}  // namespace brevantor::cli
