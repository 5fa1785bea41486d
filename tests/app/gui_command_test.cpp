// "brevantor gui" run as a host runs it: the import dialog on the offscreen
// platform, closed by a plugin of the tests by "关闭(&C)" or by its close box,
// and the process's exit status and output read afterwards. A start that
// cannot work (no store, no display) says so and ends with exit 1 before any
// dialog opens.
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;          // the exit status; -1 when ended by a signal
    std::string output;  // stdout
};

class GuiCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("brevantor-gui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string store() const { return (dir_ / "suite.db").string(); }

    // Runs brevantor with args under the environment settings env (each
    // "NAME=value" or "-u NAME"); a hang ends after two minutes.
    Outcome run(const std::string& env, const std::string& args) {
        const std::string command = "cd " + brevantor::testing::shellQuoted(dir_.string()) + " && env " + env + " XDG_CONFIG_HOME=" +
                                    brevantor::testing::shellQuoted(dir_.string()) + " XDG_DATA_HOME=" + brevantor::testing::shellQuoted(dir_.string()) +
                                    " timeout 120 " + brevantor::testing::shellQuoted(BREVANTOR_PROGRAM) + " --store " + brevantor::testing::shellQuoted(store()) +
                                    " " + args + " 2>/dev/null";
        const brevantor::testing::ShellRun ran = brevantor::testing::runShell(command);
        // timeout passes a signal on as 128 + its number.
        return {ran.status >= 128 ? -1 : ran.status, ran.output};
    }

    Outcome closeDialog(const char* how) {
        return run(std::string("QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=") + brevantor::testing::shellQuoted(BREVANTOR_TEST_PLUGINS) +
                       " QT_QPA_GENERIC_PLUGINS=brevantordialogcloser:" + how,
                   "gui --account 1001");
    }

    fs::path dir_;
};

// Closing the dialog ends the program cleanly whichever way it is closed.
TEST_F(GuiCommand, ExitsCleanlyAfterClosingTheDialog) {
    ASSERT_EQ(run("", "suite init --demo").status, 0);
    struct Case {
        const char* how;
        const char* printed;
    } cases[] = {{"button", "False\n"}, {"titlebar", "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const Outcome closed = closeDialog(c.how);
        EXPECT_EQ(closed.status, 0);
        EXPECT_EQ(closed.output, c.printed);
    }
}

// Starts that cannot work end with exit 1 and one message that says why and
// what to run, before any dialog opens.
TEST_F(GuiCommand, RefusesAStartThatCannotWork) {
    struct Case {
        const char* name;
        const char* setup;  // suite command run first, "" for none
        const char* env;
        const char* says;
        bool namesStore;
        const char* check;
    } cases[] = {
        {"no store", "", "QT_QPA_PLATFORM=offscreen", "suite init", true, "store"},
        {"no current period", "suite init", "QT_QPA_PLATFORM=offscreen", "suite period set", true, "current period"},
        {"no display", "suite init --demo", "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY", "没有可用的图形显示",
         false, "display"},
        {"display unreachable", "suite init --demo", "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:1999",
         "DISPLAY=:1999", false, "display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (*c.setup) {
            ASSERT_EQ(run("", c.setup).status, 0);
        }
        const Outcome refused = run(c.env, "gui");
        EXPECT_EQ(refused.status, 1);
        const auto document = nlohmann::json::parse(refused.output, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << refused.output;
        EXPECT_EQ(document["ok"], false);
        EXPECT_EQ(document["check"], c.check);
        const std::string message = document["message"];
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        if (c.namesStore) {
            EXPECT_NE(message.find(store()), std::string::npos) << message;
        }
    }
    // The missing store was not created by the attempt.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    run("QT_QPA_PLATFORM=offscreen", "gui");
    EXPECT_FALSE(fs::exists(store()));
}

}  // namespace
