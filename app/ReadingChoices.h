// --skip-lines and --encoding of "file prepare" and "import": the reading
// options of the open options dialog on the command line.
#pragma once

#include "statement/ReadingOptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace brevantor::cli {

struct Context;

// The two options as typed; empty when not given.
struct ReadingChoiceTexts {
    std::string skipLines;
    std::string encoding;
};

// Adds --skip-lines N and --encoding E to cmd; returns the two options so
// that a caller can make them need another one.
std::pair<CLI::Option*, CLI::Option*> addReadingOptions(CLI::App& cmd, ReadingChoiceTexts& texts);

// The reading options of the texts, or nothing after reporting wrong usage
// (exit 2): a number of lines that is not a whole number from 0 to 1000
// gets the dialog's own refusal, an encoding that is none of auto, utf-8,
// gb18030, utf-16le, utf-16be (or their code pages; letter case ignored) a
// list of them.
std::optional<statement::ReadingOptions> readingOptionsOf(Context& ctx, const ReadingChoiceTexts& texts);

}  // namespace brevantor::cli
