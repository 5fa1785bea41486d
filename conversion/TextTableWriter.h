// The one writer of the comma-separated UTF-8 text every file kind that
// becomes a text table is converted into, as the converting process writes
// it to the descriptor it was handed: fields separated by commas, quoted
// when they hold a separator, a quote or a line break, or only blanks (a
// line of blanks would be no row), a quote doubled inside quotes; lines end
// in CR LF. The text is counted as it is written against the kind's bound,
// since a few bytes of merged cells may stand for very many positions; the
// kernel's bound on the file (ConverterSandbox.h) is the same refusal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brevantor::conversion {

class TextTableWriter {
public:
    /// Writes to fd; directory names the text's directory in the refusals
    /// of a failed write (the disk full, the directory not writable), which
    /// are the messages "Schema.ini" is refused with.
    TextTableWriter(int fd, std::string directory);
    TextTableWriter(const TextTableWriter&) = delete;
    TextTableWriter& operator=(const TextTableWriter&) = delete;

    /// A text beyond mostBytes is refused by refuse, which throws the
    /// kind's ConversionError.
    void limitTo(std::uint64_t mostBytes, std::function<void()> refuse);

    /// One field of the current line (after a comma unless it is the first).
    void field(std::string_view cell) {
        if (lineStarted_) buffer_ += ',';
        lineStarted_ = true;
        if (needsQuotes(cell))
            quoted(cell);
        else
            buffer_ += cell;
    }

    /// Ends the current line; a line without fields is an empty line.
    void endLine() {
        buffer_ += "\r\n";
        lineStarted_ = false;
        if (flushed_ + buffer_.size() > mostBytes_) refuseSize();
        if (buffer_.size() >= kFlushBytes) flush();
    }

    /// Writes what is buffered; the text is whole once this returned.
    void finish();

private:
    static constexpr std::size_t kFlushBytes = std::size_t(1) << 20;

    // What each byte means to the quoting: a separator, a quote or a line
    // break (kQuoted), a blank (kBlank), anything else (0).
    static constexpr unsigned char kQuoted = 1, kBlank = 2;
    static constexpr std::array<unsigned char, 256> kByteRoles = [] {
        std::array<unsigned char, 256> roles{};
        for (const unsigned char c : {',', '"', '\r', '\n'}) roles[c] = kQuoted;
        roles[' '] = roles['\t'] = kBlank;
        return roles;
    }();

    // One pass over the bytes, one look-up each: the text of a whole sheet
    // goes through here, inline in the readers' loops.
    static bool needsQuotes(std::string_view cell) {
        unsigned char all = kBlank;  // stays kBlank while every byte is a blank
        for (const char c : cell) {
            const unsigned char role = kByteRoles[static_cast<unsigned char>(c)];
            if (role == kQuoted) return true;
            all &= role;
        }
        return !cell.empty() && all == kBlank;
    }

    void quoted(std::string_view cell);
    void flush();
    [[noreturn]] void refuseSize() const;

    int fd_;
    std::string directory_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;  // bytes written before the buffer
    std::uint64_t mostBytes_ = UINT64_MAX;
    std::function<void()> refuse_;
    bool lineStarted_ = false;
};

}  // namespace brevantor::conversion
