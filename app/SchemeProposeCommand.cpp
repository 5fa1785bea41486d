// scheme propose FILE [--name NAME] [--sheet S]
//   Reads FILE (a workbook: the text converted beside it) and prints what the
//   proposal makes of it:
//   {"ok":true,"file":F,"options":{"format":…,"header":B,"skipLines":N,
//    "encoding":…,"sheet":null|S},"formulas":{"日期":…,…},"condition":C,
//    "columns":[{"column":"F3","header":H|null,"role":R},…],
//    "unsure":[{"field":…,"reason":…},…],"leftOut":[rows]}
//   A workbook without --sheet has each sheet proposed and the one whose
//   proposal holds most formulas taken ("sheet" names it).
//   With --name the file is prepared as "file prepare" would with those
//   options, and the scheme is saved under NAME with the proposed formulas
//   (refused, before anything is written, when a scheme of that name exists).
#include "SchemeProposeCommand.h"

#include "ArgumentChecks.h"
#include "Cli.h"
#include "Refusal.h"
#include "StatementOptions.h"
#include "SuiteAccess.h"
#include "TextTableChoice.h"

#include "conversion/TextTableKinds.h"
#include "core/RowCondition.h"
#include "core/RuntimeError.h"
#include "proposal/SchemeProposal.h"
#include "statement/ReaderError.h"
#include "statement/SchemaFile.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"
#include "textforms/Utf.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>

namespace brevantor::cli {

namespace {

struct ProposeOptions {
    std::string path, name, sheet;
};

std::string u8(std::u16string_view text) { return textforms::toUtf8(text); }

nlohmann::ordered_json proposalJson(const proposal::SchemeProposal& p, const std::string& file,
                                    const std::string& sheet) {
    using nlohmann::ordered_json;
    ordered_json options = {{"format", proposal::formatText(p.options)},
                            {"header", p.options.header},
                            {"skipLines", p.options.skipLines},
                            {"encoding", proposal::encodingText(p.options.characterSet)},
                            {"sheet", sheet.empty() ? ordered_json(nullptr) : ordered_json(sheet)}};
    ordered_json formulas = ordered_json::object();
    for (int f = 0; f < proposal::kFieldCount; ++f)
        formulas[u8(proposal::fieldNameOf(f))] = u8(p.formulas[static_cast<std::size_t>(f)]);
    ordered_json columns = ordered_json::array();
    for (const auto& c : p.columns)
        columns.push_back({{"column", "F" + std::to_string(c.column)},
                           {"header", p.options.header ? ordered_json(u8(c.header)) : ordered_json(nullptr)},
                           {"role", u8(c.role)}});
    ordered_json unsure = ordered_json::array();
    for (const auto& u : p.unsure) unsure.push_back({{"field", u8(u.field)}, {"reason", u8(u.reason)}});
    return {{"ok", true},          {"file", file},       {"options", options}, {"formulas", formulas},
            {"condition", u8(p.condition)}, {"columns", columns}, {"unsure", unsure}, {"leftOut", p.leftOut}};
}

// The stored name of a scheme the server would take for NAME (letter case
// ignored, as it refuses a new one), so that the refusal comes before the
// file is prepared.
std::optional<QString> existingScheme(SuiteAccess& access, const std::string& name) {
    auto info = access.registry.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo);
    core::RecordSet rows = info->GetImportSet(access.props);
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext()) {
        const QString stored = rows.field("FDesignname").asText();
        if (stored.compare(qs(name), Qt::CaseInsensitive) == 0) return stored;
    }
    return std::nullopt;
}

// A text file proposed: its path and its proposal, or nothing after reporting.
struct ProposedText {
    std::string file;
    proposal::SchemeProposal proposal;
};

std::optional<ProposedText> proposeText(Context& ctx, const std::string& file) {
    const auto bytes = statement::readWholeFile(file);
    if (!bytes) {
        // Named as the reader names them when another command opens the file.
        std::error_code error;
        const auto kind = std::filesystem::is_directory(file, error) ? statement::ReaderErrorKind::NotATextFile
                                                                     : statement::ReaderErrorKind::CannotOpen;
        fail(ctx, "无法打开文件!", std::string(statement::readerErrorName(kind)));
        return std::nullopt;
    }
    try {
        return ProposedText{file, proposal::proposeScheme(*bytes, splitStatementPath(file).second)};
    } catch (const core::RuntimeError& e) {
        // The reader's refusals, with their line, kind and offset.
        fail(ctx, e);
        return std::nullopt;
    }
}

