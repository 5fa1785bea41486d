// Files read whole for a conversion; see WholeFile.h.
#include "conversion/detail/WholeFile.h"

#include "statement/StatementText.h"
#include "textforms/Utf.h"

#include <cstdio>
#include <filesystem>

namespace brevantor::conversion {

std::string readWholeFile(const std::string& path, std::string_view noun, const WorkbookLimits& limits) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || std::filesystem::is_directory(path, error))
        throw ConversionError("无法打开" + std::string(noun) + path + "!");
    if (size > limits.mostExpandedBytes)
        throw ConversionError(std::string(noun) + path + "超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                              "MB,无法打开!");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw ConversionError("无法打开" + std::string(noun) + path + "!");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) throw ConversionError("无法打开" + std::string(noun) + path + "!");
    return bytes;
}

std::string asUtf8Text(std::string bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    if (statement::keepUtf8Bytes(bytes)) return bytes;  // valid UTF-8 (and no NUL): as it is
    const statement::DecodedText decoded = statement::decodeStatementBytes(bytes);
    return textforms::toUtf8(std::u16string_view(decoded.text.data(), decoded.text.size()));
}

}  // namespace brevantor::conversion
