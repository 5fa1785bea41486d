// The readers of the kinds that become a text table run in a process of
// their own, so that whatever a hostile file does to them (a crash, an
// endless loop, memory without end) ends that process and becomes a
// refusal, never a crash of the dialog or the program. The process is the
// helper program "brevantor-convert", which lives beside the library that
// holds this code (libbrevantor.so, the same for the program and for a
// host), or, for the build's own tests, in the build tree; it is started
// without a shell, with the file's path and its reader's name as
// arguments, the text's descriptor as its descriptor 3 and a pipe as its
// standard output, on which it answers "O" and what was asked for, or "E"
// and the refusal's message.
//
// How it ended decides the refusal (the kind's, ConverterRefusals.h): its
// own message; a signal of the processor bound, or running three times
// that bound by the clock, is the time bound; the file bound is the
// text's; any other signal or a missing answer is a damaged file.
#pragma once

#include "conversion/TableReader.h"

#include <string>
#include <vector>

namespace brevantor::conversion {

/// The helper program's path; refuses through refusals when it is not found.
std::string converterProgram(const ConverterRefusals& refusals);

/// The tables reader lists for the file at path, read in the process.
std::vector<std::string> tablesInConverter(const TableReader& reader, const std::string& path,
                                           const WorkbookLimits& limits);

/// The table reader takes for the file at path when none is chosen.
std::size_t defaultTableInConverter(const TableReader& reader, const std::string& path, const WorkbookLimits& limits);

/// Converts directory + fileName (directory ends in "/") from table (empty:
/// the default) into directory + textName in the process, through a
/// PendingTextFile put in place only when the process wrote it whole.
void convertInConverter(const TableReader& reader, const std::string& directory, const std::string& fileName,
                        const std::string& textName, const std::string& table, const WorkbookLimits& limits);

}  // namespace brevantor::conversion
