// The workbook readers run in a process of their own, so that whatever a
// hostile workbook does to them (a crash, an endless loop, memory without
// end) ends that process and becomes a refusal, never a crash of the dialog
// or the program. The process is the helper program "brevantor-convert",
// which lives beside the library that holds this code (libbrevantor.so, the
// same for the program and for a host), or, for the build's own tests, in
// the build tree; it is started without a shell, with the workbook's path as
// an argument, the text's descriptor as its descriptor 3 and a pipe as its
// standard output, on which it answers "O" and what was asked for, or "E"
// and the refusal's message.
//
// How it ended decides the refusal: its own message; a signal of the
// processor bound, or running three times that bound by the clock, is the
// time bound; the file bound is the text's; any other signal or a missing
// answer is a damaged workbook.
#pragma once

#include "conversion/Workbook.h"

#include <string>
#include <vector>

namespace brevantor::conversion {

/// The helper program's path; throws WorkbookError when it is not found.
std::string workbookConverterProgram();

/// Runs the helper with arguments (after the program's name) for the
/// workbook at path, handing it textFd (or none when -1), and returns what
/// it answered; throws WorkbookError as above.
std::string runWorkbookConverter(const std::vector<std::string>& arguments, const std::string& path,
                                 const WorkbookLimits& limits, int textFd);

}  // namespace brevantor::conversion
