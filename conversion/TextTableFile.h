// The comma-separated UTF-8 text a converted file becomes, written beside
// it: a temporary file that takes the target's name only by commit() when
// the whole table was written, and is removed otherwise, so a refused file
// leaves nothing behind (and the last converted text as it was). Fields are
// quoted when they hold a separator, a quote or a line break, or only
// blanks (a line of blanks would be no row); lines end in CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

/// The name of the text file a converted file becomes, ".csv" after its
/// whole name ("june.sta" → "june.sta.csv"), as a workbook's, so that the
/// cashier's own "june.csv" is never overwritten.
std::string textTableName(const std::string& fileName);

/// Receives the rows of a sheet or page table in order: its 1-based number
/// and the cell texts (UTF-8) from the first column to its last that is not
/// empty.
using TextRowSink = std::function<void(std::uint32_t row, const std::vector<std::string>& cells)>;

class TextTableFile {
public:
    /// Opens the temporary file beside directory + textName (directory ends
    /// in "/"); throws ConversionError with the directory message of
    /// "Schema.ini" when it cannot be made.
    TextTableFile(const std::string& directory, const std::string& textName);
    ~TextTableFile();
    TextTableFile(const TextTableFile&) = delete;
    TextTableFile& operator=(const TextTableFile&) = delete;

    /// Refuses, with refusal as the ConversionError's message, a text that
    /// grows beyond mostBytes: a few bytes of merged cells may stand for
    /// very many positions.
    void limitTo(std::uint64_t mostBytes, std::string refusal);

    /// One field of the current line (after a comma unless it is the first).
    void field(std::string_view cell);

    /// Ends the current line; a line without fields is an empty line.
    void endLine();

    /// Writes the rest, syncs and renames the file into place; throws
    /// ConversionError as the constructor does.
    void commit();

private:
    void flush();

    std::string directory_, target_, temporary_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::uint64_t flushed_ = 0;  // bytes written before the buffer
    std::uint64_t mostBytes_ = UINT64_MAX;
    std::string refusal_;
    bool lineStarted_ = false;
    bool committed_ = false;
};

}  // namespace brevantor::conversion
