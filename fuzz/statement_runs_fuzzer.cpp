// libFuzzer target: a statement file read a run of lines at a time against
// the whole-file read. The first byte picks the run size (4 to 67 bytes,
// bits 0-5), the header line (bit 6) and the separator (bit 7: ';' instead
// of ','); the second the declared columns (1 to 8, bits 0-2), the pieces
// a run is read in at once (1 to 4, bits 3-4) and the bytes a piece takes at
// least (1 to 8, bits 5-7). The rest is the file.
//
// The block reader must give exactly the whole read's rows whenever it reads
// the file, and the same ragged rows once the runs' row widths are taken
// together, and must read every file that the whole read takes as UTF-8
// (valid, or with the mark) without a NUL; on anything else it must give up.
#include "core/RuntimeError.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"
#include "statement/StatementText.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace brevantor::statement;
using Rows = std::vector<std::vector<std::optional<std::u16string>>>;
using Ragged = std::vector<std::pair<std::size_t, long long>>;

Ragged raggedOf(const std::vector<RaggedRow>& rows) {
    Ragged ragged;
    for (const RaggedRow& row : rows) ragged.emplace_back(row.row, row.fields);
    return ragged;
}

void require(bool condition) {
    if (!condition) std::abort();
}

Rows rowsOf(const StatementTable& table, Rows rows = {}) {
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < table.columnCount(); ++c) {
            const auto value = table.value(r, c);
            row.push_back(value ? std::optional<std::u16string>(*value) : std::nullopt);
        }
    }
    return rows;
}

const std::string& scratch() {
    static const std::string directory = [] {
        const auto path = std::filesystem::temp_directory_path() / ("brevantor-runs-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return directory;
}

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t runBytes = 4 + (data[0] & 63);
    const bool header = (data[0] & 64) != 0;
    const char separator = (data[0] & 128) ? ';' : ',';
    const int columns = 1 + data[1] % 8;
    const unsigned pieces = 1 + ((data[1] >> 3) & 3);
    const std::size_t leastPieceBytes = 1 + (data[1] >> 5);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::string section = "[s.csv]\nColNameHeader=" + std::string(header ? "True" : "False") + "\nFormat=" +
                          (separator == ';' ? "Delimited(;)" : "CSVDelimited") + "\n";
    for (int c = 1; c <= columns; ++c) section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char\n";
    std::ofstream(scratch() + "Schema.ini", std::ios::binary | std::ios::trunc) << section;
    std::ofstream(scratch() + "s.csv", std::ios::binary | std::ios::trunc) << bytes;

    std::optional<Rows> whole;
    Ragged wholeRagged;
    try {
        const StatementTable table = readStatementFile(scratch(), "s.csv");
        whole = rowsOf(table);
        wholeRagged = raggedOf(table.raggedRows());
    } catch (const brevantor::core::RuntimeError&) {
    }

    std::optional<Rows> runs;
    RowWidths widths;  // of every run together
    if (auto reader = StatementBlockReader::open(scratch(), "s.csv", runBytes)) {
        reader->setPieces(pieces, leastPieceBytes);
        Rows rows;
        StatementTable block;
        for (;;) {
            const auto status = reader->next(block);
            if (status == StatementBlockReader::Status::NeedsWholeFile) break;
            if (status == StatementBlockReader::Status::End) {
                runs = std::move(rows);
                break;
            }
            require(block.rowCount() > 0 && block.columnCount() == columns);
            rows = rowsOf(block, std::move(rows));
            widths.append(block.rowWidths());
        }
    }

    const bool otherEncoding =
        startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF") || startsWith(bytes, "\x84\x31\x95\x33");
    const bool utf8 = startsWith(bytes, "\xEF\xBB\xBF") || isValidUtf8(bytes);
    const bool ordinary = whole && !otherEncoding && utf8 && bytes.find('\0') == std::string_view::npos;
    require(runs.has_value() == ordinary);
    if (runs) {
        require(*runs == *whole);
        require(raggedOf(widths.rowsWiderThan(widths.expectedWidth(columns))) == wholeRagged);
    }
    return 0;
}
