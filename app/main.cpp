// The brevantor program: parses the command line with CLI11 and hands each
// subcommand to its command group. Help pages and usage errors are in the
// program's own words (HelpFormatter, UsageText).
#include "Cli.h"
#include "HelpFormatter.h"
#include "UsageText.h"

#include "suite/Store.h"

#include <iostream>
#include <memory>

namespace {

// A subcommand makes its help flag before it takes over the program's option
// defaults, so the flag is put into the group of the other options here.
void groupHelpFlags(CLI::App& command) {
    if (CLI::Option* help = command.get_help_ptr()) help->group("选项");
    for (CLI::App* sub : command.get_subcommands([](CLI::App*) { return true; })) groupHelpFlags(*sub);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brevantor::cli;
    CLI::App app{"brevantor：现金管理套件的银行对账单引入", "brevantor"};
    // Every subcommand added below takes these over from the program.
    app.formatter(std::make_shared<HelpFormatter>());
    app.failure_message(usageMessage);
    app.option_defaults()->group("选项");
    app.group("命令");
    app.set_help_flag("-h,--help", "显示本帮助后退出");
    app.require_subcommand(1);
    // Global options such as --store may also follow the subcommand.
    app.fallthrough();
    Context ctx;
    ctx.program = &app;
    app.add_option("--store", ctx.store, "存储地址：路径、sqlite:路径或 postgresql://…");
    // Runs while the command line is parsed, before a subcommand is required;
    // anything else on the line is wrong usage, not ignored.
    app.add_flag_callback(
        "--version",
        [&app] {
            if (const auto left = app.remaining(true); !left.empty()) throw CLI::ExtrasError(left);
            if (const auto chosen = app.get_subcommands(); !chosen.empty())
                throw CLI::ExcludesError("--version", chosen.front()->get_name());
            printJson({{"ok", true},
                       {"version", BREVANTOR_VERSION},
                       {"storeSchema", brevantor::suite::Store::kSchemaVersion}});
            throw CLI::Success();
        },
        "显示程序的版本和它写的存储结构版本");

    // Command groups.
    addSuiteCommands(app, ctx);
    addSchemeCommands(app, ctx);
    addLinesCommands(app, ctx);
    addFormulaCommands(app, ctx);
    addGuiCommands(app, ctx);
    addFileCommands(app, ctx);
    addImportCommands(app, ctx);
    addPostingCommands(app, ctx);
    groupHelpFlags(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::Success&) {
        return kDone;
    } catch (const CLI::ParseError& e) {
        reportUsage(ctx, usageMessage(&app, e));
        return kUsage;
    } catch (const std::exception& e) {
        // A failure that no command turned into its own message.
        fail(ctx, e);
    }
    return ctx.exitStatus;
}
