// libFuzzer target: the reader under the reading options. The first byte
// picks them: bits 0-2 the lines to skip (0-7), bits 3-5 the character set
// (automatic, UTF-8, GB18030, UTF-16 LE, UTF-16 BE; the rest automatic),
// bit 6 the header line. The rest is a comma-separated file's bytes.
//
// Beyond "no crash": a read either gives a table or throws the reader's
// run-time error; under a chosen UTF-8 a file read with n lines skipped
// gives the table of the same bytes with their first n lines cut off
// (a line break is one byte in UTF-8), and the first preparation pass
// learns the columns the read then uses.
#include "core/RuntimeError.h"
#include "statement/StatementReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace brevantor::statement;

void require(bool condition) {
    if (!condition) std::abort();
}

std::optional<StatementTable> readOrRefuse(std::string_view bytes, const StatementLayout& layout) {
    try {
        return readStatementBytes(bytes, layout, "fuzz.csv");
    } catch (const brevantor::core::RuntimeError&) {
        return std::nullopt;
    }
}

// bytes without their first n physical lines (CR LF, LF and CR each end one).
std::string_view withoutLines(std::string_view bytes, int n) {
    std::size_t at = 0;
    for (int line = 0; line < n && at < bytes.size(); ++line) {
        while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
        if (at < bytes.size()) {
            if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            ++at;
        }
    }
    return bytes.substr(at);
}

bool sameTables(const StatementTable& a, const StatementTable& b) {
    if (a.columnCount() != b.columnCount() || a.rowCount() != b.rowCount()) return false;
    for (int c = 0; c < a.columnCount(); ++c)
        if (a.columnName(c) != b.columnName(c)) return false;
    for (std::size_t r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.value(r, c) != b.value(r, c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty()) return 0;
    const auto choice = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    StatementLayout layout;
    layout.header = (choice & 0x40) != 0;
    layout.reading.skipLines = choice & 7;
    const int set = (choice >> 3) & 7;
    layout.reading.characterSet = set <= 4 ? static_cast<CharacterSet>(set) : CharacterSet::Automatic;

    std::optional<std::vector<std::u16string>> discovered;
    try {
        discovered = discoverStatementColumns(bytes, layout, "fuzz.csv");
    } catch (const brevantor::core::RuntimeError&) {}
    const std::optional<StatementTable> table = readOrRefuse(bytes, layout);
    if (!table) return 0;
    require(discovered && discovered->size() == static_cast<std::size_t>(table->columnCount()));

    // A mark is the file's only at its very start: cut bytes that begin
    // with one would lose a character the whole file keeps.
    const std::string_view rest = withoutLines(bytes, layout.reading.skipLines);
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (layout.reading.characterSet == CharacterSet::Utf8 && bytes.substr(0, 3) != kMark &&
        rest.substr(0, 3) != kMark) {
        StatementLayout cut = layout;
        cut.reading.skipLines = 0;
        const std::optional<StatementTable> same = readOrRefuse(rest, cut);
        require(same && sameTables(*table, *same));
    }
    return 0;
}
