// A directory of a test's own holding one headerless CSV statement "s.csv"
// and its section of "Schema.ini", removed with the object.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace brevantor::testing {

class StatementDirectory {
public:
    explicit StatementDirectory(const std::string& tag) {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("brevantor-" + tag + "-" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    ~StatementDirectory() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    StatementDirectory(const StatementDirectory&) = delete;
    StatementDirectory& operator=(const StatementDirectory&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string directory() const { return root_.string() + "/"; }

    // Writes "s.csv" with bytes and its section with `columns` col lines.
    void prepare(const std::string& bytes, int columns) const {
        std::ofstream(root_ / "s.csv", std::ios::binary) << bytes;
        std::string section = "[s.csv]\nColNameHeader=False\nFormat=CSVDelimited\n";
        for (int c = 1; c <= columns; ++c) section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char\n";
        std::ofstream(root_ / "Schema.ini", std::ios::binary) << section;
    }

private:
    std::filesystem::path root_;
};

}  // namespace brevantor::testing
