// The "compute" and "import" commands: the import road of the import dialog
// without dialogs, for administrators who import from a script. The same code
// as the dialog computes, checks and posts; the messages the dialog would
// show become the JSON result.
//   compute PATH --scheme NAME [--summary]
//   import PATH --scheme NAME --account ITEMID --year Y --period P
//          [--format F [--header] [--skip-lines N] [--encoding E]] [--sheet NAME] [--dry-run]
//          [--duplicates post|skip] [--ragged allow]
//   (a workbook is converted into the text beside it and prepared as csv
//   with --format, or the first time; with --sheet alone it is converted
//   again and its text keeps its section; without either, a prepared
//   workbook's text is read as it is; --header and --skip-lines with
//   --format csv)
#include "AmountText.h"
#include "ArgumentChecks.h"
#include "Cli.h"
#include "ConvertedText.h"
#include "ImportTargetChecks.h"
#include "Refusal.h"
#include "ReadingChoices.h"
#include "TextTableChoice.h"
#include "StatementOptions.h"
#include "SuiteAccess.h"

#include "core/ConsoleMessageService.h"
#include "core/LocalTime.h"
#include "core/VariantConversions.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "host/Messages.h"
#include "host/Periods.h"
#include "importrun/ImportSession.h"
#include "importrun/PostResults.h"
#include "importrun/ResultGrid.h"
#include "importrun/ResultTotals.h"
#include "importrun/SchemeCondition.h"
#include "importrun/StatementImport.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ClientBase.h"
#include "suiteapi/ProgIds.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace brevantor::cli {

namespace {

// A progress bar on stderr, only when stderr is a terminal and the work is
// large enough to wait for.
class ProgressBar {
public:
    explicit ProgressBar(const char* label) : label_(label), shown_(isatty(STDERR_FILENO) != 0) {}
    ~ProgressBar() { finish(); }
    // Ends the bar's line, so that what follows on the terminal (the JSON
    // result on stdout) starts a line of its own.
    void finish() {
        if (drawn_) std::fprintf(stderr, "\n");
        drawn_ = false;
    }
    void operator()(std::size_t done, std::size_t total) {
        if (!shown_) return;
        // A road that starts again over another measure (the whole file, in
        // rows, after runs of lines, in bytes) gets a bar of its own, on a
        // line of its own.
        if (total != total_) {
            finish();
            last_ = -1;
            total_ = total;
        }
        if (total < 50000) return;
        const int percent = static_cast<int>(done * 100 / total);
        if (percent == last_) return;
        last_ = percent;
        drawn_ = true;
        std::fprintf(stderr, "\r%s [%-40s] %3d%%", label_, std::string(static_cast<std::size_t>(percent * 40 / 100), '#').c_str(), percent);
        std::fflush(stderr);
    }

private:
    const char* label_;
    bool shown_;
    bool drawn_ = false;
    int last_ = -1;
    std::size_t total_ = 0;  // what the road reporting now counts in all
};

// The embedded suite of --store with a host context for the import road;
// messages are kept, not printed (stdout carries the JSON result).
struct ImportHost {
    SuiteAccess access;
    std::ostringstream console;
    core::ConsoleMessageService messages;
    host::HostContext context;

    explicit ImportHost(const Context& ctx)
        : access(ctx), messages(host::errorReportSink(access.registry), &console), context(access.registry, messages) {}
};

core::RecordSet schemeRecords(ImportHost& host) {
    return host.context.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo)->GetImportSet(host.context.GetPropsString());
}

// What a refusal of an unknown scheme says to do next.
constexpr const char* kSchemeListStep = "请运行 brevantor scheme list 查看已有的方案。";

// Whether the scheme rows hold a scheme of that name.
bool hasScheme(core::RecordSet& records, const QString& name) {
    for (records.moveFirst(); !records.atEnd(); records.moveNext())
        if (core::textOf(records.field(QStringLiteral("FDesignname"))) == name) return true;
    return false;
}

