// Parse failures in the program's own words. CLI11 keeps the parts of a
// failure only in its English text, so each kind of failure is recognised by
// its type and its parts are taken from that text in the form CLI11 builds it
// (Error.hpp); the option a name belongs to is then looked up in the command
// for what it expects. A text of an unknown form still gives a Chinese
// message, only without the name.
#include "UsageText.h"

#include <regex>
#include <vector>

namespace brevantor::cli {

namespace {

std::string inQuotes(const std::string& text) { return "“" + text + "”"; }

// "选项 --account" or "参数 NAME": options start with a dash, positionals do not.
std::string named(const std::string& name) { return (name.rfind('-', 0) == 0 ? "选项 " : "参数 ") + name; }

// What a value of the option is in words, from CLI11's name of its type.
std::string kindOfValue(const CLI::App* command, const std::string& name) {
    const CLI::Option* option = command ? command->get_option_no_throw(name) : nullptr;
    if (!option) return "有效的值";
    const std::string type = option->get_type_name();
    // Out of range or no number at all: the value is no whole number the
    // option can hold.
    if (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0) return "有效的整数";
    if (type.rfind("FLOAT", 0) == 0) return "数";
    return "有效的值";
}

// The names of command's subcommands, joined for a sentence.
std::string subcommandNames(const CLI::App* command) {
    std::string names;
    for (const CLI::App* sub : command->get_subcommands([](const CLI::App* app) { return !app->get_name().empty(); })) {
        if (!names.empty()) names += "、";
        names += sub->get_name();
    }
    return names;
}

// The first argument that nothing took, in the command or above it.
std::string firstLeftOver(const CLI::App* program) {
    const std::vector<std::string> left = program->remaining(true);
    return left.empty() ? std::string() : left.front();
}

std::string leftOverMessage(const std::string& argument) {
    if (argument.rfind('-', 0) == 0) return "没有选项" + inQuotes(argument) + "。";
    return "多余的参数" + inQuotes(argument) + "。";
}

// A required subcommand is missing, or what was given in its place is no
// subcommand of the command.
std::string missingCommandMessage(const CLI::App* program, const CLI::App* command) {
    const std::string given = firstLeftOver(program);
    if (!given.empty() && given.rfind('-', 0) == 0) return leftOverMessage(given);
    const std::string choices = "可用的命令：" + subcommandNames(command) + "。";
    if (given.empty()) return "缺少命令，" + choices;
    return commandPath(*command) + " 没有命令" + inQuotes(given) + "，" + choices;
}

std::string describe(const CLI::App* program, const CLI::App* command, const CLI::Error& failure) {
    const std::string text = failure.what();
    std::smatch parts;
    if (dynamic_cast<const CLI::RequiredError*>(&failure)) {
        if (text == "A subcommand is required") return missingCommandMessage(program, command);
        static const std::regex required("(\\S+) is required");
        if (std::regex_match(text, parts, required)) return "缺少" + named(parts[1]) + "。";
    } else if (dynamic_cast<const CLI::ExtrasError*>(&failure)) {
        if (const std::string left = firstLeftOver(program); !left.empty()) return leftOverMessage(left);
        static const std::regex extras("The following arguments? (?:was|were) not expected: (\\S+).*");
        if (std::regex_match(text, parts, extras)) return leftOverMessage(parts[1]);
    } else if (dynamic_cast<const CLI::ConversionError*>(&failure)) {
        static const std::regex conversion("Could not convert: (\\S+) = (.*)");
        if (std::regex_match(text, parts, conversion)) {
            const CLI::Option* option = command->get_option_no_throw(parts[1]);
            if (option && option->get_type_name().empty()) return named(parts[1]) + " 是开关，不带值。";
            return named(parts[1]) + " 的值" + inQuotes(parts[2]) + "不是" + kindOfValue(command, parts[1]) + "。";
        }
        static const std::regex flag("(\\S+): (?:too many inputs for a flag|Should be true/false or a number)");
        if (std::regex_match(text, parts, flag)) return named(parts[1]) + " 是开关，不带值。";
    } else if (dynamic_cast<const CLI::ValidationError*>(&failure)) {
        // The validators of this program say what is wrong in Chinese.
        static const std::regex validation("(\\S+): (.*)");
        if (std::regex_match(text, parts, validation)) return named(parts[1]) + "：" + parts[2].str();
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&failure)) {
        static const std::regex missing("(\\S+): \\d+ required \\S+ missing");
        if (std::regex_match(text, parts, missing)) return named(parts[1]) + " 缺少值。";
        static const std::regex once("(\\S+): At Most 1 required but received \\d+");
        if (std::regex_match(text, parts, once)) return named(parts[1]) + " 只能给出一次。";
        static const std::regex count(
            "(?:Expected (?:exactly|at least) \\d+ arguments to (\\S+), got \\d+|"
            "(\\S+): At (?:least|Most) \\d+ required but received \\d+)");
        if (std::regex_match(text, parts, count))
            return named(parts[1].matched ? parts[1].str() : parts[2].str()) + " 的值的个数不对。";
        static const std::regex flag("(\\S+) was given a disallowed flag override");
        if (std::regex_match(text, parts, flag)) return named(parts[1]) + " 是开关，不带值。";
    } else if (dynamic_cast<const CLI::RequiresError*>(&failure)) {
        static const std::regex requiresForm("(\\S+) requires (\\S+)");
        if (std::regex_match(text, parts, requiresForm))
            return named(parts[1]) + " 要与 " + parts[2].str() + " 一起给出。";
    } else if (dynamic_cast<const CLI::ExcludesError*>(&failure)) {
        static const std::regex excludes("(\\S+) excludes (\\S+)");
        if (std::regex_match(text, parts, excludes))
            return named(parts[1]) + " 不能与 " + parts[2].str() + " 一起给出。";
    }
    return "命令行有误。";
}

}  // namespace

const CLI::App* runningCommand(const CLI::App& program) {
    const CLI::App* command = &program;
    for (;;) {
        const auto chosen = command->get_subcommands();
        if (chosen.empty()) return command;
        command = chosen.front();
    }
}

std::string commandPath(const CLI::App& command) {
    std::string path = command.get_name();
    for (const CLI::App* up = command.get_parent(); up; up = up->get_parent()) path = up->get_name() + " " + path;
    return path;
}

std::string helpPointer(const CLI::App* command) { return "请运行 " + commandPath(*command) + " --help 查看用法。"; }

std::string usageMessage(const CLI::App* program, const CLI::Error& failure) {
    const CLI::App* command = runningCommand(*program);
    return describe(program, command, failure) + helpPointer(command);
}

}  // namespace brevantor::cli
