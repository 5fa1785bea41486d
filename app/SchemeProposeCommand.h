// "scheme propose": a scheme proposed from a statement file, printed, and
// with --name saved and the file prepared for it.
#pragma once

#include <CLI/CLI.hpp>

namespace brevantor::cli {

struct Context;

// Adds "propose FILE [--name NAME] [--sheet S]" to the scheme group.
void addSchemeProposeCommand(CLI::App& schemeGroup, Context& ctx);

}  // namespace brevantor::cli