// A workbook without --sheet: each of its sheets proposed in turn (a cover
// sheet may come first), the one whose proposal holds most formulas taken,
// the first of equals; its text is the one left beside the workbook.
std::optional<ProposedText> proposeWorkbook(Context& ctx, const std::string& path, std::string& sheet) {
    const auto [directory, fileName] = splitStatementPath(path);
    const conversion::TextTableKind* kind = conversion::TextTableKinds::standard().kindOfFile(directory, fileName);
    std::vector<std::string> tables;
    try {
        if (kind) tables = kind->tables(path);
    } catch (const conversion::ConversionError& refusal) {
        fail(ctx, refusal.description(), "workbook");
        return std::nullopt;
    }
    if (tables.size() < 2) {
        const auto text = convertToTextOf(ctx, path, "", "csv", {});
        if (!text) return std::nullopt;
        if (!tables.empty()) sheet = tables.front();
        return proposeText(ctx, *text);
    }
    std::optional<ProposedText> best;
    std::size_t bestTable = 0;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const auto text = convertToTextOf(ctx, path, tables[t], "csv", {});
        if (!text) return std::nullopt;
        auto proposed = proposeText(ctx, *text);
        if (!proposed) return std::nullopt;
        if (!best || proposal::filledFormulas(proposed->proposal) > proposal::filledFormulas(best->proposal)) {
            best = std::move(proposed);
            bestTable = t;
        }
    }
    if (bestTable + 1 != tables.size() && !convertToTextOf(ctx, path, tables[bestTable], "csv", {}))
        return std::nullopt;
    sheet = tables[bestTable];
    return best;
}

void propose(Context& ctx, const ProposeOptions& options) {
    std::string sheet = options.sheet;
    std::optional<ProposedText> proposed;
    if (!isConversionRequest(options.path, options.sheet)) {
        proposed = proposeText(ctx, options.path);
    } else if (!options.sheet.empty()) {
        const auto text = convertToTextOf(ctx, options.path, options.sheet, "csv", {});
        if (text) proposed = proposeText(ctx, *text);
    } else {
        proposed = proposeWorkbook(ctx, options.path, sheet);
    }
    if (!proposed) return;
    const std::string& file = proposed->file;
    const proposal::SchemeProposal& p = proposed->proposal;
    if (options.name.empty()) return printJson(proposalJson(p, file, sheet));

    runCommand(ctx, [&] {
        SuiteAccess access(ctx);
        if (const auto stored = existingScheme(access, options.name))
            throw Refusal("scheme exists", "引入方案“" + ss(*stored) + "”已经存在！");
        statement::ReadingOptions reading;
        reading.skipLines = p.options.skipLines;
        reading.characterSet = p.options.characterSet;
        if (!prepareStatement(ctx, file, proposal::formatText(p.options), p.options.header, reading)) return;
        auto update = access.registry.create<suiteapi::ImportUpdate>(suiteapi::progid::kImportUpdate);
        update->InsertImportSet(access.props, qs(options.name));
        for (int f = 0; f < proposal::kFieldCount; ++f) {
            const std::u16string& formula = p.formulas[static_cast<std::size_t>(f)];
            if (formula.empty()) continue;
            update->UpdateFormula(access.props, qs(options.name), qs(u8(proposal::fieldNameOf(f))),
                                  qs(u8(formula)));
        }
        // The rows that are no statement lines stay out of the scheme's
        // computation, as they stayed out of the proposal's check.
        if (!p.condition.empty())
            update->UpdateFormula(access.props, qs(options.name), qs(u8(core::kRowConditionCaption)),
                                  qs(u8(p.condition)));
        printJson(proposalJson(p, file, sheet));
    });
}

}  // namespace

void addSchemeProposeCommand(CLI::App& group, Context& ctx) {
    auto options = std::make_shared<ProposeOptions>();
    auto* cmd = group.add_subcommand("propose", "按对账单文件生成方案");
    cmd->add_option("FILE", options->path, "对账单文件")->required();
    cmd->add_option("--name", options->name, "以此名保存方案，并按生成的打开方式准备文件")->transform(schemeName());
    addSheetOption(*cmd, options->sheet);
    cmd->callback([&ctx, options] { propose(ctx, *options); });
}

}  // namespace brevantor::cli
