// A prepared statement file read a run of whole lines at a time; see
// StatementBlockReader.h.
//
// A run ends just after the last line break among the bytes held (a line
// break is one byte in UTF-8 and never part of a longer sequence, so no
// character is cut). When the scan of a run finds a quoted value still open
// at its end, the line break was inside quotes: the run is decoded again from
// its bytes, which are kept until the scan has succeeded, with more bytes
// read, so that it ends after a later line break.
//
// Read in pieces, a run is cut just after the last line break before each
// even boundary. Each piece is decoded where its bytes lie in the buffer (a
// UTF-16 unit per byte at most, so no piece reaches the next) and split by a
// builder of its own whose offsets count from the buffer's start, so the
// pieces' cells join by appending. Every piece is split as if it began
// outside quotes: true of the first, and of each one after a piece whose
// scan ended outside quotes. From the first piece whose scan ends inside
// quotes on, the pieces may have begun inside a quoted value: the run ends
// before them and their bytes stay held for the next run. When that is the
// first piece, the run is read whole as above. Only the first piece looks for
// the header; a first piece without a row is a run of its own. A NUL or bytes
// that are not UTF-8 in any piece give up as the run read whole would, and
// the end-of-file mark is dropped from the last piece of the file.
#include "statement/StatementBlockReader.h"

#include "core/ThreadPool.h"
#include "statement/SchemaFile.h"
#include "statement/detail/RegularFile.h"
#include "statement/StatementReader.h"
#include "statement/StatementText.h"
#include "statement/detail/TableBuilder.h"
#include "statement/TextPieces.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace brevantor::statement {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<StatementBlockReader> StatementBlockReader::open(const std::string& directory,
                                                                 const std::string& fileName,
                                                                 std::size_t pieceBytes) {
    const std::string path = directory + fileName;
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, &size);
    if (!file) return nullptr;
    std::unique_ptr<StatementBlockReader> reader(new StatementBlockReader);
    reader->file_ = file;  // closed with the reader
    if (size >= std::numeric_limits<std::uint32_t>::max()) return nullptr;
    StatementLayout layout;
    try {
        layout = readStatementLayout(directory, fileName);
    } catch (...) {
        return nullptr;  // the whole-file reader reports it, after the file's own failures
    }
    if (!layout.delimited() || layout.columns.empty() || layout.columns.size() > static_cast<std::size_t>(kMostColumns))
        return nullptr;
    // Lines before the header and a chosen encoding are the whole-file
    // reader's (a chosen encoding refuses what the runs would replace).
    if (layout.reading != ReadingOptions{}) return nullptr;

    for (const DeclaredColumn& column : layout.columns) reader->names_.push_back(column.name);
    reader->dialect_ = {layout.separator, true};
    reader->header_ = layout.header;
    reader->pieceBytes_ = std::max<std::size_t>(pieceBytes, 4);
    reader->byteCapacity_ = reader->pieceBytes_;
    reader->bytes_.reset(new char[reader->byteCapacity_]);
    reader->fileBytes_ = size;
    if (!reader->fill()) return nullptr;

    const std::string_view start(reader->bytes_.get(), std::min<std::size_t>(reader->held_, 4));
    if (startsWith(start, "\xFF\xFE") || startsWith(start, "\xFE\xFF") || startsWith(start, "\x84\x31\x95\x33"))
        return nullptr;
    if (startsWith(start, "\xEF\xBB\xBF")) {
        reader->replace_ = true;
        std::memmove(reader->bytes_.get(), reader->bytes_.get() + 3, reader->held_ - 3);
        reader->held_ -= 3;
        reader->bytesRead_ = 3;
    }
    return reader;
}

StatementBlockReader::~StatementBlockReader() {
    if (file_) std::fclose(file_);
}

bool StatementBlockReader::fill() {
    while (!atEnd_ && held_ < byteCapacity_) {
        const std::size_t want = byteCapacity_ - held_;
        const std::size_t got = std::fread(bytes_.get() + held_, 1, want, file_);
        held_ += got;
        if (got < want) {
            if (std::ferror(file_)) return false;
            atEnd_ = true;
        }
    }
    return true;
}

void StatementBlockReader::resizeBytes(std::size_t capacity) {
    std::unique_ptr<char[]> bytes(new char[capacity]);
    std::memcpy(bytes.get(), bytes_.get(), held_);  // held_ <= capacity
    bytes_ = std::move(bytes);
    byteCapacity_ = capacity;
}

void StatementBlockReader::consume(std::size_t cut) {
    std::memmove(bytes_.get(), bytes_.get() + cut, held_ - cut);
    held_ -= cut;
    bytesRead_ += cut;
    // Room taken for a long line or a long quoted value is given back.
    if (byteCapacity_ > 2 * pieceBytes_ && held_ <= pieceBytes_) resizeBytes(pieceBytes_);
}

