// The "posting" command group: the postings of the store as a user sees
// them, and taking one back.
//   posting list [--account ID] [--year Y [--period P]]
//   posting undo ID
#include "AmountText.h"
#include "ArgumentChecks.h"
#include "Cli.h"
#include "Refusal.h"
#include "SuiteAccess.h"

#include "core/LocalTime.h"
#include "core/RuntimeError.h"

#include "suite/PostingData.h"

#include <limits>
#include <memory>
#include <optional>

namespace brevantor::cli {
namespace {

// Registers the posting commands that list recorded postings and take one back, and prints their
// results as JSON. Parsing fills option storage shared with the callbacks; a callback then opens
// the suite inside runCommand and works on its store. Both commands shape a posting through the
// same function, so a script reads one form from either. There undoneBy is filled only together
// with undoneAt: a posting still in force shows null for both, whatever its undoneBy field holds.
// An undo goes through a wrapper that turns the store's refusal into a named check.
nlohmann::ordered_json postingJson(const suite::PostingRecord& posting) {
    nlohmann::ordered_json undoneAt = nullptr, undoneBy = nullptr;
    if (posting.undoneAt) {
        undoneAt = ss(*posting.undoneAt);
        undoneBy = ss(posting.undoneBy);
    }
    return {{"id", posting.id},
            {"postedAt", ss(posting.postedAt)},
            {"user", ss(posting.user)},
            {"account", posting.account},
            {"year", posting.year},
            {"period", posting.period},
            {"lines", posting.lineCount},
            {"debit", amountText(posting.debit)},
            {"credit", amountText(posting.credit)},
            {"undone", posting.undoneAt.has_value()},
            {"undoneAt", undoneAt},
            {"undoneBy", undoneBy}};
}

// Takes posting id back; a refusal names the check ("posting unknown",
// "posting undone") and, for a posting already taken back, when in local
// time.
suite::PostingRecord undoPosting(SuiteAccess& access, std::int64_t id) {
    suite::PostingData postings(access.store());
    try {
        return postings.undo(id, access.suite->processSession().user);
    } catch (const core::RuntimeError& refused) {
        // The error is sorted out only after undo has failed, by looking the id up in an
        // unfiltered list. Found but not undone means the failure had some other cause, so the
        // bare throw passes the original error on unchanged; not found at all falls through to
        // "posting unknown".
        for (const suite::PostingRecord& posting : postings.postings({})) {
            if (posting.id != id) continue;
            if (!posting.undoneAt) throw;
            // The first arg fills %1; the two-argument arg then fills %2 and %3 in one pass, so a
            // percent sign inside the user name is not taken for a placeholder.
            throw Refusal("posting undone", ss(QString("引入记录 %1 已经在 %2 由 %3 撤销，不能再次撤销。")
                                                   .arg(id)
                                                   .arg(core::localTimeText(*posting.undoneAt), posting.undoneBy)));
        }
        throw Refusal("posting unknown", refused.description() + "请运行 brevantor posting list 查看引入记录。");
    }
}

}  // namespace

void addPostingCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("posting", "引入记录：每次被接受的引入，以及撤回一次引入");
    group->require_subcommand(1);

    // Shared because the callbacks run during parsing, after this function has returned: the
    // options write into this object and the captured pointer keeps it alive. ctx is captured by
    // reference, so it must outlive the app's parsing.
    auto filter = std::make_shared<suite::PostingFilter>();
    auto* list = group->add_subcommand("list", "列出引入记录（已撤回的也列出，并作标记）");
    list->add_option("--account", filter->account, "银行账户的 FItemID");
    auto* year = list->add_option("--year", filter->year, "年度");
    // A period without a year is refused while parsing, before any store is opened.
    list->add_option("--period", filter->period, "期间（与 --year 一起）")->needs(year);
    list->callback([&ctx, filter] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            nlohmann::ordered_json postings = nlohmann::ordered_json::array();
            for (const suite::PostingRecord& posting : suite::PostingData(access.store()).postings(*filter))
                postings.push_back(postingJson(posting));
            printJson({{"ok", true}, {"postings", postings}});
        });
    });

    auto id = std::make_shared<std::int64_t>(0);
    auto* undo = group->add_subcommand("undo", "撤回一次引入：删除它的行，并标记这条引入记录");
    // Checked as written: a number beyond the id's range must not become
    // another posting's id.
    undo->add_option("ID", *id, "引入记录的编号（见 posting list）")
        ->required()
        ->check(positiveWhole(std::numeric_limits<std::int64_t>::max()));
    undo->callback([&ctx, id] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            const suite::PostingRecord posting = undoPosting(access, *id);
            printJson({{"ok", true},
                       {"posting", postingJson(posting)},
                       {"message", ss(QString("引入记录 %1 已撤销，删除了 %2 条银行对账单数据。")
                                          .arg(posting.id)
                                          .arg(posting.lineCount))}});
        });
    });
}

}  // namespace brevantor::cli
