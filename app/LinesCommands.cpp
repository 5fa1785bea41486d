// The "lines" command group: the posted statement lines, with the posting
// each belongs to (who posted it when).
//   lines list [--account ID] [--year Y] [--period P]
#include "Cli.h"
#include "SuiteAccess.h"

#include "suite/LineData.h"

#include <memory>

namespace brevantor::cli {

// Declares the command with its three optional filters, then, once parsing has filled them in,
// reads the matching lines and prints them as one JSON object. The callback runs after this
// function has returned, so it owns a share of the filter and holds ctx by reference; ctx must
// outlive the parse. The store is opened inside the callback, so showing help or refusing wrong
// options does not touch it.
void addLinesCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("lines", "posted statement lines");
    group->require_subcommand(1);
    // The options write straight into these fields while the command line is parsed; the
    // callback's copy of the pointer keeps them alive until then.
    auto filter = std::make_shared<suite::LineFilter>();
    auto* list = group->add_subcommand("list", "list the posted lines");
    list->add_option("--account", filter->account, "FItemID of the bank account");
    list->add_option("--year", filter->year, "year");
    list->add_option("--period", filter->period, "period");
    list->callback([&ctx, filter] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (const suite::PostedLine& posted : suite::LineData(access.store()).lines(*filter)) {
                const suite::StatementLine& line = posted.line;
                // A line without a settlement type still gets its FSettleTypeID key, with null as
                // the value.
                nlohmann::ordered_json settleType = nullptr;
                if (line.settleTypeId) settleType = *line.settleTypeId;
                lines.push_back({{"account", posted.account},
                                 {"year", posted.year},
                                 {"period", posted.period},
                                 {"FDate", ss(line.date)},
                                 {"FExp", ss(line.summary)},
                                 {"FSettleTypeID", settleType},
                                 {"FSettleCode", ss(line.settleCode)},
                                 {"FDebit", ss(suite::currencyText(line.debit))},
                                 {"FCredit", ss(suite::currencyText(line.credit))},
                                 {"FSource", line.source},
                                 {"user", ss(posted.user)},
                                 {"posting", posted.posting},
                                 {"postedAt", ss(posted.postedAt)}});
            }
            // Printed after the loop, so a failure halfway through leaves no partial list, just
            // the failure object from runCommand.
            printJson({{"ok", true}, {"lines", lines}});
        });
    });
}

}  // namespace brevantor::cli
