// Sinks of the scans that learn a delimited file's columns before its rows
// are read: the widest row, the first row's width, the first row's texts.
// Each runs over text of Unit, UTF-16 (char16_t) or UTF-8 bytes (char).
#pragma once

#include "statement/StatementText.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace brevantor::statement {

// The largest field count of any row; stops at the first row wider than
// mostColumns. The text is left untouched.
template <class Unit>
struct ColumnCounter {
    static constexpr bool kEditsText = false;
    explicit ColumnCounter(long long limit) : mostColumns(limit) {}
    long long mostColumns;
    long long fields = 0;
    long long most = 0;
    const Unit* tooWide = nullptr;  // start of the first row beyond mostColumns
    void field(const Unit*, const Unit*) { ++fields; }
    bool endRow(const Unit* rowStart) {
        if (fields > most) most = fields;
        fields = 0;
        if (most > mostColumns) {
            tooWide = rowStart;
            return false;
        }
        return true;
    }
};

// The first row's field count, and stop; the text is left untouched.
template <class Unit>
struct FirstRowWidth {
    static constexpr bool kEditsText = false;
    long long fields = 0;
    bool ended = false;  // a row was seen
    void field(const Unit*, const Unit*) { ++fields; }
    bool endRow(const Unit*) {
        ended = true;
        return false;
    }
};

// The first row's texts, and stop. It closes up quoted values in place, so
// the text must not be scanned again afterwards.
template <class Unit>
struct HeaderReader {
    static constexpr bool kEditsText = true;
    std::vector<std::u16string> texts;
    const Unit* rowStart = nullptr;
    void field(const Unit* begin, const Unit* end) { texts.push_back(unitsText(begin, end)); }
    bool endRow(const Unit* start) {
        rowStart = start;
        return false;
    }
};

}  // namespace brevantor::statement
