// What the converting process gives up before it opens a workbook: every
// descriptor but standard input, output, error and the text it writes (3);
// a core dump; more than its bounds of address space, processor time and
// bytes written to a file; new privileges (PR_SET_NO_NEW_PRIVS); and, on
// x86-64 Linux, through a seccomp filter, the network, running programs and
// making, renaming, removing or opening for writing any file. A call the
// filter refuses fails with EPERM, so that a reader meets an ordinary error.
#pragma once

#include "conversion/Workbook.h"

namespace brevantor::conversion {

/// Applies the above to the calling process within limits; textBytes is
/// the most its text may grow to. Returns false when a step the kernel
/// supports failed (the caller then does not convert).
bool enterConverterSandbox(const WorkbookLimits& limits, std::uint64_t textBytes);

}  // namespace brevantor::conversion
