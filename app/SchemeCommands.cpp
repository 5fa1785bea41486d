// The "scheme" command group: the bank-statement server's scheme operations,
// called through Ferrowind.ImportInfo and Ferrowind.ImportUpdate as the
// dialogs call them.
//   scheme list | scheme add NAME | scheme copy SOURCE NEW | scheme delete NAME
//   scheme set NAME FIELD FORMULA   (FIELD 行条件: the scheme's row condition)
//   scheme propose FILE [--name NAME] [--sheet S] (SchemeProposeCommand.cpp)
#include "ArgumentChecks.h"
#include "Cli.h"
#include "Refusal.h"
#include "SchemeProposeCommand.h"
#include "SuiteAccess.h"

#include "core/RuntimeError.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <functional>
#include <memory>

namespace brevantor::cli {
namespace {

// The scheme rows in GetImportSet order, a scheme starting wherever the name
// changes between neighbouring rows.
nlohmann::ordered_json schemesJson(core::RecordSet rows) {
    nlohmann::ordered_json schemes = nlohmann::ordered_json::array();
    QString last;
    // Just neighbouring names are compared, so the rows of a scheme must arrive together: names A,
    // A, B, A would give three entries, A with two rows, B with one and A again with one.
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext()) {
        const QString name = rows.field("FDesignname").asText();
        // The empty test matters when the first row has an empty name: it would equal the initial
        // value of last, no entry would be opened, and back() below would be called on an empty
        // array.
        if (schemes.empty() || name != last) {
            schemes.push_back({{"name", ss(name)}, {"rows", nlohmann::ordered_json::array()}});
            last = name;
        }
        schemes.back()["rows"].push_back({{"FID", rows.field("FID").asInt32()},
                                          {"FColumnName", ss(rows.field("FColumnName").asText())},
                                          {"FFormula", ss(rows.field("FFormula").asText())}});
    }
    return schemes;
}

// Finds the class by its program id in the command's own registry, which the SuiteAccess
// constructor has filled; access must therefore be fully constructed first.
std::shared_ptr<suiteapi::ImportUpdate> importUpdate(SuiteAccess& access) {
    return access.registry.create<suiteapi::ImportUpdate>(suiteapi::progid::kImportUpdate);
}

// What a scheme change is given: the scheme it changes (empty for add), the
// name it creates (copy, add) and the target field it sets (set).
struct SchemeNames {
    std::string changed, created, field;
};

// Whether the store holds a scheme of that name: as the server finds one
// (exactly), or as a new name is refused (in any letter case).
bool holdsScheme(SuiteAccess& access, const std::string& name, Qt::CaseSensitivity sensitivity) {
    core::RecordSet rows =
        access.registry.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo)->GetImportSet(access.props);
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext())
        if (rows.field("FDesignname").asText().compare(qs(name), sensitivity) == 0) return true;
    return false;
}

// Runs change; a refusal of the server is named for a script: a scheme that
// is not there ("scheme", with the command that lists them), a name already
// taken ("scheme exists"), a target field the scheme has not ("field").
void changeScheme(SuiteAccess& access, const SchemeNames& names, const std::function<void()>& change) {
    try {
        change();
    } catch (const core::RuntimeError& refused) {
        if (!names.changed.empty() && !holdsScheme(access, names.changed, Qt::CaseSensitive))
            throw Refusal("scheme", refused.description() + "请运行 brevantor scheme list 查看已有的方案。");
        if (!names.created.empty() && holdsScheme(access, names.created, Qt::CaseInsensitive))
            throw Refusal("scheme exists", refused.description());
        if (!names.field.empty())
            throw Refusal("field", refused.description() + "目标字段是：日期、摘要、结算方式、结算号、借方金额、贷方金额。");
        throw;
    }
}

}  // namespace

void addSchemeCommands(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("scheme", "引入方案");
    group->require_subcommand(1);
    struct Options { std::string name, other, formula; };
    auto options = std::make_shared<Options>();

    group->add_subcommand("list", "列出方案及其各行")->callback([&ctx] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            auto info = access.registry.create<suiteapi::ImportInfo>(suiteapi::progid::kImportInfo);
            printJson({{"ok", true}, {"schemes", schemesJson(info->GetImportSet(access.props))}});
        });
    });

    auto* add = group->add_subcommand("add", "新增一个公式为空的方案");
    add->add_option("NAME", options->name, "方案名")->required()->transform(schemeName());
    add->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            changeScheme(access, {{}, options->name, {}},
                         [&] { importUpdate(access)->InsertImportSet(access.props, qs(options->name)); });
            printJson({{"ok", true}});
        });
    });

    auto* copy = group->add_subcommand("copy", "把一个方案另存为新的名字");
    copy->add_option("SOURCE", options->name, "要复制的方案")->required()->transform(schemeName());
    copy->add_option("NEW", options->other, "副本的方案名")->required()->transform(schemeName());
    copy->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            changeScheme(access, {options->name, options->other, {}}, [&] {
                importUpdate(access)->SaveAsImportSet(access.props, qs(options->name), qs(options->other));
            });
            printJson({{"ok", true}});
        });
    });

    auto* remove = group->add_subcommand("delete", "删除一个方案");
    remove->add_option("NAME", options->name, "方案名")->required()->transform(schemeName());
    remove->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            changeScheme(access, {options->name, {}, {}},
                         [&] { importUpdate(access)->DeleteImportSet(access.props, qs(options->name)); });
            printJson({{"ok", true}});
        });
    });

    auto* set = group->add_subcommand("set", "设置一个目标字段的公式，或方案的行条件");
    set->add_option("NAME", options->name, "方案名")->required()->transform(schemeName());
    set->add_option("FIELD", options->other,
                    "目标字段（日期、摘要、…），或 行条件（为真的行才是对账单数据；空的公式：每一行都是）")
        ->required();
    set->add_option("FORMULA", options->formula, "公式")->required();
    set->callback([&ctx, options] {
        runCommand(ctx, [&] {
            SuiteAccess access(ctx);
            changeScheme(access, {options->name, {}, options->other}, [&] {
                importUpdate(access)->UpdateFormula(access.props, qs(options->name), qs(options->other),
                                                    qs(options->formula));
            });
            printJson({{"ok", true}});
        });
    });

    addSchemeProposeCommand(*group, ctx);
}

}  // namespace brevantor::cli
