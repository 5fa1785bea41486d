// Sinks of the scans that learn a delimited file's columns before its rows
// are read: the widest row, the first row's width, the first row's texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brevantor::statement {

// The largest field count of any row; stops at the first row wider than
// mostColumns. The text is left untouched.
struct ColumnCounter {
    static constexpr bool kEditsText = false;
    explicit ColumnCounter(long long mostColumns) : mostColumns(mostColumns) {}
    long long mostColumns;
    long long fields = 0;
    long long most = 0;
    const char16_t* tooWide = nullptr;  // start of the first row beyond mostColumns
    void field(const char16_t*, const char16_t*) { ++fields; }
    bool endRow(const char16_t* rowStart) {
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
struct FirstRowWidth {
    static constexpr bool kEditsText = false;
    long long fields = 0;
    bool ended = false;  // a row was seen
    void field(const char16_t*, const char16_t*) { ++fields; }
    bool endRow(const char16_t*) {
        ended = true;
        return false;
    }
};

// The first row's texts, and stop. It closes up quoted values in place, so
// the text must not be scanned again afterwards.
struct HeaderReader {
    static constexpr bool kEditsText = true;
    std::vector<std::u16string> texts;
    const char16_t* rowStart = nullptr;
    void field(const char16_t* begin, const char16_t* end) { texts.emplace_back(begin, end); }
    bool endRow(const char16_t* start) {
        rowStart = start;
        return false;
    }
};

}  // namespace brevantor::statement
