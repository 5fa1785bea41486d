// Reading an ordinary statement file in pieces; see StatementPieces.h.
//
// The columns come first where they are not declared: without a header line
// the widest row, the largest of the pieces' widest rows; with one the
// header's width, which the first piece holds (else the read in turn takes
// over). Then each piece is split into rows by a builder of its own, only
// the first looking for the header, and the pieces' rows join in order.
// With declared columns a piece is split on the thread that decoded it.
#include "statement/StatementPieces.h"

#include "core/LargeArray.h"
#include "core/ThreadPool.h"
#include "statement/ColumnNames.h"
#include "statement/DelimitedScanner.h"
#include "statement/FirstPassSinks.h"
#include "statement/RegularFile.h"
#include "statement/SchemaFile.h"
#include "statement/StatementReader.h"
#include "statement/TableBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <cerrno>
#include <limits>
#include <memory>
#include <unistd.h>

namespace brevantor::statement {

namespace {

bool ordinaryLayout(const StatementLayout& layout) {
    return layout.delimited() && layout.separator != u'\n' && layout.separator != u'\r' &&
           layout.columns.size() <= static_cast<std::size_t>(kMostColumns) && layout.reading == ReadingOptions{};
}

DelimitedDialect dialectOf(const StatementLayout& layout) { return {layout.separator, true}; }

// Decodes the pieces; without declared columns and without a header line,
// each is also counted for its widest row, into *widest.
bool decodePieces(TextPieces& pieces, const StatementLayout& layout, std::size_t* widest) {
    if (!widest) return pieces.decode([](std::size_t) { return true; });
    std::vector<long long> most(pieces.count(), 0);
    const bool decoded = pieces.decode([&](std::size_t i) {
        ColumnCounter counter(kMostColumns);
        if (!scanDelimited(pieces.piece(i), pieces.units(i), dialectOf(layout), counter).ok) return false;
        most[i] = counter.most;
        return !counter.tooWide;
    });
    if (!decoded) return false;
    *widest = static_cast<std::size_t>(*std::max_element(most.begin(), most.end()));
    return true;
}

// The header's width, from the first piece; std::nullopt when the first
// piece does not hold it whole or it is too wide.
std::optional<int> headerWidth(TextPieces& pieces, const StatementLayout& layout) {
    FirstRowWidth width;
    if (!scanDelimited(pieces.piece(0), pieces.units(0), dialectOf(layout), width).ok || !width.ended ||
        width.fields > kMostColumns)
        return std::nullopt;
    return static_cast<int>(width.fields);
}

struct Rows {
    std::vector<TableBuilder::Piece> pieces;
    std::vector<std::u16string> headerTexts;
};

// Splits piece i into rows; false when its scan ends inside quotes or, when
// it is the first and the file has a header line, it holds no row.
bool splitPiece(TextPieces& pieces, std::size_t i, int columns, const StatementLayout& layout, Rows& rows) {
    const bool header = layout.header && i == 0;
    TableBuilder builder(pieces.text(), pieces.begin(i), pieces.units(i), columns, header, kMostColumns,
                         CellExtents(static_cast<std::size_t>(columns)));
    if (!scanDelimited(pieces.piece(i), pieces.units(i), dialectOf(layout), builder).ok) return false;
    if (header) {
        if (builder.headerTexts().empty()) return false;
        rows.headerTexts = builder.headerTexts();
    }
    rows.pieces[i] = builder.finishPiece();
    return true;
}

// Reads [offset, offset + size) of fd into out; false on a read error or
// when the file ends before.
bool readRange(int fd, char* out, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The file's bytes, read whole, in stretches at once on the thread pool: one
// thread copying a large file out of the system's cache, and touching the
// fresh memory it goes to, takes as long as decoding and splitting it on all
// of them. std::nullopt when the file cannot be opened or read, is too
// large, or changed its size meanwhile (the read in turn then reads it).
std::optional<core::LargeArray<char>> readWholeFile(const std::string& path) {
    constexpr std::size_t kLeastStretch = std::size_t(1) << 20;
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, &size);
    if (!file) return std::nullopt;
    std::optional<core::LargeArray<char>> bytes;
    if (size < std::numeric_limits<std::uint32_t>::max()) {
        const int fd = ::fileno(file);
        bytes.emplace(static_cast<std::size_t>(size) + 1);
        const auto length = static_cast<std::size_t>(size);
        const std::size_t stretches =
            std::clamp<std::size_t>(length / kLeastStretch, 1, core::ThreadPool::shared().threadCount());
        std::unique_ptr<bool[]> read(new bool[stretches]());
        core::ThreadPool::shared().run(stretches, [&](std::size_t i) {
            const std::size_t begin = length / stretches * i;
            const std::size_t end = i + 1 == stretches ? length : length / stretches * (i + 1);
            read[i] = readRange(fd, bytes->data() + begin, end - begin, begin);
        });
        char beyond;
        const bool whole = std::all_of(read.get(), read.get() + stretches, [](bool r) { return r; }) &&
                           ::pread(fd, &beyond, 1, static_cast<off_t>(size)) == 0;
        if (whole) bytes->setSize(length);
        else bytes.reset();
    }
    std::fclose(file);
    return bytes;
}

template <class Read>
auto readFileWith(const std::string& directory, const std::string& fileName, const Read& read)
    -> decltype(read(std::string_view(), StatementLayout())) {
    try {
        const StatementLayout layout = readStatementLayout(directory, fileName);
        if (!ordinaryLayout(layout)) return std::nullopt;
        const std::optional<core::LargeArray<char>> bytes = readWholeFile(directory + fileName);
        if (!bytes) return std::nullopt;
        return read(bytes->view(), layout);
    } catch (const std::exception&) {
        return std::nullopt;  // the read in turn meets it again and reports it
    }
}

}  // namespace

std::optional<StatementTable> readTableInPieces(std::string_view bytes, const StatementLayout& layout,
                                                PieceSplit split) {
    if (!ordinaryLayout(layout) || bytes.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    TextPieces pieces;
    if (!pieces.cut(bytes, split)) return std::nullopt;
    Rows rows;
    rows.pieces.resize(pieces.count());
    int columns = static_cast<int>(layout.columns.size());
    if (!layout.columns.empty()) {
        if (!pieces.decode([&](std::size_t i) { return splitPiece(pieces, i, columns, layout, rows); }))
            return std::nullopt;
    } else {
        std::size_t widest = 0;
        if (!decodePieces(pieces, layout, layout.header ? nullptr : &widest)) return std::nullopt;
        if (layout.header) {
            const std::optional<int> width = headerWidth(pieces, layout);
            if (!width) return std::nullopt;
            columns = *width;
        } else {
            columns = static_cast<int>(widest);
        }
        if (!pieces.runEach([&](std::size_t i) { return splitPiece(pieces, i, columns, layout, rows); }))
            return std::nullopt;
    }
    std::vector<std::u16string> names;
    if (!layout.columns.empty())
        names = declaredNames(layout);
    else if (layout.header)
        names = headerNames(rows.headerTexts);
    else
        names = defaultNames(static_cast<std::size_t>(columns));
    return TableBuilder::joinPieces(std::move(names), pieces.takeText(), rows.pieces);
}

std::optional<std::vector<std::u16string>> discoverColumnsInPieces(std::string_view bytes,
                                                                   const StatementLayout& layout, PieceSplit split) {
    if (!ordinaryLayout(layout) || bytes.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    TextPieces pieces;
    if (!pieces.cut(bytes, split)) return std::nullopt;
    if (!layout.columns.empty() || layout.header) {
        // The header's texts, read from the first piece as it is decoded.
        HeaderReader header;
        const bool read = pieces.decode([&](std::size_t i) {
            if (i != 0 || !layout.columns.empty()) return true;
            return scanDelimited(pieces.piece(0), pieces.units(0), dialectOf(layout), header).ok &&
                   header.rowStart && header.texts.size() <= static_cast<std::size_t>(kMostColumns);
        });
        if (!read) return std::nullopt;
        return layout.columns.empty() ? headerNames(header.texts) : declaredNames(layout);
    }
    std::size_t widest = 0;
    if (!decodePieces(pieces, layout, &widest)) return std::nullopt;
    return defaultNames(widest);
}

std::optional<StatementTable> readFileInPieces(const std::string& directory, const std::string& fileName,
                                               PieceSplit split) {
    return readFileWith(directory, fileName, [&](std::string_view bytes, const StatementLayout& layout) {
        return readTableInPieces(bytes, layout, split);
    });
}

std::optional<std::vector<std::u16string>> discoverFileColumnsInPieces(const std::string& directory,
                                                                       const std::string& fileName,
                                                                       PieceSplit split) {
    return readFileWith(directory, fileName, [&](std::string_view bytes, const StatementLayout& layout) {
        return discoverColumnsInPieces(bytes, layout, split);
    });
}

}  // namespace brevantor::statement
