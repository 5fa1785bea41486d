// The "formula" command group: evaluate a formula on one row (given as JSON,
// or several requests as JSON lines on stdin) and list a formula's tokens.
//   formula eval [--row JSON | --file PATH [--row-number N]] FORMULA
//   formula eval --batch
//   formula tokens --columns N FORMULA
// A failing formula is a result ({"ok":false,"message":M}, exit 0); wrong
// usage (a row that is not an array of texts and nulls) exits 2.
#include "ArgumentChecks.h"
#include "Cli.h"
#include "ConvertedText.h"

#include "formula/FormulaEvaluator.h"
#include "textforms/Utf.h"
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"
#include "StatementOptions.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace brevantor::cli {

namespace {

using formula::FormulaEvaluator;
using formula::FormulaResult;
using formula::VectorRow;

// One instance serves both subcommands: "eval" and "tokens" write into the same fields, and the
// callback that runs reads only the ones it needs.
struct FormulaOptions {
    std::string rowJson;
    std::string file;
    int rowNumber = 1;
    bool batch = false;
    // Optional, so that a missing FORMULA differs from an empty one: runEval refuses the first and
    // hands the second to the evaluator.
    std::optional<std::string> text;
    int columns = 0;
};

// A JSON array of texts and nulls as a row; std::nullopt when it is not one.
std::optional<VectorRow> rowFromJson(const nlohmann::ordered_json& array) {
    // The whole row is refused if one item is neither text nor null: ["a",null] gives two fields,
    // ["a",1] gives std::nullopt, and [] gives a row without fields.
    if (!array.is_array()) return std::nullopt;
    std::vector<std::optional<std::u16string>> fields;
    for (const auto& item : array) {
        // A null stays an absent field and does not become the empty text.
        if (item.is_null()) fields.emplace_back(std::nullopt);
        else if (item.is_string()) fields.emplace_back(textforms::toUtf16(item.get<std::string>()));
        else return std::nullopt;
    }
    return VectorRow(std::move(fields));
}

// The single, file and batch evaluations all answer through this function. It leaves the exit
// status alone, so a formula that fails still ends with exit 0.
nlohmann::ordered_json resultJson(const FormulaResult& result) {
    if (result.failed()) return {{"ok", false}, {"message", textforms::toUtf8(result.message)}};
    return {{"ok", true},
            {"kind", std::string(formula::typeName(result.value.kind()))},
            {"text", textforms::toUtf8(formula::valueText(result.value))}};
}

// Answers each request before reading the next one. printJson flushes every line, so a caller can
// write one request, wait for its result and then write another.
void runBatch(Context& ctx) {
    FormulaEvaluator evaluator;
    std::string line;
    int lineNumber = 0;
    bool bad = false;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A bad request still gets its own output line, so that results stay
        // in step with the requests; the run then ends as wrong usage.
        const auto request = nlohmann::ordered_json::parse(line, nullptr, false);
        // Stays empty for every kind of bad request. The order of the tests matters: the constant
        // document may be indexed with a key only once contains() has found it. A request without
        // "row" is evaluated on an empty row, while "row":null is refused, because null is not an
        // array.
        std::optional<VectorRow> row;
        if (!request.is_discarded() && request.is_object() && request.contains("formula") &&
            request["formula"].is_string())
            row = request.contains("row") ? rowFromJson(request["row"]) : std::optional<VectorRow>(VectorRow());
        if (!row) {
            const std::string message = "第 " + std::to_string(lineNumber) +
                                        " 行无效：应为 {\"formula\":公式,\"row\":[文本和 null]}。请运行 brevantor "
                                        "formula eval --help 查看用法。";
            printJson({{"ok", false}, {"message", message}, {"check", kUsageCheck}});
            std::cerr << "brevantor: " << message << '\n';
            bad = true;
            continue;
        }
        // A formula that fails here does not set bad; only a malformed request changes the exit
        // status.
        printJson(resultJson(evaluator.EvaluateFormula(textforms::toUtf16(request["formula"].get<std::string>()), *row)));
    }
    if (bad) ctx.exitStatus = kUsage;
}

// Evaluates on row --row-number of a prepared statement file, read under its
// section of the "Schema.ini" beside it.
void evalOnFileRow(Context& ctx, const FormulaOptions& options) {
    // Covers finding the prepared text as well as reading it, so a file that was never prepared
    // and one that cannot be read both end in fail, which picks the check by the exception's type.
    try {
        const auto [directory, fileName] = splitStatementPath(preparedTextOf(options.file));
        const statement::StatementTable table = statement::readStatementFile(directory, fileName);
        // Rows count from 1 for the user and from 0 in the table: with three rows, 3 becomes index
        // 2 and is read, while 4 becomes index 3 and is refused. A 0 would wrap to the largest
        // size_t and be refused too.
        const std::size_t index = static_cast<std::size_t>(options.rowNumber - 1);
        if (index >= table.rowCount()) {
            fail(ctx, "文件中没有第 " + std::to_string(options.rowNumber) + " 行数据！", "row number");
            return;
        }
        const statement::StatementRow row(table, index);
        FormulaEvaluator evaluator;
        printJson(resultJson(evaluator.EvaluateFormula(textforms::toUtf16(*options.text), row)));
    } catch (const std::exception& failure) {
        fail(ctx, failure);
    }
}