// The result grid of the prepared statement file at path under the scheme,
// the scheme rows fetched once for either road (StatementImport::computeFile);
// whether the scheme has a row condition.
bool computeStatement(ImportHost& host, importrun::StatementImport& road, const std::string& path,
                      const std::string& scheme) {
    const auto [directory, fileName] = splitStatementPath(preparedTextOf(path));
    core::RecordSet records = schemeRecords(host);
    auto settings = host.access.registry.userSettings();
    ProgressBar bar("计算");
    try {
        road.computeFile(directory, fileName, settings.get(), records, qs(scheme), std::ref(bar));
    } catch (const core::RuntimeError& failure) {
        if (!hasScheme(records, qs(scheme))) throw Refusal("scheme", failure.description() + kSchemeListStep);
        throw;
    }
    return importrun::hasRowCondition(records, qs(scheme));
}

// The refusal of a file with lines of more fields than its columns: the
// first such line, its field count against the columns, and how many there
// are.
nlohmann::ordered_json raggedJson(const importrun::RaggedLines& ragged) {
    const statement::RaggedRow& first = ragged.rows.front();
    const std::size_t line = first.row + 1;
    const QString message = QString("第 %1 行有 %2 个字段，多于文件的 %3 列，多出的字段不会引入；共有 %4 行如此，"
                                    "没有引入任何数据！加上 --ragged allow 照样引入（多出的字段不读）。")
                                .arg(line)
                                .arg(first.fields)
                                .arg(ragged.columns)
                                .arg(ragged.rows.size());
    return {{"ok", false},          {"line", line},
            {"message", ss(message)}, {"check", "ragged"},
            {"fields", first.fields}, {"columns", ragged.columns},
            {"count", ragged.rows.size()}};
}

// The name a script matches a failed check by.
const char* checkName(importrun::LineRefusal::Check check) {
    using Check = importrun::LineRefusal::Check;
    switch (check) {
    case Check::PeriodDate: return "period date";
    case Check::SettlementType: return "settlement type";
    case Check::AmountMissing: return "amount missing";
    case Check::AmountBoth: return "amounts both";
    case Check::AmountOutOfRange: return "amount out of range";
    }
    return "";
}

// What the command line adds to the dialog's message of a refused line: the
// next step, where there is one.
std::string refusalStep(const importrun::LineRefusal& refusal) {
    using Check = importrun::LineRefusal::Check;
    switch (refusal.check) {
    case Check::PeriodDate:
        if (refusal.value.isEmpty()) return {};  // no date at all: nothing a period could hold
        return "请用 --year 和 --period 选择这一行日期所在的期间。";
    case Check::SettlementType:
        if (refusal.value.isEmpty()) return {};
        return ss(QString("请运行 brevantor suite settlement-type add --id 编号 --name %1 添加这种结算方式。")
                      .arg(refusal.value));
    case Check::AmountMissing:
    case Check::AmountBoth:
    case Check::AmountOutOfRange: return {};
    }
    return {};
}

// A refused line: the dialog's message and the line, then what a script acts
// on: the check that failed, the field (its column caption) and its value.
nlohmann::ordered_json refusalJson(const importrun::PostingOutcome& outcome) {
    const importrun::LineRefusal& refusal = outcome.refusal;
    std::string field;
    if (refusal.field >= 1 && refusal.field <= importrun::kResultColumnCount)
        field = ss(importrun::resultCaption(refusal.field));
    return {{"ok", false},
            {"line", refusal.line},
            {"message", ss(outcome.message) + refusalStep(refusal)},
            {"check", checkName(refusal.check)},
            {"field", field},
            {"value", ss(refusal.value)}};
}

// Lines already posted: the refusal names at most this many of them.
constexpr std::size_t kDuplicatesShown = 10;

nlohmann::ordered_json duplicatesJson(const importrun::PostingOutcome& outcome) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < outcome.duplicates.size() && i < kDuplicatesShown; ++i) {
        const suiteapi::PostedMatch& match = outcome.duplicates[i];
        lines.push_back({{"line", match.place + 1}, {"posting", match.posting}, {"postedAt", ss(match.postedAt)}});
    }
    // The times in the message in local time, then the two ways on.
    std::vector<suiteapi::PostedMatch> shown = outcome.duplicates;
    shown.front().postedAt = core::localTimeText(shown.front().postedAt);
    const std::string message = ss(importrun::duplicatedMessage(shown)) +
                                "加上 --duplicates skip 只引入新的行，或加上 --duplicates post 也引入这些行。";
    return {{"ok", false},
            {"line", outcome.duplicates.front().place + 1},
            {"message", message},
            {"check", "duplicate"},
            {"count", outcome.duplicates.size()},
            {"duplicates", lines}};
}

