// "Schema.ini" on disk. The temporary file is created exclusively in the
// target's directory (a rename is only atomic within one file system), gets
// the old file's permissions, and is synced before the rename, so a reader
// sees either the old or the new file and never a part of one.
#include "statement/SchemaFile.h"

#include "statement/detail/RegularFile.h"
#include "statement/SchemaIni.h"
#include "statement/ReaderError.h"
#include "statement/StatementError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace brevantor::statement {

namespace fs = std::filesystem;

std::string schemaPathOf(const std::string& directory) { return directory + "Schema.ini"; }

std::optional<std::string> readWholeFile(const std::string& path) {
    std::uint64_t expected = 0;
    std::FILE* file = openRegularFile(path, &expected);
    if (!file) return std::nullopt;
    // One read of the size the file has, then whatever it grew by since.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(expected));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    char buffer[1 << 16];
    std::size_t got;
    while (!std::ferror(file) && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

namespace {

// Writes contents to a fresh temporary file beside target and renames it
// over target.
bool replaceFileAtomically(const std::string& target, std::string_view contents, bool& diskFull) {
    // Whether the call that failed found the disk full; errno is read at once.
    const auto noteFull = [&diskFull](bool ok) {
        if (!ok && (errno == ENOSPC || errno == EDQUOT)) diskFull = true;
        return ok;
    };
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary = target + suffix;
        file = std::fopen(temporary.c_str(), "wbx");  // exclusive: never an existing file
        if (!file && errno != EEXIST) return noteFull(false);
    }
    if (!file) return false;
    bool ok = noteFull(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size());
    ok = noteFull(std::fflush(file) == 0) && ok;
    ok = noteFull(::fsync(fileno(file)) == 0) && ok;
    ok = noteFull(std::fclose(file) == 0) && ok;
    std::error_code error;
    if (ok) {
        const fs::file_status old = fs::status(target, error);
        if (!error && fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
        error.clear();
        fs::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) fs::remove(temporary, error);
    return ok;
}

}  // namespace

bool writeSchemaSection(const std::string& directory, std::string_view fileName, std::string_view section,
                        bool* diskFull) {
    const std::string path = schemaPathOf(directory);
    std::error_code error;
    std::string old;
    const fs::file_status found = fs::symlink_status(path, error);
    if (fs::exists(found)) {
        // A Schema.ini that its user may not write stays as it is, although
        // the rename would be allowed by the directory. The other files'
        // sections must survive: one that cannot be read is not overwritten.
        // A link is never written through nor replaced: the rename would put
        // the linked file's text, another file's, in its place.
        if (fs::is_symlink(found) || ::access(path.c_str(), W_OK) != 0) return false;
        auto bytes = readWholeFile(path);
        if (!bytes) return false;
        old = std::move(*bytes);
    }
    bool full = false;
    const bool written = replaceFileAtomically(path, replaceSchemaSection(old, fileName, section), full);
    if (diskFull) *diskFull = full;
    return written;
}

std::optional<std::string> schemaFileBytes(const std::string& directory) {
    return readWholeFile(schemaPathOf(directory));
}

bool restoreSchemaFile(const std::string& directory, const std::optional<std::string>& bytes) {
    const std::string path = schemaPathOf(directory);
    bool diskFull = false;
    if (bytes) return replaceFileAtomically(path, *bytes, diskFull);
    std::error_code error;
    fs::remove(path, error);
    return !error;
}

StatementLayout readStatementLayout(const std::string& directory, std::string_view fileName) {
    const std::string path = schemaPathOf(directory);
    const auto ini = readWholeFile(path);
    const auto lines = ini ? findSchemaSection(*ini, fileName) : std::nullopt;
    if (!lines)
        throwReaderError(ReaderErrorKind::NoLayout,
                         "Schema.ini 中没有文件" + std::string(fileName) + "的打开方式,请重新打开文件!");
    auto layout = parseSchemaSection(*lines);
    if (!layout)
        throwReaderError(ReaderErrorKind::UnknownLayout,
                         "Schema.ini 中文件" + std::string(fileName) + "的打开方式无法识别,请重新打开文件!");
    return *layout;
}

}  // namespace brevantor::statement
