// The text file a converted table is written to; see TextTableFile.h.
#include "conversion/TextTableFile.h"

#include "conversion/ConversionError.h"
#include "statement/StatementSchema.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace brevantor::conversion {

namespace {

namespace fs = std::filesystem;

// Builds a comma-separated text in memory and hands it to a temporary file in large pieces. Each
// row is a run of field() calls closed by endLine(), which checks the size bound and flushes a
// full buffer. commit() comes last and once, since it closes the file before renaming it; without
// it the destructor removes the temporary file and the rest of the buffer is dropped.
constexpr std::size_t kFlushBytes = std::size_t(1) << 20;

bool needsQuotes(std::string_view cell) {
    for (char c : cell)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    // The search gives npos for an empty cell too, hence the separate test: two blanks are quoted,
    // an empty cell is not.
    return !cell.empty() && cell.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::string textTableName(const std::string& fileName) { return fileName + ".csv"; }

TextTableFile::TextTableFile(const std::string& directory, const std::string& textName)
    : directory_(directory), target_(directory + textName) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary_ = target_ + suffix;
        // The "x" makes fopen() fail on a name already taken instead of emptying that file.
        file_ = std::fopen(temporary_.c_str(), "wbx");
        if (!file_ && errno != EEXIST) break;
    }
    if (!file_) throw ConversionError(statement::cannotWriteMessage(directory));
    buffer_.reserve(kFlushBytes + 4096);
}

TextTableFile::~TextTableFile() {
    if (file_) std::fclose(file_);
    if (!committed_) {
        std::error_code error;
        fs::remove(temporary_, error);
    }
}

void TextTableFile::field(std::string_view cell) {
    if (lineStarted_) buffer_ += ',';
    lineStarted_ = true;
    if (!needsQuotes(cell)) {
        buffer_ += cell;
        return;
    }
    buffer_ += '"';
    for (char c : cell) {
        // A quote inside the cell is doubled, so a"b becomes "a""b".
        if (c == '"') buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void TextTableFile::limitTo(std::uint64_t mostBytes, std::string refusal) {
    mostBytes_ = mostBytes;
    refusal_ = std::move(refusal);
}

void TextTableFile::endLine() {
    buffer_ += "\r\n";
    lineStarted_ = false;
    // Flushed and buffered bytes count together: with a bound of 10, a first line ab,cd takes 7
    // bytes with its line end and passes, a second makes 14 and is refused.
    if (flushed_ + buffer_.size() > mostBytes_) throw ConversionError(refusal_);
    if (buffer_.size() >= kFlushBytes) flush();
}

void TextTableFile::flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        throw ConversionError(statement::cannotWriteMessage(directory_));
    flushed_ += buffer_.size();
    buffer_.clear();
}

void TextTableFile::commit() {
    flush();
    bool ok = std::fflush(file_) == 0;
    // fsync() sees only what the kernel holds, so fflush() has to come first.
    ok = ::fsync(fileno(file_)) == 0 && ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    std::error_code error;
    if (ok) fs::rename(temporary_, target_, error);
    if (!ok || error) throw ConversionError(statement::cannotWriteMessage(directory_));
    committed_ = true;
}

}  // namespace brevantor::conversion
