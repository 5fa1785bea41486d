// The comma-separated UTF-8 text a converted file becomes, written beside
// it: a temporary file that takes the target's name only by commit() when
// the whole table was written, and is removed otherwise, so a refused file
// leaves nothing behind (and the last converted text as it was). Fields are
// quoted when they hold a separator, a quote or a line break, or only
// blanks (a line of blanks would be no row); lines end in CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace brevantor::conversion {

/// The name of the text file a converted file becomes: "june.xlsx" →
/// "june.csv".
std::string textTableName(const std::string& fileName);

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
