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
