// The "suite" command group: the embedded suite's own data.
//   suite init [--demo]
//   suite account add --id ID --number N --name NAME | suite account list
//   suite settlement-type add --id ID --name NAME | suite settlement-type list
//   suite period set --year Y --period P [--count C] [--max-year Y --max-period P]
//   suite period dates --year Y --period P --first D --last D | suite period dates [--year Y]
//   suite user set NAME
//   suite copy --from URL --to URL
#include "ArgumentChecks.h"
#include "Cli.h"
#include "Refusal.h"
#include "SuiteAccess.h"

#include "suite/AccountData.h"
#include "suite/DemoData.h"
#include "suite/ProfileData.h"
#include "suite/StoreCopy.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace brevantor::cli {
namespace {

// Maintains the embedded suite's own data: accounts, settlement types, periods, the current user
// and whole-store copies. One function per subject declares its subcommands and binds their
// options to a shared struct, and addSuiteCommands joins them under one group. After parsing, the
// chosen callback opens the store, calls the matching data class and prints one JSON object.
// Exceptions, including those for bad dates and periods, end in runCommand. The copy command
// differs in opening two stores of its own in place of the one from --store.
nlohmann::ordered_json recordsJson(core::RecordSet records) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (const QString& field : records.fieldNames()) {
            const core::Variant& value = records.field(field);
            // Int32 values stay JSON numbers; values of other types are written as their text.
            if (value.type() == core::Variant::Type::Int32) row[ss(field)] = value.asInt32();
            else row[ss(field)] = ss(value.asText());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs change; a refusal by the suite's rules becomes the refusal check,
// with nextStep (what to run, or "") after its message. The store's own
// failures pass on as they are.
void refusedAs(const std::string& check, const std::string& nextStep, const std::function<void()>& change) {
    try {
        change();
    } catch (const core::RuntimeError& refused) {
        if (isStoreFailure(refused)) throw;
        throw Refusal(check, refused.description() + nextStep);
    }
}

void addInit(CLI::App& group, Context& ctx) {
    auto* init = group.add_subcommand("init", "创建存储，或把它升级到本程序的结构");
    auto demo = std::make_shared<bool>(false);
    init->add_flag("--demo", *demo, "加上与示例对账单相配的演示数据");
    init->callback([&ctx, demo] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx, suite::StoreOpening::CreateIfMissing);
            if (*demo) suite::addDemoData(access.store());
            printJson({{"ok", true}});
        });
    });
}

void addAccounts(CLI::App& group, Context& ctx) {
    auto* account = group.add_subcommand("account", "银行账户");
    account->require_subcommand(1);
    struct Options { std::int32_t id = 0; std::string number, name; };
    auto options = std::make_shared<Options>();
    auto* add = account->add_subcommand("add", "新增或修改一个银行账户");
    add->add_option("--id", options->id, "账户的 FItemID")->required();
    add->add_option("--number", options->number, "账号")->required()->transform(trimmedName("账号不能为空。"));
    add->add_option("--name", options->name, "账户名称")->required()->transform(trimmedName("账户名称不能为空。"));
    add->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            suite::AccountData(access.store()).setAccount(options->id, qs(options->number), qs(options->name));
            printJson({{"ok", true}});
        });
    });
    account->add_subcommand("list", "列出银行账户")->callback([&ctx] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            printJson({{"ok", true}, {"accounts", recordsJson(suite::AccountData(access.store()).accounts())}});
        });
    });
}

void addSettlementTypes(CLI::App& group, Context& ctx) {
    auto* type = group.add_subcommand("settlement-type", "结算方式");
    type->require_subcommand(1);
    struct Options { std::int32_t id = 0; std::string name; };
    auto options = std::make_shared<Options>();
    auto* add = type->add_subcommand("add", "新增一种结算方式或给它改名");
    add->add_option("--id", options->id, "结算方式的 FItemID")->required();
    add->add_option("--name", options->name, "结算方式名称")
        ->required()
        ->transform(trimmedName("结算方式的名称不能为空。"));
    add->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            // The one rule beyond a blank name: a name another settlement type has.
            refusedAs("settlement type exists", "请运行 brevantor suite settlement-type list 查看已有的结算方式。", [&] {
                suite::AccountData(access.store()).setSettlementType(options->id, qs(options->name));
            });
            printJson({{"ok", true}});
        });
    });
    type->add_subcommand("list", "列出结算方式")->callback([&ctx] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            printJson({{"ok", true},
                       {"settlementTypes", recordsJson(suite::AccountData(access.store()).settlementTypes())}});
        });
    });
}