void runEval(Context& ctx, const FormulaOptions& options) {
    if (options.batch) {
        // --row-number needs no test of its own, since the parser accepts it only together with
        // --file.
        if (options.text || !options.rowJson.empty() || !options.file.empty()) {
            usageError(ctx, "选项 --batch 从标准输入读取公式和行，不能再给出 FORMULA、--row 或 --file。");
            return;
        }
        runBatch(ctx);
        return;
    }
    // Checked here and not by the parser, because --batch runs without a FORMULA.
    if (!options.text) {
        usageError(ctx, "缺少参数 FORMULA。");
        return;
    }
    if (!options.file.empty()) {
        if (!options.rowJson.empty()) {
            usageError(ctx, "选项 --row 与 --file 只能给出一个。");
            return;
        }
        evalOnFileRow(ctx, options);
        return;
    }
    // Without --row the formula is evaluated on this empty row.
    VectorRow row;
    if (!options.rowJson.empty()) {
        // With exceptions turned off, text that is not JSON comes back as a discarded value, which
        // takes the same usage error as JSON of the wrong shape.
        const auto parsed = nlohmann::ordered_json::parse(options.rowJson, nullptr, false);
        auto fromJson = parsed.is_discarded() ? std::nullopt : rowFromJson(parsed);
        if (!fromJson) {
            usageError(ctx, "选项 --row：值“" + options.rowJson + "”无效，应为由文本和 null 组成的 JSON 数组。");
            return;
        }
        row = std::move(*fromJson);
    }
    FormulaEvaluator evaluator;
    printJson(resultJson(evaluator.EvaluateFormula(textforms::toUtf16(*options.text), row)));
}

void runTokens(Context& ctx, const FormulaOptions& options) {
    // Zero columns are allowed, so positiveWhole, which starts at 1, would not fit this option.
    if (options.columns < 0) {
        usageError(ctx, "选项 --columns：值“" + std::to_string(options.columns) + "”无效，列数不能为负。");
        return;
    }
    FormulaEvaluator evaluator;
    const auto result = evaluator.tokenize(textforms::toUtf16(options.text.value_or("")), options.columns);
    // As with eval, a formula that cannot be split into tokens is a result, and the exit status
    // stays unchanged.
    if (!result.ok) {
        printJson({{"ok", false}, {"message", textforms::toUtf8(result.message)}});
        return;
    }
    nlohmann::ordered_json tokens = nlohmann::ordered_json::array();
    for (const auto& t : result.tokens)
        tokens.push_back({{"seq", t.seq}, {"category", t.category}, {"value", textforms::toUtf8(t.value)}, {"level", t.level}});
    printJson({{"ok", true}, {"tokens", tokens}});
}

}  // namespace

void addFormulaCommands(CLI::App& app, Context& ctx) {
    // The callbacks run after this function has returned. Their copies of the pointer keep alive
    // the object that the parser fills through references to its fields.
    auto options = std::make_shared<FormulaOptions>();
    CLI::App* group = app.add_subcommand("formula", "公式的分词与求值");
    group->require_subcommand(1);

    CLI::App* eval = group->add_subcommand("eval", "在一行上对公式求值");
    eval->add_option("--row", options->rowJson, "行：由文本和 null 组成的 JSON 数组");
    auto* file = eval->add_option("--file", options->file, "取行的对账单文件（已写出 Schema.ini）");
    eval->add_option("--row-number", options->rowNumber, "--file 的第几行，从 1 起")
        ->check(positiveWhole())
        ->needs(file);
    eval->add_flag("--batch", options->batch, "对标准输入中的每个 JSON 行 {\"formula\":F,\"row\":[…]} 求值");
    eval->add_option("FORMULA", options->text, "公式");
    eval->footer(
        "公式求值失败是一个结果，不是命令的失败：输出 {\"ok\":false,\"message\":M}，\n"
        "M 为公式的消息，退出码 0。退出码 1 表示文件不能读取，2 表示用法错误。");
    eval->callback([&ctx, options] { runEval(ctx, *options); });

    CLI::App* tokens = group->add_subcommand("tokens", "列出公式的记号");
    tokens->add_option("--columns", options->columns, "行的列数")->required();
    // Required here, unlike in eval, so runTokens does not report a missing formula itself.
    tokens->add_option("FORMULA", options->text, "公式")->required();
    tokens->callback([&ctx, options] { runTokens(ctx, *options); });
}

}  // namespace brevantor::cli
