// "brevantor import" while another program holds the lock of the SQLite
// store: the command waits at most the budget (BREVANTOR_BUSY_TIMEOUT, 30 s
// by default), then refuses with the store's busy message and posts nothing;
// a lock released within the budget is waited out and the lines go in.
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// BEGIN IMMEDIATE on the store, held on a thread of its own until release()
// or until `longest` has passed (which turns a command that waits for ever
// into a failed test rather than a hung one).
class HeldLock {
public:
    HeldLock(const fs::path& store, std::chrono::milliseconds longest) {
        std::unique_lock<std::mutex> held(mutex_);
        thread_ = std::thread([this, store, longest] {
            sqlite3* db = nullptr;
            sqlite3_open(store.c_str(), &db);
            const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            std::unique_lock<std::mutex> lock(mutex_);
            locked_ = locked;
            started_ = true;
            ready_.notify_all();
            ready_.wait_for(lock, longest, [this] { return released_; });
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        ready_.wait(held, [this] { return started_; });
        EXPECT_TRUE(locked_);
    }
    ~HeldLock() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        ready_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false, locked_ = false, released_ = false;
    std::thread thread_;
};

class BusyStoreCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("brevantor-busy-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(run("", {"suite", "init", "--demo"}).first, 0);
        fs::copy_file(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", dir_ / "june.csv");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The exit status and the JSON document the command printed.
    std::pair<int, nlohmann::json> run(const std::string& environment, const std::vector<std::string>& args) {
        std::string command = environment + " " + brevantor::testing::shellQuoted(BREVANTOR_PROGRAM) + " --store " + brevantor::testing::shellQuoted(store().string());
        for (const auto& a : args) command += " " + brevantor::testing::shellQuoted(a);
        const brevantor::testing::ShellRun ran = brevantor::testing::runShell(command + " 2>/dev/null");
        return {ran.status, nlohmann::json::parse(ran.output)};
    }
    std::pair<int, nlohmann::json> import(const std::string& environment) {
        return run(environment, {"import", (dir_ / "june.csv").string(), "--format", "csv", "--scheme", "工行标准",
                                 "--account", "1001", "--year", "2003", "--period", "6"});
    }
    std::size_t postedLines() {
        return run("", {"lines", "list", "--account", "1001", "--year", "2003", "--period", "6"}).second["lines"].size();
    }
    fs::path store() const { return dir_ / "suite.db"; }

    fs::path dir_;
};

TEST_F(BusyStoreCommand, ALockHeldBeyondTheBudgetIsRefusedWithTheBusyMessage) {
    {
        const HeldLock lock(store(), std::chrono::seconds(60));
        const auto [status, output] = import("BREVANTOR_BUSY_TIMEOUT=1");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(output["message"].get<std::string>().rfind("存储一直被其他程序占用，操作没有完成：", 0), 0u) << output;
    }
    EXPECT_EQ(postedLines(), 0u);
}

TEST_F(BusyStoreCommand, AFourSecondLockIsWaitedOutUnderTheDefaultBudget) {
    {
        const HeldLock lock(store(), std::chrono::seconds(4));
        const auto [status, output] = import("env -u BREVANTOR_BUSY_TIMEOUT");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output["posted"], 12);
    }
    EXPECT_EQ(postedLines(), 12u);
}

}  // namespace
