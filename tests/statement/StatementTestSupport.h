// Helpers shared by the statement tests: a scratch directory, the table as
// UTF-8 rows for readable comparisons, and test doubles of the host's
// message and settings services.
#pragma once

#include "core/MessageService.h"
#include "core/UserSettings.h"
#include "textforms/Utf.h"
#include "statement/SchemaIni.h"
#include "statement/StatementTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace brevantor::statement::testing {

using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;

inline Rows rowsOf(const StatementTable& table) {
    Rows rows;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        std::vector<Cell> row;
        for (int c = 0; c < table.columnCount(); ++c) {
            const auto value = table.value(r, c);
            row.push_back(value ? Cell(textforms::toUtf8(*value)) : std::nullopt);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/// A field's text as UTF-16, however the table handed it over.
inline std::u16string textOf(const formula::FieldText& field) {
    if (field.form == formula::FieldText::Form::Wide) return std::u16string(field.wide());
    return textforms::toUtf16(field.bytes());
}

inline std::vector<std::string> namesOf(const StatementTable& table) {
    std::vector<std::string> names;
    for (int c = 0; c < table.columnCount(); ++c) names.push_back(textforms::toUtf8(table.columnName(c)));
    return names;
}

/// A fresh directory under the system's temporary directory, removed after
/// the test; path() ends in "/" as the component's directories do.
/// The layout that a section's header and format lines declare, with the
/// reading options: the tests name layouts as "Schema.ini" spells them.
inline StatementLayout layoutFromLines(const std::string& header, const std::string& format,
                                       const ReadingOptions& reading = {}) {
    std::optional<StatementLayout> layout = parseSchemaSection({header, format});
    if (!layout) throw std::invalid_argument("no layout: " + header + " " + format);
    layout->reading = reading;
    return *layout;
}

class ScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() /
                ("brevantor-statement-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    std::string path() const { return root_.string() + "/"; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
};

/// Records every message instead of showing it.
class RecordingMessages : public core::MessageService {
public:
    struct Shown {
        std::string prompt;
        int code;
        std::string title;
    };
    int showMessage(const std::string& prompt, int code, const std::string& title) override {
        shown.push_back({prompt, code, title});
        return core::kButtonOk;
    }
    void reportError(const core::RuntimeError& error) override { reported.push_back(error.description()); }

    std::vector<Shown> shown;
    std::vector<std::string> reported;
};

/// Settings in a map; can be told to fail on store.
class MapSettings : public core::UserSettings {
public:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::string loadUserSetting(const std::string& application, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override {
        const auto it = values.find({application, section, key});
        return it == values.end() ? defaultValue : it->second;
    }
    void storeUserSetting(const std::string& application, const std::string& section, const std::string& key,
                          const std::string& value) override {
        if (failStores) throw std::runtime_error("设置无法保存");
        values[{application, section, key}] = value;
        stores.push_back(key);
    }

    std::map<Key, std::string> values;
    std::vector<std::string> stores;  // keys in the order stored
    bool failStores = false;
};

}  // namespace brevantor::statement::testing
