// libFuzzer target: the statement reader on any bytes. The first byte picks
// the layout: bits 0-1 the field layout (CSV, tab, fixed length, delimited),
// bit 2 the header line, bits 3-7 a number n of declared columns (col lines,
// 0 for none; for a fixed-length file every second one gets a width). For
// the delimited layout the second byte is its separator. The rest is the
// file's bytes.
//
// Beyond "no crash": a read either gives a table or throws the reader's
// run-time error; the table has at most kMostColumns columns, exactly the
// declared ones when there are col lines, the same columns that the first
// preparation pass discovers, and every cell can be read. Read in pieces as
// small as a byte, through windows as small (their sizes taken from the
// input's size), the file gives what it gives read in turn: the same table
// (every value, the names, the ragged rows) or the same message, and the
// same columns discovered. A file of valid UTF-8, whose table keeps its
// bytes, gives what the same text gives as UTF-16 LE, read decoded, and so
// do formulas evaluated over the two tables (the one widening the values it
// reads, the other reading them as they are).
#include "core/RuntimeError.h"
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "formula/FormulaValue.h"
#include "statement/StatementReader.h"
#include "statement/StatementText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace brevantor::statement;

void require(bool condition) {
    if (!condition) std::abort();
}

// A read's table in comparable form, or its message.
struct Outcome {
    std::string error;
    std::vector<std::u16string> names;
    std::vector<std::optional<std::u16string>> values;
    std::vector<std::pair<std::size_t, long long>> ragged;
    std::size_t rows = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const StatementTable& table) {
    Outcome o;
    o.rows = table.rowCount();
    for (int c = 0; c < table.columnCount(); ++c) o.names.push_back(table.columnName(c));
    for (std::size_t r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const auto value = table.value(r, c);
            o.values.push_back(value ? std::optional<std::u16string>(*value) : std::nullopt);
        }
    for (const RaggedRow& row : table.raggedRows()) o.ragged.emplace_back(row.row, row.fields);
    return o;
}

Outcome outcomeOf(std::vector<std::u16string> names) {
    Outcome o;
    o.names = std::move(names);
    return o;
}

template <class Read>
Outcome tryRead(const Read& read) {
    try {
        return outcomeOf(read());
    } catch (const brevantor::core::RuntimeError& e) {
        Outcome o;
        o.error = e.description();
        return o;
    }
}

StatementLayout layoutOf(std::string_view& bytes) {
    StatementLayout layout;
    if (bytes.empty()) return layout;
    const auto choice = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    layout.fields = static_cast<FieldLayout>(choice & 3);
    layout.header = (choice & 4) != 0;
    switch (layout.fields) {
        case FieldLayout::CsvDelimited: layout.separator = u','; break;
        case FieldLayout::TabDelimited: layout.separator = u'\t'; break;
        case FieldLayout::FixedLength: break;
        case FieldLayout::Delimited:
            if (!bytes.empty()) {
                layout.separator = static_cast<char16_t>(static_cast<unsigned char>(bytes.front()));
                bytes.remove_prefix(1);
            }
            break;
    }
    const int declared = choice >> 3;
    for (int i = 0; i < declared; ++i) {
        DeclaredColumn column;
        column.name = u"C" + std::u16string(1, static_cast<char16_t>(u'A' + i));
        if (layout.fields == FieldLayout::FixedLength && i % 2 == 0) column.width = 1 + i;
        layout.columns.push_back(column);
    }
    return layout;
}

// A few formulas that take the values apart, over every row of a table:
// each result's kind, text form and (for a failure) message.
std::vector<std::u16string> evaluated(const StatementTable& table) {
    static const char16_t* const kFormulas[] = {u"trim(F0)", u"mid(F0,2,3) & len(F1)", u"left(F1,1) & right(F0,2)",
                                                u"Instr(1,F0,F1)", u"F0 > F1"};
    std::vector<brevantor::formula::CompiledFormula> compiled;
    for (const char16_t* f : kFormulas)
        compiled.push_back(brevantor::formula::CompiledFormula::compile(f, table.columnCount()));
    std::vector<const brevantor::formula::CompiledFormula*> formulas;
    for (const auto& f : compiled) formulas.push_back(&f);
    std::vector<brevantor::formula::CompiledColumn> out(compiled.size());
    brevantor::formula::evaluateColumns(formulas, table, 0, table.rowCount(), out, 2);
    std::vector<std::u16string> results;
    for (const auto& column : out)
        for (const auto& cell : column.cells)
            results.push_back(std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(cell.kind))) +
                              brevantor::formula::valueText(brevantor::formula::toFormulaValue(cell)) + u"|" +
                              std::u16string(cell.text));
    return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const StatementLayout layout = layoutOf(bytes);

    // In pieces and in turn.
    const PieceSplit inTurn{1, 1};
    const PieceSplit pieces{2 + static_cast<unsigned>(bytes.size() % 13), 1 + bytes.size() % 3, 1 + bytes.size() % 17};
    require(tryRead([&] { return readStatementBytes(bytes, layout, "fuzz.txt", pieces); }) ==
            tryRead([&] { return readStatementBytes(bytes, layout, "fuzz.txt", inTurn); }));
    require(tryRead([&] { return discoverStatementColumns(bytes, layout, "fuzz.txt", pieces); }) ==
            tryRead([&] { return discoverStatementColumns(bytes, layout, "fuzz.txt", inTurn); }));

    const DecodedText decoded = decodeStatementBytes(bytes);
    require(decoded.text.size() <= bytes.size());
    if (isValidUtf8(bytes)) {
        std::string utf16 = "\xFF\xFE";
        for (const char16_t unit : decoded.text.view()) {
            utf16 += static_cast<char>(unit & 0xFF);
            utf16 += static_cast<char>(unit >> 8);
        }
        require(tryRead([&] { return readStatementBytes(utf16, layout, "fuzz.txt", inTurn); }) ==
                tryRead([&] { return readStatementBytes(bytes, layout, "fuzz.txt", inTurn); }));
        try {
            const StatementTable kept = readStatementBytes(bytes, layout, "fuzz.txt", inTurn);
            const StatementTable wide = readStatementBytes(utf16, layout, "fuzz.txt", inTurn);
            require(evaluated(kept) == evaluated(wide));
        } catch (const brevantor::core::RuntimeError&) {
        }
    }

    std::optional<std::vector<std::u16string>> discovered;
    try {
        discovered = discoverStatementColumns(bytes, layout, "fuzz.txt");
    } catch (const brevantor::core::RuntimeError&) {
    }

    try {
        const StatementTable table = readStatementBytes(bytes, layout, "fuzz.txt");
        require(table.columnCount() <= kMostColumns);
        if (!layout.columns.empty()) require(table.columnCount() == static_cast<int>(layout.columns.size()));
        // The first preparation pass learns the columns the read then uses.
        require(discovered.has_value());
        require(discovered->size() == static_cast<std::size_t>(table.columnCount()));
        for (int c = 0; c < table.columnCount(); ++c) require((*discovered)[c] == table.columnName(c));
        std::size_t units = 0;
        for (std::size_t r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                if (const auto value = table.value(r, c)) units += value->size();
        require(units <= decoded.text.size());
    } catch (const brevantor::core::RuntimeError&) {
    }
    return 0;
}
