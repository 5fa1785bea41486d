// libFuzzer target: the "Schema.ini" text on any input. The input is a file
// name, a NUL byte and the text of "Schema.ini" (without a NUL the whole
// input is the text and the name is "bank.csv").
//
// The section of the name is found and read into a layout; then a section
// that the component would write is put in place of it. Beyond "no crash":
// the written section reads back as written (header, format and column
// names), and the first section of any other file is left as it was.
#include "textforms/Utf.h"
#include "statement/SchemaIni.h"
#include "statement/StatementLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevantor::statement;

void require(bool condition) {
    if (!condition) std::abort();
}

// A column name that a col line carries unchanged: no line break, no quote,
// no blank at either end (those are trimmed) and no "[" at the start.
bool plainName(const std::u16string& name) {
    if (name.empty() || name.front() == u' ' || name.front() == u'\t' || name.back() == u' ' ||
        name.back() == u'\t' || name.front() == u'[')
        return false;
    for (char16_t c : name)
        if (c == u'\r' || c == u'\n' || c == u'"' || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFD) return false;
    return true;
}

// The name of the first section line of ini other than fileName.
std::optional<std::string> otherSection(std::string_view ini, std::string_view fileName) {
    std::size_t start = 0;
    while (start <= ini.size()) {
        std::size_t end = ini.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = ini.size();
        std::string_view line = ini.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                const std::string_view name = line.substr(1, line.size() - 2);
                if (name != fileName && isSectionName(name)) return std::string(name);
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view fileName = nul == std::string_view::npos ? std::string_view("bank.csv") : input.substr(0, nul);
    const std::string_view ini = nul == std::string_view::npos ? input : input.substr(nul + 1);

    // Reading: any section, any values.
    std::vector<std::u16string> names;
    if (const auto lines = findSchemaSection(ini, fileName)) {
        if (const auto layout = parseSchemaSection(*lines)) {
            for (const DeclaredColumn& column : layout->columns) {
                require(!column.name.empty());
                require(column.width >= 0);
                if (plainName(column.name) && names.size() < 300) names.push_back(column.name);
            }
        }
    }
    if (!isSectionName(fileName)) return 0;

    // Writing the component's own section and reading it back.
    const auto choice = ini.empty() ? 0u : static_cast<unsigned char>(ini.front()) % 4u;
    const std::string section =
        renderSchemaSection(fileName, layoutOf(static_cast<FieldLayout>(choice), choice % 2 == 1, u';'), names);
    const std::string replaced = replaceSchemaSection(ini, fileName, section);

    const auto lines = findSchemaSection(replaced, fileName);
    require(lines.has_value());
    const auto layout = parseSchemaSection(*lines);
    require(layout.has_value());
    require(layout->header == (choice % 2 == 1));
    require(layout->fields == static_cast<FieldLayout>(choice));
    if (choice == 3) require(layout->separator == u';');
    require(layout->columns.size() == names.size());
    for (std::size_t i = 0; i < names.size(); ++i) require(layout->columns[i].name == names[i]);

    if (const auto other = otherSection(ini, fileName)) require(findSchemaSection(replaced, *other) == findSchemaSection(ini, *other));
    return 0;
}