void addCompute(CLI::App& app, Context& ctx) {
    struct Options {
        std::string path, scheme;
        bool summary = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("compute", "按方案计算对账单文件（已写出 Schema.ini）的结果行");
    cmd->add_option("PATH", options->path, "对账单文件")->required();
    cmd->add_option("--scheme", options->scheme, "引入方案")->required()->transform(schemeName());
    cmd->add_flag("--summary", options->summary, "只输出行数和金额合计");
    cmd->callback([&ctx, options] {
        runCommand(ctx, [&] {
            ImportHost host(ctx);
            grid::GridModel grid;
            importrun::StatementImport road(host.context, grid);
            const bool conditioned = computeStatement(host, road, options->path, options->scheme);
            const importrun::RaggedLines& ragged = road.raggedLines();
            // The rows a row condition left out, by the reader's numbers;
            // a scheme without one has none to name.
            const std::string leftOut =
                conditioned ? ",\"leftOut\":" + nlohmann::ordered_json(road.leftOutRows()).dump() : std::string();
            if (options->summary) {
                const importrun::ResultTotals totals = importrun::totalResultLines(grid);
                nlohmann::ordered_json answer{{"ok", true},
                                              {"lines", totals.rows},
                                              {"debit", amountText(totals.debit)},
                                              {"credit", amountText(totals.credit)},
                                              {"ragged", ragged.rows.size()}};
                if (conditioned) answer["leftOut"] = road.leftOutRows();
                printJson(answer);
                return;
            }
            // One line at a time: a million lines need no document in memory.
            std::cout << "{\"ok\":true,\"lines\":[";
            for (int row = 1; row <= grid.maxRows(); ++row) {
                nlohmann::ordered_json line = nlohmann::ordered_json::array();
                for (int col = 1; col <= importrun::kResultColumnCount; ++col) line.push_back(ss(grid.cellText(col, row)));
                if (row > 1) std::cout << ',';
                std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            }
            std::cout << "],\"ragged\":" << ragged.rows.size() << leftOut << "}\n";
        });
    });
}

void addImport(CLI::App& app, Context& ctx) {
    struct Options {
        std::string path, scheme, format;
        std::int32_t account = 0, year = 0, period = 0;
        bool header = false, dryRun = false;
        std::string duplicates, ragged;  // empty: refuse such lines
        ReadingChoiceTexts reading;
        std::string sheet;
    };
    auto options = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("import", "写出 Schema.ini、读取、计算、检查并引入对账单文件");
    cmd->add_option("PATH", options->path, "对账单文件")->required();
    cmd->add_option("--scheme", options->scheme, "引入方案")->required()->transform(schemeName());
    cmd->add_option("--account", options->account, "银行账户的 FItemID")->required();
    cmd->add_option("--year", options->year, "期间的年度")->required();
    cmd->add_option("--period", options->period, "期间")->required();
    auto* format = cmd->add_option("--format", options->format, "先写出 Schema.ini：csv、tab、fixed 或 delimited:C")
                       ->check(statementFormat());
    cmd->add_flag("--header", options->header, "与 --format 一起：第一行是列名")->needs(format);
    const auto [skipLines, encoding] = addReadingOptions(*cmd, options->reading);
    skipLines->needs(format);
    encoding->needs(format);
    addSheetOption(*cmd, options->sheet);
    cmd->add_flag("--dry-run", options->dryRun,
                  "做真正引入时的每项检查（包括套件自己的），在一个回滚的事务中进行，什么也不保存");
    cmd->add_option("--duplicates", options->duplicates,
                    "账户中已有的行：post（也引入它们）或 skip（只引入新的行）；不给出时有这样的行就拒绝引入")
        ->check(oneOf({"post", "skip"}));
    cmd->add_option("--ragged", options->ragged,
                    "字段多于文件列数的行：allow（引入它们，最后一列之后的字段不读）；不给出时有这样的行就拒绝引入")
        ->check(oneOf({"allow"}));
    cmd->callback([&ctx, options] {
        runCommand(ctx, [&] {
            std::string path = options->path;
            // A converted file is converted again when --format or --sheet
            // asks for it, or the first time; its text is prepared again
            // only with --format, so the section the user made stays.
            if (isConversionRequest(path, options->sheet) &&
                (!options->format.empty() || !options->sheet.empty() || !hasPreparedText(path))) {
                const auto reading = readingOptionsOf(ctx, options->reading);
                if (!reading) return;
                const auto text = convertToTextOf(ctx, path, options->sheet, options->format, *reading);
                if (!text) return;
                if ((!options->format.empty() || !isPreparedStatement(*text)) &&
                    !prepareStatement(ctx, *text, "csv", options->header, *reading))
                    return;
                path = *text;
            } else if (isConversionRequest(path, options->sheet)) {
                path = preparedTextOf(path);
            } else if (!options->format.empty()) {
                const auto reading = readingOptionsOf(ctx, options->reading);
                if (!reading || !prepareStatement(ctx, options->path, options->format, options->header, *reading))
                    return;
            }
            ImportHost host(ctx);
            grid::GridModel grid;
            importrun::StatementImport road(host.context, grid);
            computeStatement(host, road, path, options->scheme);
            const importrun::RaggedLines& ragged = road.raggedLines();
            if (!ragged.rows.empty() && options->ragged != "allow") {
                printJson(raggedJson(ragged));
                ctx.exitStatus = kFailed;
                return;
            }
            // A file without data lines is no posting: the server would
            // record a posting of no lines.
            if (grid.maxRows() == 0) {
                printJson({{"ok", false}, {"message", importrun::kNoDataLinesWarning}, {"check", "empty"}});
                ctx.exitStatus = kFailed;
                return;
            }

            checkImportTarget(host.access.store(), options->account, options->year, options->period);
            importrun::PostingTarget target;
            target.accountItemId = options->account;
            target.year = options->year;
            target.period = options->period;
            target.periodLabel = host::PeriodLabel(options->year, options->period);
            target.userName = host.context.GetSystemData()->CurrentUserName();
            target.checkOnly = options->dryRun;
            target.duplicates = options->duplicates == "post"   ? importrun::DuplicateLines::Post
                                : options->duplicates == "skip" ? importrun::DuplicateLines::Skip
                                                                : importrun::DuplicateLines::Refuse;
            target.findPostedAgain = target.duplicates == importrun::DuplicateLines::Post;
            ProgressBar bar("检查");
            const importrun::PostingOutcome outcome = road.post(target, std::ref(bar));
            bar.finish();
            using Status = importrun::PostingOutcome::Status;
            switch (outcome.status) {
            case Status::Posted: {
                std::string message = ss(outcome.message);
                if (target.findPostedAgain && !outcome.duplicates.empty())
                    message += ss(QString("其中 %1 行以前已经引入过。").arg(outcome.duplicates.size()));
                nlohmann::ordered_json answer{{"ok", true}, {"posted", outcome.count}, {"message", message}};
                if (options->duplicates == "skip") answer["skipped"] = outcome.skipped;
                if (target.findPostedAgain) answer["postedAgain"] = outcome.duplicates.size();
                printJson(answer);
                break;
            }
            case Status::Checked: {
                nlohmann::ordered_json answer{{"ok", true}, {"checked", outcome.count}};
                if (options->duplicates == "skip") answer["skipped"] = outcome.skipped;
                if (target.findPostedAgain) answer["postedAgain"] = outcome.duplicates.size();
                printJson(answer);
                break;
            }
            case Status::Duplicated:
                printJson(duplicatesJson(outcome));
                ctx.exitStatus = kFailed;
                break;
            case Status::Refused:
                printJson(refusalJson(outcome));
                ctx.exitStatus = kFailed;
                break;
            case Status::Failed:
                fail(ctx, ss(outcome.message), kSuiteFailureCheck);
                break;
            }
        });
    });
}

}  // namespace

void addImportCommands(CLI::App& app, Context& ctx) {
    addCompute(app, ctx);
    addImport(app, ctx);
}

}  // namespace brevantor::cli
