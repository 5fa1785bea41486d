// What the fuzz targets that write files share: a check that aborts (so that
// libFuzzer reports the input), and a scratch directory of the process's own
// that is removed when the fuzzer ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brevantor::fuzzing {

inline void require(bool condition) {
    if (!condition) std::abort();
}

namespace detail {

// The scratch path, kept from the first call on; it is made before the exit
// handler is registered, so it outlives that handler.
inline std::filesystem::path& scratchPath() {
    static std::filesystem::path path;
    return path;
}

inline void removeScratch() {
    std::error_code error;
    std::filesystem::remove_all(scratchPath(), error);
}

}  // namespace detail

/// The directory (ending in "/") named after tag and the process id, made
/// on the first call and removed at exit.
inline const std::string& scratchDirectory(const std::string& tag) {
    static const std::string directory = [&] {
        detail::scratchPath() =
            std::filesystem::temp_directory_path() / ("brevantor-" + tag + "-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(detail::scratchPath());
        std::atexit(detail::removeScratch);
        return detail::scratchPath().string() + "/";
    }();
    return directory;
}

}  // namespace brevantor::fuzzing
