// The conversion of a workbook to comma-separated text; see WorkbookReader.h.
// The readers run in the converting process (ConverterProcess.h); this side
// owns the text file: it makes it, hands it to the process, and puts it in
// place or removes it by how the process ended.
#include "conversion/WorkbookReader.h"

#include "conversion/detail/ConverterProcess.h"
#include "statement/StatementSchema.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::conversion {

namespace {

namespace fs = std::filesystem;

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// The limits as the converting process takes them.
std::vector<std::string> limitArguments(const WorkbookLimits& limits) {
    return {"--expanded", std::to_string(limits.mostExpandedBytes), "--text",    std::to_string(limits.mostTextBytes),
            "--memory",   std::to_string(limits.mostMemoryBytes),   "--seconds", std::to_string(limits.mostSeconds)};
}

// The text file written beside the workbook: a temporary file that becomes
// the target only by commit(); otherwise it is removed. It is made with at
// most the workbook's own permissions (the umask takes away more), so that
// the text of a statement only its owner may read is no more readable.
class PendingTextFile {
public:
    PendingTextFile(const std::string& directory, const std::string& target, mode_t mode)
        : target_(target), directory_(directory) {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
            temporary_ = target + suffix;
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0)
            throw WorkbookError(errno == ENOSPC || errno == EDQUOT ? statement::diskFullMessage(directory)
                                                                   : statement::cannotWriteMessage(directory));
    }
    ~PendingTextFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) {
            std::error_code error;
            fs::remove(temporary_, error);
        }
    }
    int fd() const { return fd_; }
    void commit() {
        bool ok = ::fsync(fd_) == 0;
        const int syncError = errno;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        std::error_code error;
        if (ok) fs::rename(temporary_, target_, error);
        if (!ok && (syncError == ENOSPC || syncError == EDQUOT))
            throw WorkbookError(statement::diskFullMessage(directory_));
        if (!ok || error) throw WorkbookError(statement::cannotWriteMessage(directory_));
        committed_ = true;
    }

private:
    std::string target_, temporary_, directory_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace

bool isWorkbookFileName(std::string_view fileName) {
    return endsWithIgnoringCase(fileName, ".xlsx") || endsWithIgnoringCase(fileName, ".xls");
}

std::string workbookTextName(const std::string& fileName) { return fileName + ".csv"; }

std::vector<std::string> workbookSheetNames(const std::string& path, const WorkbookLimits& limits) {
    std::vector<std::string> arguments{"sheets", path};
    for (std::string& argument : limitArguments(limits)) arguments.push_back(std::move(argument));
    const std::string answer = runWorkbookConverter(arguments, path, limits, -1);
    std::vector<std::string> names;
    for (std::size_t from = 0; from < answer.size();) {
        const std::size_t end = answer.find('\0', from);
        if (end == std::string::npos) throwDamagedWorkbook(path);
        names.push_back(answer.substr(from, end - from));
        from = end + 1;
    }
    if (names.empty()) throwDamagedWorkbook(path);
    return names;
}

std::string convertWorkbook(const std::string& directory, const std::string& fileName, const std::string& sheet,
                            const WorkbookLimits& limits) {
    const std::string path = directory + fileName;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) throwDamagedWorkbook(path);
    const std::string textName = workbookTextName(fileName);
    PendingTextFile text(directory, directory + textName, info.st_mode & 0666);
    std::vector<std::string> arguments{"convert", path, "--sheet", sheet, "--directory", directory};
    for (std::string& argument : limitArguments(limits)) arguments.push_back(std::move(argument));
    runWorkbookConverter(arguments, path, limits, text.fd());
    text.commit();
    return textName;
}

}  // namespace brevantor::conversion
