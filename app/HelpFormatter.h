// The --help pages in Chinese: CLI11's layout of a help page (description,
// usage line, arguments, options, commands, footer) with the program's own
// words, and columns that line up when a name or a description holds Chinese
// characters, which take two columns of a terminal each.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace brevantor::cli {

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();

    std::string make_description(const CLI::App* app) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_group(std::string group, bool isPositional, std::vector<const CLI::Option*> opts) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option(const CLI::Option* opt, bool isPositional) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;

private:
    // "  name    description\n", the description starting at the name column's
    // width, or on the next line when the name is wider.
    std::string row(const std::string& name, const std::string& description) const;
};

// The columns text takes on a terminal: two for each character of the wide
// ranges (CJK, full-width forms), one for every other character.
std::size_t displayWidth(const std::string& utf8);

}  // namespace brevantor::cli
