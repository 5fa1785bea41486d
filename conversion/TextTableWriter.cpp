// The writer of a converted table's text; see TextTableWriter.h.
#include "conversion/TextTableWriter.h"

#include "conversion/ConversionError.h"
#include "statement/StatementSchema.h"

#include <cerrno>
#include <unistd.h>

namespace brevantor::conversion {

namespace {

constexpr std::size_t kFlushBytes = std::size_t(1) << 20;

// One pass over the bytes: the text of a whole sheet goes through here.
bool needsQuotes(std::string_view cell) {
    bool blanks = !cell.empty();
    for (const char c : cell) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
        if (c != ' ' && c != '\t') blanks = false;
    }
    return blanks;
}

}  // namespace

TextTableWriter::TextTableWriter(int fd, std::string directory) : fd_(fd), directory_(std::move(directory)) {
    buffer_.reserve(kFlushBytes + 4096);
}

void TextTableWriter::limitTo(std::uint64_t mostBytes, std::function<void()> refuse) {
    mostBytes_ = mostBytes;
    refuse_ = std::move(refuse);
}

void TextTableWriter::field(std::string_view cell) {
    if (lineStarted_) buffer_ += ',';
    lineStarted_ = true;
    if (!needsQuotes(cell)) {
        buffer_ += cell;
        return;
    }
    buffer_ += '"';
    for (const char c : cell) {
        if (c == '"') buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void TextTableWriter::endLine() {
    buffer_ += "\r\n";
    lineStarted_ = false;
    if (flushed_ + buffer_.size() > mostBytes_) refuseSize();
    if (buffer_.size() >= kFlushBytes) flush();
}

void TextTableWriter::finish() { flush(); }

void TextTableWriter::refuseSize() const {
    if (refuse_) refuse_();
    throw ConversionError(statement::cannotWriteMessage(directory_));
}

void TextTableWriter::flush() {
    const char* at = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd_, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EFBIG) refuseSize();  // past the kernel's bound on the file
        if (wrote < 0 && (errno == ENOSPC || errno == EDQUOT))
            throw ConversionError(statement::diskFullMessage(directory_));
        if (wrote <= 0) throw ConversionError(statement::cannotWriteMessage(directory_));
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    flushed_ += buffer_.size();
    buffer_.clear();
}

}  // namespace brevantor::conversion