// A date as the command line takes it: 2003-06-01 or 2003-6-1.
QDate dateOption(const std::string& text) {
    const QDate date = QDate::fromString(qs(text), "yyyy-M-d");
    if (!date.isValid())
        throw Refusal("date", "“" + text + "”不是日期，请按 2003-6-1 或 2003-06-01 的形式输入。");
    return date;
}

// first and last are null when the period has no dates. given tells dates that were set explicitly
// from those the profile worked out by itself.
nlohmann::ordered_json periodDatesJson(suite::YearPeriod period, const std::optional<std::pair<QDate, QDate>>& dates,
                                       bool given) {
    nlohmann::ordered_json first = nullptr, last = nullptr;
    if (dates) {
        first = ss(dates->first.toString(Qt::ISODate));
        last = ss(dates->second.toString(Qt::ISODate));
    }
    return {{"year", period.year}, {"period", period.period}, {"first", first}, {"last", last}, {"given", given}};
}

// The dates of periods for years that do not follow calendar months: set one
// period's, or list them (a year's periods with the dates they have, or
// every period given dates).
void addPeriodDates(CLI::App& period, Context& ctx) {
    struct Options {
        std::optional<std::int32_t> year, period;
        std::optional<std::string> first, last;
    };
    auto options = std::make_shared<Options>();
    auto* dates = period.add_subcommand(
        "dates", "设置一个期间的起止日期（--year --period --first --last），或列出期间的起止日期");
    auto* year = dates->add_option("--year", options->year, "年度");
    auto* which = dates->add_option("--period", options->period, "期间");
    auto* first = dates->add_option("--first", options->first, "期间的第一天（2003-6-1）");
    auto* last = dates->add_option("--last", options->last, "期间的最后一天");
    which->needs(year, first, last);
    first->needs(which);
    last->needs(which);
    dates->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            suite::ProfileData profile(access.store());
            if (options->period) {
                const suite::YearPeriod target{*options->year, *options->period};
                const QDate firstDay = dateOption(*options->first);
                const QDate lastDay = dateOption(*options->last);
                const std::int32_t count = profile.periodCount();
                if (target.period < 1 || target.period > count)
                    throw Refusal("period", ss(QString("期间 %1年%2期 不存在：每年有 %3 个期间。")
                                                   .arg(target.year)
                                                   .arg(target.period)
                                                   .arg(count)));
                try {
                    profile.setPeriodDates(target, firstDay, lastDay);
                } catch (const core::RuntimeError& refused) {
                    // The profile's own refusals (days the wrong way round,
                    // days another period holds); the store's failures stay
                    // as they are.
                    if (refused.source() != "Velmorran.CMData") throw;
                    throw Refusal("period dates", refused.description());
                }
                printJson({{"ok", true}, {"period", periodDatesJson(target, std::pair{firstDay, lastDay}, true)}});
                return;
            }
            nlohmann::ordered_json periods = nlohmann::ordered_json::array();
            const auto given = profile.explicitPeriodDates();
            if (!options->year) {
                for (const auto& [p, range] : given) periods.push_back(periodDatesJson(p, range, true));
            } else {
                const std::int32_t count = profile.periodCount();
                for (std::int32_t p = 1; p <= count; ++p) {
                    const suite::YearPeriod target{*options->year, p};
                    const bool isGiven = std::any_of(given.begin(), given.end(), [&](const auto& entry) {
                        return entry.first.year == target.year && entry.first.period == p;
                    });
                    std::optional<std::pair<QDate, QDate>> range;
                    try {
                        range = std::pair{profile.firstDay(target), profile.lastDay(target)};
                    } catch (const core::RuntimeError&) {
                        // No dates: a year of other than 12 periods whose dates were never given.
                    }
                    periods.push_back(periodDatesJson(target, range, isGiven));
                }
            }
            printJson({{"ok", true}, {"periods", periods}});
        });
    });
}

