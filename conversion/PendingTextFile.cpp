// The calling process's text file; see PendingTextFile.h.
#include "conversion/detail/PendingTextFile.h"

#include "statement/StatementSchema.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace brevantor::conversion {

// Holds a text under a random temporary name in the target's directory until commit() gives it the
// target's name. The constructor draws names until one can be created and opened. commit() syncs,
// closes and renames in that order and can run only once, since it gives up the descriptor. The
// destructor removes the temporary file when no commit succeeded.
PendingTextFile::PendingTextFile(const std::string& directory, const std::string& target, mode_t mode,
                                 const ConverterRefusals& refusals)
    : target_(target), directory_(directory), refusals_(refusals) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary_ = target + suffix;
        // O_EXCL fails with EEXIST on a name already there, even a symbolic link; only that error
        // is worth another name.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0)
        refusals_.refuse(errno == ENOSPC || errno == EDQUOT ? statement::diskFullMessage(directory)
                                                            : statement::cannotWriteMessage(directory));
}

PendingTextFile::~PendingTextFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) {
        std::error_code error;
        std::filesystem::remove(temporary_, error);
    }
}

void PendingTextFile::commit() {
    bool ok = ::fsync(fd_) == 0;
    const int syncError = errno;
    // close() stands before the && so that the descriptor is closed even when the sync failed.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary_, target_, error);
    if (!ok && (syncError == ENOSPC || syncError == EDQUOT)) refusals_.refuse(statement::diskFullMessage(directory_));
    if (!ok || error) refusals_.refuse(statement::cannotWriteMessage(directory_));
    committed_ = true;
}

}  // namespace brevantor::conversion
