// The text a command reads for a file that becomes a text table (an Excel
// workbook): once the file has been converted and its text prepared
// ("file prepare today.xlsx …"), every command given the file's own name
// reads the text beside it (today.csv) under that text's section, and
// only a command that is asked to (--format, --sheet) converts or prepares
// again.
#pragma once

#include <string>

namespace brevantor::cli {

// Whether the text beside a converted file has been written and prepared.
bool hasPreparedText(const std::string& path);

// The prepared file to read for PATH: PATH itself for a file read as
// text, the text beside it for a converted file. Refuses (Refusal) a PATH
// without a section, naming the command that prepares it, and a converted
// file changed after its text was written, which would read yesterday's
// text for today's file.
std::string preparedTextOf(const std::string& path);

}  // namespace brevantor::cli
