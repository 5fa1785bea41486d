// The brevantor program: parses the command line with CLI11 and hands each
// subcommand to its command group.
#include "Cli.h"

#include "suite/Store.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace brevantor::cli;
    CLI::App app{"brevantor: bank-statement import of the cash-management suite"};
    app.require_subcommand(1);
    // Global options such as --store may also follow the subcommand.
    app.fallthrough();
    Context ctx;
    app.add_option("--store", ctx.store, "store URL: PATH, sqlite:PATH or postgresql://…");
    // Runs while the command line is parsed, before a subcommand is required.
    app.add_flag_callback(
        "--version",
        [] {
            printJson({{"ok", true},
                       {"version", BREVANTOR_VERSION},
                       {"storeSchema", brevantor::suite::Store::kSchemaVersion}});
            throw CLI::Success();
        },
        "print the program's version and the store schema version it writes");

    // Command groups.
    addSuiteCommands(app, ctx);
    addSchemeCommands(app, ctx);
    addLinesCommands(app, ctx);
    addFormulaCommands(app, ctx);
    addGuiCommands(app, ctx);
    addFileCommands(app, ctx);
    addImportCommands(app, ctx);
    addPostingCommands(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::Success&) {
        return kDone;
    } catch (const CLI::ParseError& e) {
        usageError(ctx, e.what());
        return kUsage;
    } catch (const std::exception& e) {
        // A failure that no command turned into its own message.
        fail(ctx, e.what());
    }
    return ctx.exitStatus;
}
