// Files read whole for a conversion; see WholeFile.h.
#include "conversion/detail/WholeFile.h"

#include "statement/StatementText.h"
#include "textforms/Utf.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace brevantor::conversion {

namespace {

// Reads files whole or in pieces within a size bound, and brings text to UTF-8. Each function that
// reads a file asks boundedSize() first, so one found too large is refused before it is opened or
// memory is taken for it. readWholeFile() and readFilePieces() read no more than that size, even
// if the file grows meanwhile. readUtf8File() keeps bytes that are already UTF-8 and otherwise
// goes through readWholeFile() and asUtf8Text().
[[noreturn]] void refuseOpening(const std::string& path, std::string_view noun) {
    throw ConversionError("无法打开" + std::string(noun) + path + "!");
}

// The file's size within the bound.
std::uintmax_t boundedSize(const std::string& path, std::string_view noun, const WorkbookLimits& limits) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || std::filesystem::is_directory(path, error)) refuseOpening(path, noun);
    // The message gives the bound in whole MB by the shift: 104857600 bytes appear as 100.
    if (size > limits.mostExpandedBytes)
        throw ConversionError(std::string(noun) + path + "超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                              "MB,无法打开!");
    return size;
}

}  // namespace

std::string readWholeFile(const std::string& path, std::string_view noun, const WorkbookLimits& limits) {
    const auto size = boundedSize(path, noun, limits);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) refuseOpening(path, noun);
    // Cut to the bytes really read; a file that shrank after its size was taken would otherwise
    // end in zero bytes.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) refuseOpening(path, noun);
    return bytes;
}

void readFilePieces(const std::string& path, std::string_view noun, const WorkbookLimits& limits,
                    const std::function<void(std::string_view piece, bool last)>& piece) {
    std::uintmax_t left = boundedSize(path, noun, limits);
    // The pointer closes the file on every way out, also when piece throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) refuseOpening(path, noun);
    std::string buffer(std::size_t(1) << 20, '\0');
    for (;;) {
        const std::size_t got = std::fread(
            buffer.data(), 1, static_cast<std::size_t>(std::min<std::uintmax_t>(left, buffer.size())), file.get());
        if (std::ferror(file.get())) refuseOpening(path, noun);
        left -= got;
        // A file of 3 MiB gives three pieces of 1 MiB, the third marked last; an empty file still
        // gives one empty piece marked last.
        const bool last = left == 0 || got == 0;  // the size it had, or its end if it shrank
        // The view points into the buffer that the next turn overwrites, so piece must copy what
        // it wants to keep.
        piece(std::string_view(buffer.data(), got), last);
        if (last) return;
    }
}

Utf8Text readUtf8File(const std::string& path, std::string_view noun, const WorkbookLimits& limits) {
    const auto size = boundedSize(path, noun, limits);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) refuseOpening(path, noun);
    statement::KeptFile kept = statement::keepUtf8File(file, static_cast<std::size_t>(size));
    std::fclose(file);
    if (!kept.read) refuseOpening(path, noun);
    if (kept.kept) return Utf8Text(std::move(*kept.kept));
    // Not UTF-8 (or grown since its size was taken): read again and decoded.
    return Utf8Text(asUtf8Text(readWholeFile(path, noun, limits)));
}

std::string asUtf8Text(std::string bytes) {
    // The byte-order mark goes before the check, so that text returned unchanged does not begin
    // with it.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    if (statement::keepUtf8Bytes(bytes)) return bytes;  // valid UTF-8 (and no NUL): as it is
    const statement::DecodedText decoded = statement::decodeStatementBytes(bytes);
    return textforms::toUtf8(std::u16string_view(decoded.text.data(), decoded.text.size()));
}

}  // namespace brevantor::conversion
