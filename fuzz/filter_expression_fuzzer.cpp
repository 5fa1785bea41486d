// libFuzzer target: RecordTable's filter and sort expressions. The input
// (UTF-8) is a filter expression, a line feed and a sort expression; both are
// parsed and, when they parse, set on a token table of varied rows (nulls,
// the extreme whole numbers, texts with quotes and blanks).
//
// Beyond "no crash": a malformed expression or an unknown field throws
// RecordTableError and nothing else; the count agrees with the rows the cursor
// walks; a sort by one whole-number field is in order; and a filter on the
// whole-number fields gives the same rows whether the table takes them from
// its index or scans (a disjunct that never holds forces the scan).
#include "formula/FilterExpression.h"
#include "formula/RecordTable.h"
#include "formula/TokenTable.h"
#include "textforms/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevantor::formula;

void require(bool condition) {
    if (!condition) std::abort();
}

RecordTable makeRows() {
    RecordTable table = makeTokenTable();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t categories[] = {2, 1001, 1003, 2001, 3002, kMin, kMax, 0, -1, 3003};
    const std::u16string_view texts[] = {u"mid", u"12", u"it's", u"+", u"(", u"", u" a ", u"值", u"1.5", u")"};
    for (std::int32_t i = 0; i < 10; ++i) {
        if (i == 5) {
            table.appendRow({{kSeqField, i + 1}});  // nulls but the sequence
            continue;
        }
        table.appendRow({{kSeqField, i + 1},
                         {kCategoryField, categories[i]},
                         {kValueField, std::u16string(texts[i])},
                         {kLevelField, i % 3}});
    }
    return table;
}

std::vector<std::int32_t> visibleSequence(RecordTable& table) {
    std::vector<std::int32_t> seqs;
    for (table.moveFirst(); !table.eof(); table.moveNext()) seqs.push_back(table.readInt(kSeqColumn));
    return seqs;
}

bool setsFilter(RecordTable& table, std::u16string_view filter) {
    try {
        table.setFilter(filter);
        return true;
    } catch (const RecordTableError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string input = brevantor::textforms::toUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t split = input.find(u'\n');
    const std::u16string filter = input.substr(0, split);
    const std::u16string sort = split == std::u16string::npos ? std::u16string() : input.substr(split + 1);

    bool filterParses = false;
    FilterExpression parsed;
    try {
        parsed = FilterExpression::parse(filter);
        filterParses = true;
    } catch (const RecordTableError&) {
    }
    try {
        (void)parseSortExpression(sort);
    } catch (const RecordTableError&) {
    }

    RecordTable table = makeRows();
    const bool filtered = setsFilter(table, filter);
    require(!filtered || filterParses);
    const std::vector<std::int32_t> rows = visibleSequence(table);
    require(static_cast<int>(rows.size()) == table.count());

    // Index against scan, for filters whose every field is a whole-number field.
    bool wholeNumberFields = filterParses && !parsed.matchesAll();
    for (const auto& conjunct : parsed.conjuncts)
        for (const auto& condition : conjunct)
            wholeNumberFields = wholeNumberFields && condition.field != kValueField;
    if (filtered && wholeNumberFields) {
        RecordTable scanned = makeRows();
        require(setsFilter(scanned, filter + u" or [序号]=0.5"));
        require(visibleSequence(scanned) == rows);
    }

    try {
        table.setSort(sort);
    } catch (const RecordTableError&) {
        return 0;
    }
    const std::vector<std::int32_t> sorted = visibleSequence(table);
    require(sorted.size() == rows.size());
    const std::vector<SortKey> keys = parseSortExpression(sort);
    if (keys.size() == 1 && keys[0].field != kValueField) {
        const int field = table.fieldIndex(keys[0].field);
        std::vector<std::int64_t> values;
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            const Cell& cell = table.read(field);
            values.push_back(std::holds_alternative<std::int32_t>(cell) ? std::get<std::int32_t>(cell)
                                                                        : std::numeric_limits<std::int64_t>::min());
        }
        for (std::size_t i = 1; i < values.size(); ++i)
            require(keys[0].descending ? values[i - 1] >= values[i] : values[i - 1] <= values[i]);
    }
    return 0;
}
