// The first lines of a statement file as the reader will read them under the
// options the open options dialog shows: the lines it passes over, the header
// line, then the first rows split into their columns; or why those options
// cannot read the file (bytes not valid in the chosen encoding, a line wider
// than the reader allows). Built from the file's first bytes only, so that a
// preview of a million-line file costs what one of a small file does, and
// nothing is written.
#pragma once

#include "statement/StatementLayout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::openfile {

/// How much of a file the preview and the guess of its options read.
inline constexpr std::size_t kPreviewBytes = std::size_t(1) << 18;
/// The rows (below the header) and the skipped lines the preview shows at most.
inline constexpr std::size_t kPreviewRows = 20;

struct PreviewLine {
    enum class Kind { Skipped, Header, Row };
    Kind kind = Kind::Row;
    std::size_t number = 0;             // Skipped: the file's line (from 1); Row: the row (from 1)
    std::u16string text;                // Skipped: the line as decoded
    std::vector<std::u16string> cells;  // Header: the column names; Row: the values ("" for none)
};

struct StatementPreview {
    int columns = 0;
    std::vector<PreviewLine> lines;  // skipped lines, the header line, the rows, in the file's order
    std::string failure;             // not empty: the options cannot read the file, and why
};

/// The first bytes of a file: all of it, or its first kPreviewBytes.
struct FirstBytes {
    std::string bytes;
    bool whole = true;  // the file has no more bytes
};

/// The first kPreviewBytes of the file at path; nothing when it cannot be read.
std::optional<FirstBytes> readFirstBytes(const std::string& path);

/// The first bytes up to the end of their last whole line in the encoding
/// chosen (Automatic: told by a byte-order mark or by the zero bytes of
/// UTF-16 text); all of them for a whole file.
std::string_view completeLines(const FirstBytes& first, statement::CharacterSet chosen);

/// What the reader makes of the first bytes under layout; label names the
/// file in a failure.
StatementPreview previewStatement(const FirstBytes& first, const statement::StatementLayout& layout,
                                  const std::string& label);

}  // namespace brevantor::openfile