StatementBlockReader::PiecesOutcome StatementBlockReader::readPieces(std::size_t cut, StatementText& text,
                                                                     StatementTable& block) {
    const std::vector<std::size_t> ends = pieceEnds(std::string_view(bytes_.get(), cut), pieces_, leastPieceBytes_);
    if (ends.size() < 2) return PiecesOutcome::Whole;
    struct Result {
        bool decoded = false;  // no NUL, and UTF-8 (or the mark's replacements)
        bool closed = false;   // the scan ended outside quotes
        std::size_t units = 0;
        TableBuilder::Piece piece;
    };
    std::vector<Result> results(ends.size());
    while (pieceCells_.size() < ends.size()) pieceCells_.emplace_back(names_.size());
    const bool toTheEnd = cut == held_ && atEnd_;
    core::ThreadPool::shared().run(ends.size(), [&](std::size_t i) {
        const std::size_t begin = i ? ends[i - 1] : 0;
        const std::string_view bytes(bytes_.get() + begin, ends[i] - begin);
        if (std::memchr(bytes.data(), 0, bytes.size())) return;
        // The piece's text where its bytes are: no piece overruns the next,
        // a unit taking no more room than a byte, and offsets count from the
        // buffer's start as in a run read whole.
        char16_t* const out = text.data() + begin;
        const std::optional<std::size_t> units = decodeUtf8Piece(bytes, out, replace_);
        if (!units) return;
        Result& result = results[i];
        result.decoded = true;
        std::size_t size = *units;
        if (toTheEnd && i + 1 == ends.size())
            while (size && out[size - 1] == 0x1A) --size;  // DOS end-of-file mark
        result.units = size;
        TableBuilder builder(text, begin, size, columnCount(), header_ && i == 0, kMostColumns,
                             std::move(pieceCells_[i]));
        if (!scanDelimited(out, size, dialect_, builder).ok) return;
        result.closed = true;
        result.piece = builder.finishPiece();
    });
    if (std::any_of(results.begin(), results.end(), [](const Result& r) { return !r.decoded; }))
        return PiecesOutcome::NeedsWholeFile;  // as the run read whole would find

    // Each piece was split as if it began outside quotes, which holds for
    // the first and for each after one whose scan ended outside quotes. The
    // pieces from the first whose scan did not are left for the next run.
    std::size_t kept = 0;
    while (kept < results.size() && results[kept].closed) ++kept;
    if (kept == 0) return PiecesOutcome::Whole;
    if (header_) {
        // Only the first piece looked for the header: when it had no row,
        // the header is still to come, in what the others split as a row.
        if (!results[0].piece.sawHeader) kept = 1;
        else header_ = false;
    }
    std::vector<TableBuilder::Piece> pieces;
    pieces.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) pieces.push_back(std::move(results[i].piece));
    text.setSize((kept > 1 ? ends[kept - 2] : 0) + results[kept - 1].units);
    consume(ends[kept - 1]);
    block = TableBuilder::joinPieces(names_, std::move(text), pieces);
    for (std::size_t i = 0; i < kept; ++i) pieceCells_[i] = std::move(pieces[i].cells);
    for (std::size_t i = kept; i < results.size(); ++i)
        if (results[i].closed) pieceCells_[i] = std::move(results[i].piece.cells);
    return PiecesOutcome::Read;
}

void StatementBlockReader::carryHeader(StatementTable& block) {
    const std::optional<long long> header = block.rowWidths().header();
    if (block.rowCount() == 0) {
        if (header) headerFields_ = header;
        return;
    }
    if (!headerFields_ || header) return;
    RowWidths widths = block.rowWidths();
    widths.setHeader(*headerFields_);
    block.setRowWidths(std::move(widths));
    headerFields_.reset();
}

StatementBlockReader::Status StatementBlockReader::next(StatementTable& block) {
    StatementText text = block.takeBuffers().text;
    std::size_t past = 0;  // a run must end beyond this many bytes (its scan failed before)
    for (;;) {
        if (!fill()) return Status::NeedsWholeFile;
        if (held_ == 0) return Status::End;
        std::size_t cut = held_;
        if (!atEnd_) {
            const char* const bytes = bytes_.get();
            std::size_t last = held_;
            while (last > past && bytes[last - 1] != '\n' && bytes[last - 1] != '\r') --last;
            if (last == past) {
                // No line break to end a run on: room for more, doubled, so
                // that a line or a quoted value of any length costs reading
                // and scanning a bounded number of times over.
                resizeBytes(2 * byteCapacity_);
                continue;
            }
            cut = last;
        }
        if (text.capacity() < cut) text = StatementText(std::max(cut, pieceBytes_));
        if (past == 0 && pieces_ > 1) {
            const PiecesOutcome outcome = readPieces(cut, text, block);
            if (outcome == PiecesOutcome::NeedsWholeFile) return Status::NeedsWholeFile;
            if (outcome == PiecesOutcome::Read) {
                carryHeader(block);
                if (block.rowCount() > 0) return Status::Block;
                text = block.takeBuffers().text;
                continue;
            }
        }
        const std::string_view piece(bytes_.get(), cut);
        if (std::memchr(piece.data(), 0, piece.size())) return Status::NeedsWholeFile;
        const std::optional<std::size_t> units = decodeUtf8Piece(piece, text.data(), replace_);
        if (!units) return Status::NeedsWholeFile;  // not UTF-8: read as GB18030
        std::size_t size = *units;
        if (cut == held_ && atEnd_)
            while (size && text.data()[size - 1] == 0x1A) --size;  // DOS end-of-file mark
        text.setSize(size);

        TableBuilder builder(text, columnCount(), header_, kMostColumns);
        const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialect_, builder);
        if (!outcome.ok) {
            if (cut == held_ && atEnd_) return Status::NeedsWholeFile;  // a quote never closed
            past = cut;  // the line break was inside quotes: end the run after a later one
            continue;
        }
        if (!builder.headerTexts().empty()) header_ = false;
        consume(cut);
        past = 0;
        block = builder.finish(names_);
        carryHeader(block);
        if (block.rowCount() > 0) return Status::Block;
        text = block.takeBuffers().text;  // blank lines only (or the header): on to the next run
    }
}

}  // namespace brevantor::statement
