// The Debian package: CPack builds it from this build's install rules into a
// folder of the test's own; it holds the program, the component library, its
// header and pkg-config file and the documents under /usr/share/doc/brevantor,
// declares the libraries they link as dependencies, and lintian finds no
// error in it.
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::testing::runShell;
using brevantor::testing::shellQuoted;
using brevantor::testing::ShellRun;

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("brevantor-package-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        build_ = runShell(shellQuoted(BREVANTOR_CPACK) + " -G DEB --config " +
                          shellQuoted(std::string(BREVANTOR_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                          shellQuoted(dir_.string()) + " 2>&1 </dev/null");
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        ASSERT_EQ(build_.status, 0) << build_.output;
        ASSERT_TRUE(fs::exists(package())) << build_.output;
    }

    static fs::path package() { return dir_ / BREVANTOR_PACKAGE_FILE; }

    static fs::path dir_;
    static ShellRun build_;
};

fs::path DebianPackage::dir_;
ShellRun DebianPackage::build_;

TEST_F(DebianPackage, HoldsTheProgramTheLibraryItsHeaderAndTheDocuments) {
    // dpkg-deb lists "perms owner size date time ./path"; files only.
    const ShellRun contents = runShell("dpkg-deb -c " + shellQuoted(package().string()) + " 2>&1");
    ASSERT_EQ(contents.status, 0) << contents.output;
    std::vector<std::string> files;
    std::istringstream lines(contents.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == 'd') continue;
        files.push_back(line.substr(line.rfind(" ./") + 3));
    }
    std::sort(files.begin(), files.end());
    const std::vector<std::string> expected = {
        "usr/bin/brevantor",
        "usr/include/brevantor.h",
        "usr/lib/libbrevantor.so",
        "usr/lib/pkgconfig/brevantor.pc",
        "usr/share/doc/brevantor/README.md",
        "usr/share/doc/brevantor/changelog.gz",
        "usr/share/doc/brevantor/copyright",
    };
    EXPECT_EQ(files, expected) << contents.output;

    // The libraries the program and the library link, found from the
    // binaries, and the SQL driver Qt loads by name.
    const ShellRun depends = runShell("dpkg-deb -f " + shellQuoted(package().string()) + " Depends 2>&1");
    ASSERT_EQ(depends.status, 0) << depends.output;
    for (const char* library :
         {"libqt6widgets6", "libqt6sql6 ", "libqt6sql6-sqlite", "libsqlite3-0", "libzip4", "libfreexl1", "libc6"})
        EXPECT_NE(depends.output.find(library), std::string::npos) << library << " in " << depends.output;
}

TEST_F(DebianPackage, LintianReportsNoError) {
    const ShellRun lintian = runShell("lintian " + shellQuoted(package().string()) + " 2>/dev/null");
    // Lintian's exit status is 0 without errors; each error is a line "E: …".
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
}

}  // namespace