void addPeriods(CLI::App& group, Context& ctx) {
    auto* period = group.add_subcommand("period", "现金管理的当前期间");
    period->require_subcommand(1);
    struct Options {
        std::int32_t year = 0, period = 0;
        std::optional<std::int32_t> count, maxYear, maxPeriod;
    };
    auto options = std::make_shared<Options>();
    auto* set = period->add_subcommand("set", "设置当前期间、每年的期间数和最新期间");
    set->add_option("--year", options->year, "当前年度")->required();
    set->add_option("--period", options->period, "当前期间")->required();
    set->add_option("--count", options->count, "每年的期间数（默认：不变，未设置过为 12）");
    auto* maxYear = set->add_option("--max-year", options->maxYear, "套件最新期间的年度");
    auto* maxPeriod = set->add_option("--max-period", options->maxPeriod, "套件最新期间的期间");
    maxYear->needs(maxPeriod);
    maxPeriod->needs(maxYear);
    set->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            suite::ProfileData profile(access.store());
            std::int32_t count = 12;
            if (options->count) count = *options->count;
            else if (profile.value(suite::kCashManagement, suite::kPeriodCountKey)) count = profile.periodCount();
            std::optional<suite::YearPeriod> max;
            if (options->maxYear) max = suite::YearPeriod{*options->maxYear, *options->maxPeriod};
            // A count below one, or a period beyond the year's count.
            refusedAs(count < 1 ? "period count" : "period",
                      count < 1 ? "" : "每年的期间数用 --count 设置。",
                      [&] { profile.setPeriods({options->year, options->period}, count, max); });
            printJson({{"ok", true}});
        });
    });
    addPeriodDates(*period, ctx);
}

void addUsers(CLI::App& group, Context& ctx) {
    auto* user = group.add_subcommand("user", "登录的用户");
    user->require_subcommand(1);
    auto name = std::make_shared<std::string>();
    auto* set = user->add_subcommand("set", "把 NAME 设为登录的用户");
    set->add_option("NAME", *name, "用户名")->required()->transform(trimmedName("用户名不能为空。"));
    set->callback([&ctx, name] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            refusedAs("user", "", [&] { suite::ProfileData(access.store()).setCurrentUser(qs(*name)); });
            printJson({{"ok", true}});
        });
    });
}

// All data of one store into another, empty one (an SQLite file into a new
// shared PostgreSQL database); neither needs to be the --store of the run.
void addCopy(CLI::App& group, Context& ctx) {
    auto* copy = group.add_subcommand("copy", "把一个存储的全部数据复制到一个空的存储，编号不变");
    struct Options { std::string from, to; };
    auto options = std::make_shared<Options>();
    copy->add_option("--from", options->from, "要复制的存储（路径、sqlite:路径或 postgresql://…）")->required();
    copy->add_option("--to", options->to, "要填入的空存储（先创建或升级）")->required();
    copy->callback([&ctx, options] {
        runCommand(ctx, [&] {
            suite::Store from = openingStore(
                [&] { return suite::Store(suite::StoreUrl::parse(qs(options->from)), suite::StoreOpening::ExistingOnly); });
            suite::Store to = openingStore(
                [&] { return suite::Store(suite::StoreUrl::parse(qs(options->to)), suite::StoreOpening::CreateIfMissing); });
            // Refused: the same store twice, or a target that holds data.
            const bool same = from.url().canonical == to.url().canonical;
            nlohmann::ordered_json rows = nlohmann::ordered_json::object();
            refusedAs(same ? "same store" : "store not empty", "", [&] {
                for (const auto& [table, count] : suite::copyStore(from, to)) rows[ss(table)] = count;
            });
            printJson({{"ok", true}, {"rows", rows}});
        });
    });
}

}  // namespace

void addSuiteCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("suite", "内置套件的数据");
    group->require_subcommand(1);
    addInit(*group, ctx);
    addAccounts(*group, ctx);
    addSettlementTypes(*group, ctx);
    addPeriods(*group, ctx);
    addUsers(*group, ctx);
    addCopy(*group, ctx);
}

}  // namespace brevantor::cli
