// Regular files only; see RegularFile.h.
#include "statement/detail/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::statement {

std::FILE* openRegularFile(const std::string& path, std::uint64_t* size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Reads of a regular file never wait anyway; the flag goes so that the
    // stream behaves as fopen's would.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

}  // namespace brevantor::statement
