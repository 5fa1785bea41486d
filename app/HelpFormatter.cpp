// Help pages in the program's own words, laid out as CLI11 lays them out.
#include "HelpFormatter.h"

#include <sstream>

namespace brevantor::cli {

namespace {

// The words of a value by CLI11's name of the option's type.
std::string valueWord(const CLI::Option* opt) {
    // Only the start of the type name is compared, because CLI11 can append validator descriptions
    // to it. UINT needs its own test since it does not begin with INT.
    const std::string type = opt->get_type_name();
    if (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0) return "整数";
    if (type.rfind("FLOAT", 0) == 0) return "数";
    return "文本";
}

// Tells whether a code point takes two terminal columns. displayWidth decodes the UTF-8 first, so
// the ranges are code points, not bytes.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::size_t displayWidth(const std::string& utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the shifted mask below keeps its payload
        // bits. For 参 (E5 8F 82) the length is 3, the mask 0x0F leaves 5, and two steps of six
        // bits give 0x53C2, which is wide and adds 2.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The bound on i + k keeps a sequence cut off at the end of the string from being read
        // past it.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        width += isWide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

HelpFormatter::HelpFormatter() {
    column_width(32);
    label("Positionals", "参数");
}

std::string HelpFormatter::row(const std::string& name, const std::string& description) const {
    std::string line = "  " + name;
    if (description.empty()) return line + "\n";
    const std::size_t width = displayWidth(line);
    // A name that exactly fills the column also moves its description down, as no space would be
    // left between them. This test also keeps the unsigned subtraction below from wrapping.
    if (width >= column_width_) return line + "\n" + std::string(column_width_, ' ') + description + "\n";
    return line + std::string(column_width_ - width, ' ') + description + "\n";
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : description + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    std::string usage = "用法：" + name;
    // The lambdas select by form: named options collapse into one word, while each positional is
    // spelled out in the usage line.
    if (!app->get_options([](const CLI::Option* opt) { return opt->nonpositional(); }).empty()) usage += " [选项]";
    for (const CLI::Option* opt : app->get_options([](const CLI::Option* opt) { return opt->get_positional(); }))
        usage += " " + make_option_usage(opt);
    // Nameless subcommands are CLI11's option groups, which a user cannot type as a command.
    // Brackets mark the command as optional, so a group with require_subcommand(1) shows it
    // without them.
    if (!app->get_subcommands([](const CLI::App* sub) { return !sub->get_disabled() && !sub->get_name().empty(); })
             .empty())
        usage += app->get_require_subcommand_min() == 0 ? " [命令]" : " 命令";
    return usage + "\n";
}

std::string HelpFormatter::make_group(std::string group, bool isPositional,
                                      std::vector<const CLI::Option*> opts) const {
    std::string out = "\n" + group + "：\n";
    for (const CLI::Option* opt : opts) out += make_option(opt, isPositional);
    return out;
}

// In All mode each subcommand contributes its own help text, otherwise one row from
// make_subcommand. Without named subcommands the heading is left out too.
std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
    const auto subs = app->get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
    if (subs.empty()) return std::string();
    std::string out = "\n命令：\n";
    for (const CLI::App* sub : subs)
        out += mode == CLI::AppFormatMode::All ? sub->help(sub->get_name(), CLI::AppFormatMode::Sub) + "\n"
                                               : make_subcommand(sub);
    return out;
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    return row(sub->get_name(), sub->get_description());
}

std::string HelpFormatter::make_option(const CLI::Option* opt, bool isPositional) const {
    // The value word and the notes count towards the name column. A required integer option
    // --account gives "  --account 整数（必需）", 24 columns wide, so 8 spaces follow before the
    // description.
    return row(make_option_name(opt, isPositional) + make_option_opts(opt), make_option_desc(opt));
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    std::string out;
    // A flag has no type name: it takes no value.
    if (opt->get_type_size() != 0 && !opt->get_type_name().empty()) {
        if (!opt->get_positional()) out += " " + valueWord(opt);
        if (opt->get_required()) out += "（必需）";
    }
    // This stands outside the type test so that flags show it as well: a flag --header that needs
    // --format gets "（与 --format 一起）".
    if (!opt->get_needs().empty()) {
        out += "（与";
        for (const CLI::Option* other : opt->get_needs()) out += " " + other->get_name();
        out += " 一起）";
    }
    return out;
}

}  // namespace brevantor::cli
