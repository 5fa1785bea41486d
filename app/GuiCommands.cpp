// brevantor gui [--account ITEMID]: the program as the suite's host. It logs
// on to the store (which puts the properties text into the shared properties
// of this process), creates Brevantor.ShowForm through the component's class
// factory, calls Tessiver and prints the text it returns. Only this command
// creates a QApplication, so every other command runs without a display.
// Everything is torn down while Qt is alive, in the reverse order of its
// making: the suite (with its stores and their connections) before the
// QApplication, so that nothing of either is left for the exit handlers.
#include "Cli.h"
#include "GuiStart.h"
#include "StoreOpening.h"

#include "component/brevantor.h"
#include "component/ShowForm.h"
#include "suite/EmbeddedSuite.h"
#include "suiteapi/ComponentRegistry.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::cli {
namespace {

// Tessiver through the in-process entry points, as any host would call it.
std::string runTessiver(std::int32_t itemId) {
    const BrevantorClassFactory* factory = nullptr;
    if (brevantor_get_class_object(component::ShowForm::kProgId, &factory) != BREVANTOR_OK || !factory)
        throw std::runtime_error("无法创建 Brevantor.ShowForm");
    factory->lock_server(1);
    BrevantorObject* form = factory->create_instance();
    if (!form) {
        factory->lock_server(0);
        throw std::runtime_error("无法创建 Brevantor.ShowForm");
    }
    std::vector<char> result(4096);
    const int status = factory->tessiver(form, itemId, result.data(), result.size());
    factory->release(form);
    factory->lock_server(0);
    if (status != BREVANTOR_OK) throw std::runtime_error(result.data());
    return result.data();
}

// The embedded suite, logged on to the store and registered in the
// process's registry for the span of the command. On leaving, the
// component's kept host objects and the registry let go of it, so it closes
// its stores now, not in the exit handlers after Qt's SQL globals are gone.
class ProcessSuite {
public:
    explicit ProcessSuite(const QString& storeUrl) : suite_(suite::EmbeddedSuite::create()) {
        suite_->registerWith(suiteapi::processRegistry());
        suite_->logOn(storeUrl);
    }
    ~ProcessSuite() {
        component::ShowForm::releaseComponentHost();
        suiteapi::processRegistry().clear();
    }
    ProcessSuite(const ProcessSuite&) = delete;
    ProcessSuite& operator=(const ProcessSuite&) = delete;

    suite::Store& store() { return suite_->processSession().store; }

private:
    std::shared_ptr<suite::EmbeddedSuite> suite_;
};

}  // namespace

void addGuiCommands(CLI::App& app, Context& ctx) {
    auto* gui = app.add_subcommand("gui", "打开引入对话框（ShowForm.Tessiver）");
    auto account = std::make_shared<std::int32_t>(-1);
    gui->add_option("--account", *account, "预先选中的银行账户的 FItemID（-1：不选）");
    gui->callback([&ctx, account] {
        // A start that cannot work says why before any dialog opens.
        const std::string store = effectiveStore(ctx);
        try {
            if (const auto missing = missingDisplayMessage()) return fail(ctx, *missing, kDisplayCheck);
            if (const auto missing = missingStoreMessage(store)) return fail(ctx, *missing, kStoreCheck);
        } catch (const std::exception& failure) {
            // A --store that names no store at all.
            return fail(ctx, failure.what(), kStoreCheck);
        }
        static int argc = 1;
        static char name[] = "brevantor";
        static char* argv[] = {name, nullptr};
        std::optional<DisplayFailureGuard> displayFailure(std::in_place);
        QApplication application(argc, argv);
        displayFailure.reset();
        QApplication::setApplicationName("brevantor");
        try {
            std::optional<ProcessSuite> suite;
            openingStore([&] { suite.emplace(QString::fromStdString(store)); });
            if (const auto unset = unsetStoreMessage(suite->store(), store))
                return fail(ctx, *unset, "current period");
            std::cout << runTessiver(*account) << std::endl;
        } catch (const std::exception& failure) {
            fail(ctx, failure);
        }
    });
}

}  // namespace brevantor::cli
