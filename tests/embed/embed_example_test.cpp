// The plain C host of examples/embed on the offscreen platform: it attaches
// a demo store, Tessiver shows the import dialog, the test's plugin closes it
// (with "关闭(&C)" or by the title bar) and the host prints the result text.
// And the install rules: installed into a folder of the test's own, the
// header, library and pkg-config file are where a host looks for them, and
// the example compiles against them alone.
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The command with stderr in its output and no input.
brevantor::testing::ShellRun shell(const std::string& command) {
    return brevantor::testing::runShell(command + " 2>&1 </dev/null");
}

class EmbedExample : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brevantor-embed-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = (dir_ / "suite.db").string();
        // The host's settings and component registry stay in the test's folder.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The example as its README shows it, with the dialog closed by close.
    brevantor::testing::ShellRun runExample(const std::string& close, const std::string& itemId) {
        const std::string environment = "QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts QT_PLUGIN_PATH=" +
                                        brevantor::testing::shellQuoted(BREVANTOR_TEST_PLUGINS) +
                                        " QT_QPA_GENERIC_PLUGINS=brevantordialogcloser BREVANTOR_TEST_CLOSE=" + close;
        return shell(environment + " " + brevantor::testing::shellQuoted(BREVANTOR_EMBED) + " " + brevantor::testing::shellQuoted(store_) + " " + itemId + " " +
                     brevantor::testing::shellQuoted(BREVANTOR_LIBRARY));
    }

    fs::path dir_;
    std::string store_;
};

TEST_F(EmbedExample, TheHostShowsTheDialogAndPrintsWhatTessiverReturned) {
    ASSERT_EQ(shell(brevantor::testing::shellQuoted(BREVANTOR_PROGRAM) + " --store " + brevantor::testing::shellQuoted(store_) + " suite init --demo").status,
              0);

    const brevantor::testing::ShellRun closed = runExample("button", "1001");
    EXPECT_EQ(closed.status, 0) << closed.output;
    EXPECT_NE(closed.output.find("properties text: {\"store\":\"sqlite:" + store_), std::string::npos) << closed.output;
    EXPECT_NE(closed.output.find("account: 1002.01 工行城东支行"), std::string::npos) << closed.output;
    EXPECT_NE(closed.output.find("Tessiver returned \"False\""), std::string::npos) << closed.output;
    EXPECT_EQ(closed.output.find("message box"), std::string::npos) << closed.output;

    const brevantor::testing::ShellRun titleBar = runExample("titlebar", "-1");
    EXPECT_EQ(titleBar.status, 0) << titleBar.output;
    EXPECT_NE(titleBar.output.find("account: \n"), std::string::npos) << titleBar.output;
    EXPECT_NE(titleBar.output.find("Tessiver returned \"\""), std::string::npos) << titleBar.output;
}

// A host on a machine without a display is told so at once: no window
// system to wait for.
TEST_F(EmbedExample, WithoutADisplayTessiverFailsWithTheReason) {
    ASSERT_EQ(shell(brevantor::testing::shellQuoted(BREVANTOR_PROGRAM) + " --store " +
                    brevantor::testing::shellQuoted(store_) + " suite init --demo")
                  .status,
              0);
    // timeout only ends a run that would otherwise wait for ever.
    const brevantor::testing::ShellRun run =
        shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 120 " +
              brevantor::testing::shellQuoted(BREVANTOR_EMBED) + " " + brevantor::testing::shellQuoted(store_) +
              " -1 " + brevantor::testing::shellQuoted(BREVANTOR_LIBRARY));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Tessiver failed (-1): 没有可用的图形显示"), std::string::npos) << run.output;
}

TEST_F(EmbedExample, ARefusedStoreEndsTheHostWithTheMessage) {
    // A store URL with a password is refused before anything opens.
    store_ = "postgresql://cash:secret@db.example.com/brevantor";
    const brevantor::testing::ShellRun withPassword = runExample("button", "-1");
    EXPECT_EQ(withPassword.status, 1) << withPassword.output;
    EXPECT_NE(withPassword.output.find("cannot attach the store: "), std::string::npos) << withPassword.output;
    EXPECT_EQ(withPassword.output.find("Tessiver"), std::string::npos) << withPassword.output;
}

