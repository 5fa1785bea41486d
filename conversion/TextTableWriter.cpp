// The writer of a converted table's text; see TextTableWriter.h.
#include "conversion/TextTableWriter.h"

#include "conversion/ConversionError.h"
#include "statement/StatementSchema.h"

#include <cerrno>
#include <unistd.h>

namespace brevantor::conversion {

// Collects a table's text in a buffer and writes it to a descriptor that it neither opens nor
// closes. Full buffers go out through flush() at line ends. finish() must follow the last row,
// because no destructor writes the rest.
TextTableWriter::TextTableWriter(int fd, std::string directory) : fd_(fd), directory_(std::move(directory)) {
    buffer_.reserve(kFlushBytes + 4096);
}

void TextTableWriter::limitTo(std::uint64_t mostBytes, std::function<void()> refuse) {
    mostBytes_ = mostBytes;
    refuse_ = std::move(refuse);
}

void TextTableWriter::quoted(std::string_view cell) {
    buffer_ += '"';
    for (const char c : cell) {
        if (c == '"') buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void TextTableWriter::finish() { flush(); }

void TextTableWriter::refuseSize() const {
    // The throw below takes over when no refuse_ was set, as when the kernel's bound is met
    // without limitTo(), or when refuse_ returns.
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
        // write() may take fewer bytes than offered: if 600 of 1000 go out, the next turn offers
        // the remaining 400.
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    flushed_ += buffer_.size();
    buffer_.clear();
}

}  // namespace brevantor::conversion
