// Opening a file for reading only when it is a regular file once symbolic
// links are followed. A FIFO would block the open, or the first read, for
// ever, and a device such as /dev/zero never ends: neither is a statement
// file nor a "Schema.ini". The open itself never waits (O_NONBLOCK), and the
// kind is checked on the opened file, so the file cannot be swapped between
// the check and the reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace brevantor::statement {

/// path opened for binary reading, its size in *size when given; nullptr
/// when it cannot be opened or is not a regular file.
std::FILE* openRegularFile(const std::string& path, std::uint64_t* size = nullptr);

}  // namespace brevantor::statement
