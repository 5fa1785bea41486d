// The "file" command group: what the open options dialog and the load step do
// with a statement file, without dialogs.
//   file prepare PATH --format csv|tab|fixed|delimited:C [--header]
//                [--skip-lines N] [--encoding E] [--sheet NAME]
//       PrepareStatementSchema, both passes: {"ok":true,"columns":N}, or the
//       message the dialog would show, exit 1; a workbook is converted into
//       the text beside it first, which is prepared as csv:
//       {"ok":true,"columns":N,"file":TEXT}
//   file read PATH
//       reads PATH (a workbook: the text beside it) under its section of
//       the "Schema.ini" beside it: {"ok":true,"columns":N,"rows":[["…",null,…],…]}
// Rows are written one at a time, so a million-line file needs no document
// of its own in memory.
#include "ArgumentChecks.h"
#include "Cli.h"
#include "ConvertedText.h"
#include "ReadingChoices.h"
#include "TextTableChoice.h"
#include "StatementOptions.h"

#include "statement/StatementReader.h"
#include "statement/StatementSchema.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace brevantor::cli {

namespace {

void addPrepare(CLI::App& group, Context& ctx) {
    struct Options {
        std::string path, format;
        bool header = false;
        ReadingChoiceTexts reading;
        std::string sheet;
    };
    auto options = std::make_shared<Options>();
    auto* prepare = group.add_subcommand("prepare", "写出文件在 Schema.ini 中的一节（两遍）");
    prepare->add_option("PATH", options->path, "对账单文件")->required();
    prepare->add_option("--format", options->format, "csv、tab、fixed 或 delimited:C（C 为分隔符）")
        ->required()
        ->check(statementFormat());
    prepare->add_flag("--header", options->header, "第一行是列名");
    addReadingOptions(*prepare, options->reading);
    addSheetOption(*prepare, options->sheet);
    prepare->callback([&ctx, options] {
        const auto reading = readingOptionsOf(ctx, options->reading);
        if (!reading) return;
        if (isConversionRequest(options->path, options->sheet)) {
            const auto text = convertToTextOf(ctx, options->path, options->sheet, options->format, *reading);
            if (!text) return;
            const auto columns = prepareStatement(ctx, *text, "csv", options->header, *reading);
            if (columns) printJson({{"ok", true}, {"columns", *columns}, {"file", *text}});
            return;
        }
        const auto columns = prepareStatement(ctx, options->path, options->format, options->header, *reading);
        if (!columns) return;
        printJson({{"ok", true}, {"columns", *columns}});
    });
}

void addRead(CLI::App& group, Context& ctx) {
    auto path = std::make_shared<std::string>();
    auto* read = group.add_subcommand("read", "按文件在 Schema.ini 中的一节读取文件");
    read->add_option("PATH", *path, "对账单文件")->required();
    read->callback([&ctx, path] {
        std::optional<statement::StatementTable> table;
        try {
            const auto [directory, fileName] = splitStatementPath(preparedTextOf(*path));
            table.emplace(statement::readStatementFile(directory, fileName));
        } catch (const std::exception& failure) {
            return fail(ctx, failure);
        }
        // The same document printJson would give, written row by row.
        std::ostream& out = std::cout;
        out << R"({"ok":true,"columns":)" << table->columnCount() << R"(,"rows":[)";
        std::string text;
        for (std::size_t r = 0; r < table->rowCount(); ++r) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int c = 0; c < table->columnCount(); ++c) {
                text.clear();
                row.push_back(table->appendUtf8(r, c, text) ? nlohmann::ordered_json(text)
                                                            : nlohmann::ordered_json(nullptr));
            }
            if (r) out << ',';
            out << row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        out << "]}\n";
        out.flush();
    });
}

}  // namespace

void addFileCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("file", "对账单文件：写出 Schema.ini、读取");
    group->require_subcommand(1);
    addPrepare(*group, ctx);
    addRead(*group, ctx);
}

}  // namespace brevantor::cli
