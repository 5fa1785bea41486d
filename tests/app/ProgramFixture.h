// The brevantor program run as a user runs it, against a store of the
// test's own in a temporary directory set up with the demo data: each run's
// exit status and its last JSON line.
#pragma once

#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brevantor::apptest {

namespace fs = std::filesystem;

struct Result {
    int status;
    nlohmann::json output;  // the last JSON line
};

inline std::string quoted(const std::string& s) { return brevantor::testing::shellQuoted(s); }

// A stored time ("2027-01-04T14:10:40Z", or with an offset "+01:00") as a
// clock hours east of UTC shows it, in the messages' form
// ("2027-01-04 22:10:40").
inline std::string clockTime(const std::string& stored, int hours) {
    std::tm parts{};
    std::istringstream in(stored);
    in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
    char sign = 0, colon = 0;
    int offsetHours = 0, offsetMinutes = 0;
    if (in >> sign && (sign == '+' || sign == '-')) in >> offsetHours >> colon >> offsetMinutes;
    const int offset = (sign == '-' ? -1 : sign == '+' ? 1 : 0) * (offsetHours * 3600 + offsetMinutes * 60);
    const std::time_t shifted = timegm(&parts) - offset + hours * 3600;
    std::tm local{};
    gmtime_r(&shifted, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Sets TZ for the runs of a scope (a zone eight hours east of UTC without
// summer time, so that a local time cannot pass for UTC), and restores it.
class ZoneEastOfUtc {
public:
    static constexpr int kHours = 8;
    ZoneEastOfUtc() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "XST-8", 1);
    }
    ~ZoneEastOfUtc() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
    }

private:
    std::optional<std::string> saved_;
};

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("brevantor-import-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(run({"suite", "init", "--demo"}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The store every run uses: an SQLite file of the test's own.
    virtual std::string storeUrl() const { return (dir_ / "suite.db").string(); }

    Result run(const std::vector<std::string>& args) { return finish(start(args)); }

    // A run started and not waited for, so that several run at once.
    FILE* start(const std::vector<std::string>& args) {
        std::string command = quoted(BREVANTOR_PROGRAM) + " --store " + quoted(storeUrl());
        for (const auto& a : args) command += " " + quoted(a);
        command += " 2>/dev/null";
        return popen(command.c_str(), "r");
    }
    Result finish(FILE* pipe) {
        const brevantor::testing::ShellRun ran = brevantor::testing::finishShell(pipe);
        std::string output = ran.output;
        const int status = ran.status;
        while (!output.empty() && output.back() == '\n') output.pop_back();
        const std::size_t last = output.rfind('\n');
        Result r{status, {}};
        if (!output.empty()) r.output = nlohmann::json::parse(last == std::string::npos ? output : output.substr(last + 1));
        return r;
    }

    std::string statement(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::vector<std::string> importArgs(const std::string& path) {
        return {"import", path, "--format", "csv", "--scheme", "工行标准", "--account", "1001", "--year", "2003",
                "--period", "6"};
    }

    std::size_t postedLines() {
        const Result r = run({"lines", "list", "--account", "1001", "--year", "2003", "--period", "6"});
        EXPECT_EQ(r.status, 0);
        return r.output["lines"].size();
    }

    fs::path dir_;
};

}  // namespace brevantor::apptest
