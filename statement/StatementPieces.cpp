// Reading an ordinary statement file in pieces; see StatementPieces.h.
//
// The columns come first where they are not declared: without a header line
// the widest row, the largest of the pieces' widest rows, scanned a window
// at a time without keeping the text; with one the header's width, which the
// first piece must hold (else the read in turn takes over), read once every
// piece is decoded. Each piece is split into rows by a builder of its own,
// on the thread that decoded it where the columns are known by then, only
// the first looking for the header, and the pieces' rows join in order, with
// the field counts of all of them. The table keeps the
// file's bytes (each piece read into its place and checked there) unless its
// separator is not ASCII, when the pieces are decoded to UTF-16; a file that
// is not valid UTF-8, with the mark or without, goes to the read in turn.
#include "statement/detail/StatementPieces.h"

#include "statement/detail/ColumnNames.h"
#include "statement/DelimitedScanner.h"
#include "statement/detail/FirstPassSinks.h"
#include "statement/detail/RegularFile.h"
#include "statement/SchemaFile.h"
#include "statement/ReaderLimits.h"
#include "statement/detail/TableBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace brevantor::statement {

namespace {

bool ordinaryLayout(const StatementLayout& layout) {
    return layout.delimited() && layout.separator != u'\n' && layout.separator != u'\r' &&
           layout.columns.size() <= static_cast<std::size_t>(kMostColumns) && layout.reading == ReadingOptions{};
}

DelimitedDialect dialectOf(const StatementLayout& layout) { return {layout.separator, true}; }

// A piece's window scanned by sink: Done when its scan ended outside
// quotes, unless refused (a row too wide, say).
template <class Sink, class Refuse>
TextPieces::Scanned scanWindow(char16_t* text, std::size_t size, const StatementLayout& layout, Sink& sink,
                               const Refuse& refuse) {
    const bool closed = scanDelimited(text, size, dialectOf(layout), sink).ok;
    if (refuse()) return TextPieces::Scanned::Refused;
    return closed ? TextPieces::Scanned::Done : TextPieces::Scanned::InsideQuotes;
}

// The widest row of all pieces, each scanned a window at a time without
// keeping its text.
std::optional<std::size_t> widestRow(TextPieces& pieces, const StatementLayout& layout) {
    std::vector<long long> most(pieces.count(), 0);
    const bool scanned = pieces.scanEach([&](std::size_t i) -> TextPieces::WindowScan {
        return [&, i](char16_t* text, std::size_t size) {
            ColumnCounter<char16_t> counter(kMostColumns);
            const TextPieces::Scanned s = scanWindow(text, size, layout, counter, [&] { return counter.tooWide; });
            if (s == TextPieces::Scanned::Done) most[i] = std::max(most[i], counter.most);
            return s;
        };
    });
    if (!scanned) return std::nullopt;
    return static_cast<std::size_t>(*std::max_element(most.begin(), most.end()));
}

// The header's width, from the first piece; std::nullopt when the first
// piece does not hold it whole or it is too wide.
template <class Unit>
std::optional<int> headerWidth(TextPieces& pieces, const StatementLayout& layout) {
    FirstRowWidth<Unit> width;
    if (!scanDelimited(pieces.buffer<Unit>().data(), pieces.units(0), dialectOf(layout), width).ok || !width.ended ||
        width.fields > kMostColumns)
        return std::nullopt;
    return static_cast<int>(width.fields);
}

template <class Unit>
struct Rows {
    std::vector<typename BasicTableBuilder<Unit>::Piece> pieces;
    std::vector<std::u16string> headerTexts;
};

// Splits piece i into rows; false when its scan ends inside quotes or, when
// it is the first and the file has a header line, it holds no row.
template <class Unit>
bool splitPiece(TextPieces& pieces, std::size_t i, int columns, const StatementLayout& layout, Rows<Unit>& rows) {
    const bool header = layout.header && i == 0;
    core::LargeArray<Unit>& text = pieces.buffer<Unit>();
    BasicTableBuilder<Unit> builder(text, pieces.begin(i), pieces.units(i), columns, header, kMostColumns,
                                    CellExtents(static_cast<std::size_t>(columns)));
    if (!scanDelimited(text.data() + pieces.begin(i), pieces.units(i), dialectOf(layout), builder).ok) return false;
    if (header) {
        if (builder.headerTexts().empty()) return false;
        rows.headerTexts = builder.headerTexts();
    }
    rows.pieces[i] = builder.finishPiece();
    return true;
}

// Reads the opened file fd through read(source); std::nullopt when the file
// is too large for the pieces or has another size at the end than at the
// start.
template <class Read>
auto readOpenedWith(int fd, std::uint64_t size, const Read& read) -> decltype(read(std::declval<const ByteSource&>())) {
    if (size >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    auto result = read(ByteSource(fd, size));
    char beyond;
    if (::pread(fd, &beyond, 1, static_cast<off_t>(size)) != 0) return std::nullopt;
    return result;
}

// The pieces' text of Unit: the bytes kept, or decoded.
template <class Unit, class After>
bool loadPieces(TextPieces& pieces, After&& after) {
    if constexpr (std::is_same_v<Unit, char>)
        return pieces.keep(after);
    else
        return pieces.decode(after);
}

template <class Unit>
std::optional<StatementTable> readTableAs(TextPieces& pieces, const StatementLayout& layout) {
    Rows<Unit> rows;
    rows.pieces.resize(pieces.count());
    int columns = static_cast<int>(layout.columns.size());
    auto splitRows = [&](std::size_t i) { return splitPiece(pieces, i, columns, layout, rows); };
    if (!layout.columns.empty()) {
        if (!loadPieces<Unit>(pieces, splitRows)) return std::nullopt;
    } else if (layout.header) {
        if (!loadPieces<Unit>(pieces, [](std::size_t) { return true; })) return std::nullopt;
        const std::optional<int> width = headerWidth<Unit>(pieces, layout);
        if (!width) return std::nullopt;
        columns = *width;
        if (!pieces.runEach(splitRows)) return std::nullopt;
    } else {
        // The widest row first, so that the text is decoded with every
        // piece's rows split on the thread that decoded it.
        const std::optional<std::size_t> widest = widestRow(pieces, layout);
        if (!widest) return std::nullopt;
        columns = static_cast<int>(*widest);
        if (!loadPieces<Unit>(pieces, splitRows)) return std::nullopt;
    }
    std::vector<std::u16string> names;
    if (!layout.columns.empty())
        names = declaredNames(layout);
    else if (layout.header)
        names = headerNames(rows.headerTexts);
    else
        names = defaultNames(static_cast<std::size_t>(columns));
    if constexpr (std::is_same_v<Unit, char>)
        return ByteTableBuilder::joinPieces(std::move(names), pieces.takeBytes(), rows.pieces, pieces.keptAscii());
    else
        return TableBuilder::joinPieces(std::move(names), pieces.takeText(), rows.pieces);
}

std::optional<StatementTable> readTable(const ByteSource& source, const StatementLayout& layout, PieceSplit split) {
    if (!ordinaryLayout(layout) || source.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    TextPieces pieces;
    if (!pieces.cut(source, split)) return std::nullopt;
    if (separatorFitsBytes(dialectOf(layout))) return readTableAs<char>(pieces, layout);
    return readTableAs<char16_t>(pieces, layout);
}

std::optional<std::vector<std::u16string>> discoverColumns(const ByteSource& source, const StatementLayout& layout,
                                                           PieceSplit split) {
    if (!ordinaryLayout(layout) || source.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    TextPieces pieces;
    if (!pieces.cut(source, split)) return std::nullopt;
    if (layout.columns.empty() && !layout.header) {
        const std::optional<std::size_t> widest = widestRow(pieces, layout);
        if (!widest) return std::nullopt;
        return defaultNames(*widest);
    }
    // Every piece is decoded (a NUL, or bytes not UTF-8, are the read in
    // turn's); the header's texts come from the first piece's first row.
    HeaderReader<char16_t> header;
    const bool wantHeader = layout.columns.empty();
    const bool read = pieces.scanEach([&](std::size_t i) -> TextPieces::WindowScan {
        if (i != 0 || !wantHeader) return [](char16_t*, std::size_t) { return TextPieces::Scanned::Done; };
        return [&](char16_t* text, std::size_t size) {
            if (header.rowStart) return TextPieces::Scanned::Done;
            header.texts.clear();
            return scanWindow(text, size, layout, header, [&] {
                return header.texts.size() > static_cast<std::size_t>(kMostColumns);
            });
        };
    });
    if (!read || (wantHeader && !header.rowStart)) return std::nullopt;
    return wantHeader ? headerNames(header.texts) : declaredNames(layout);
}

}  // namespace

std::optional<StatementTable> readTableInPieces(std::string_view bytes, const StatementLayout& layout,
                                                PieceSplit split) {
    return readTable(ByteSource(bytes), layout, split);
}

std::optional<std::vector<std::u16string>> discoverColumnsInPieces(std::string_view bytes,
                                                                   const StatementLayout& layout, PieceSplit split) {
    return discoverColumns(ByteSource(bytes), layout, split);
}

std::optional<StatementTable> readOpenedFileInPieces(int fd, std::uint64_t size, const StatementLayout& layout,
                                                     PieceSplit split) {
    return readOpenedWith(fd, size, [&](const ByteSource& source) { return readTable(source, layout, split); });
}

std::optional<std::vector<std::u16string>> discoverOpenedFileColumnsInPieces(int fd, std::uint64_t size,
                                                                             const StatementLayout& layout,
                                                                             PieceSplit split) {
    return readOpenedWith(fd, size, [&](const ByteSource& source) { return discoverColumns(source, layout, split); });
}

namespace {

// The opened directory + fileName under its section through read(fd, size,
// layout); std::nullopt when it cannot be opened.
template <class Read>
auto readFileWith(const std::string& directory, const std::string& fileName, const Read& read)
    -> decltype(read(0, std::uint64_t(), StatementLayout())) {
    const StatementLayout layout = readStatementLayout(directory, fileName);
    std::uint64_t size = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(directory + fileName, &size), &std::fclose);
    if (!file) return std::nullopt;
    return read(::fileno(file.get()), size, layout);
}

}  // namespace

std::optional<StatementTable> readFileInPieces(const std::string& directory, const std::string& fileName,
                                               PieceSplit split) {
    return readFileWith(directory, fileName, [&](int fd, std::uint64_t size, const StatementLayout& layout) {
        return readOpenedFileInPieces(fd, size, layout, split);
    });
}

std::optional<std::vector<std::u16string>> discoverFileColumnsInPieces(const std::string& directory,
                                                                       const std::string& fileName,
                                                                       PieceSplit split) {
    return readFileWith(directory, fileName, [&](int fd, std::uint64_t size, const StatementLayout& layout) {
        return discoverOpenedFileColumnsInPieces(fd, size, layout, split);
    });
}

}  // namespace brevantor::statement