TEST(InstallRules, InstallTheLibraryItsHeaderAndAPkgConfigFile) {
    const fs::path prefix = fs::temp_directory_path() / ("brevantor-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const brevantor::testing::ShellRun install = shell(brevantor::testing::shellQuoted(BREVANTOR_CMAKE) + " --install " + brevantor::testing::shellQuoted(BREVANTOR_BUILD_DIR) +
                                   " --prefix " + brevantor::testing::shellQuoted(prefix.string()));
    ASSERT_EQ(install.status, 0) << install.output;

    std::vector<fs::path> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        if (!entry.is_directory()) installed.push_back(fs::relative(entry.path(), prefix));
    std::sort(installed.begin(), installed.end());
    const std::vector<fs::path> expected = {"bin/brevantor",
                                            "include/brevantor.h",
                                            "lib/libbrevantor.so",
                                            "lib/pkgconfig/brevantor.pc",
                                            "share/doc/brevantor/README.md",
                                            "share/doc/brevantor/changelog.gz",
                                            "share/doc/brevantor/copyright"};
    EXPECT_EQ(installed, expected);

    // pkg-config finds the prefix the files went to, and a host compiles
    // against the installed header alone.
    const std::string pkgConfig = "PKG_CONFIG_PATH=" + brevantor::testing::shellQuoted((prefix / "lib/pkgconfig").string()) + " pkg-config";
    const brevantor::testing::ShellRun flags = shell(pkgConfig + " --cflags --libs brevantor");
    ASSERT_EQ(flags.status, 0) << flags.output;
    EXPECT_NE(flags.output.find("-lbrevantor"), std::string::npos) << flags.output;
    for (const auto& [variable, folder] : {std::pair{"includedir", "include"}, std::pair{"libdir", "lib"}}) {
        brevantor::testing::ShellRun value = shell(pkgConfig + " --variable=" + variable + " brevantor");
        ASSERT_EQ(value.status, 0) << value.output;
        while (!value.output.empty() && value.output.back() == '\n') value.output.pop_back();
        EXPECT_TRUE(fs::equivalent(value.output, prefix / folder)) << variable << ": " << value.output;
    }
    const brevantor::testing::ShellRun compiled =
        shell(brevantor::testing::shellQuoted(BREVANTOR_C_COMPILER) + " -std=c99 -Wall -Wextra -Werror -fsyntax-only $(" + pkgConfig +
              " --cflags brevantor) " + brevantor::testing::shellQuoted(BREVANTOR_EMBED_SOURCE));
    EXPECT_EQ(compiled.status, 0) << compiled.output;

    // A host linked by pkg-config's flags alone runs without being told
    // where the library is.
    const fs::path host = prefix / "host.c";
    std::ofstream(host) << "#include <brevantor.h>\n#include <stdio.h>\n"
                           "int main(void) { printf(\"%d\\n\", brevantor_can_unload_now()); return 0; }\n";
    const brevantor::testing::ShellRun linked =
        shell(brevantor::testing::shellQuoted(BREVANTOR_C_COMPILER) + " " BREVANTOR_HOST_FLAGS " -o " +
              brevantor::testing::shellQuoted((prefix / "host").string()) + " " +
              brevantor::testing::shellQuoted(host.string()) + " $(" + pkgConfig + " --cflags --libs brevantor)");
    ASSERT_EQ(linked.status, 0) << linked.output;
    const brevantor::testing::ShellRun hostRun =
        shell("env -u LD_LIBRARY_PATH " + brevantor::testing::shellQuoted((prefix / "host").string()));
    EXPECT_EQ(hostRun.status, 0) << hostRun.output;
    EXPECT_EQ(hostRun.output, "0\n");

    // The installed program runs from its prefix.
    const brevantor::testing::ShellRun version = shell(brevantor::testing::shellQuoted((prefix / "bin/brevantor").string()) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    fs::remove_all(prefix);
}

}  // namespace
