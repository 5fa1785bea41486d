// The registry of the file kinds that become a text table: the one place
// that knows which kinds there are (MT940 and camt.053 statements, Excel
// 2003 XML spreadsheets, web pages' tables, workbooks), asked by the open
// options dialog and the command line for the kind of a file.
#pragma once

#include "conversion/TextTableKind.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::conversion {

class TextTableKinds {
public:
    /// The kinds the component knows.
    static const TextTableKinds& standard();

    explicit TextTableKinds(std::vector<std::unique_ptr<TextTableKind>> kinds);

    /// The kind of directory + fileName, by its name and first bytes;
    /// nullptr for a file that is read as text.
    const TextTableKind* kindOfFile(const std::string& directory, const std::string& fileName) const;

    /// The same for a name and first bytes already at hand.
    const TextTableKind* kindOf(std::string_view fileName, std::string_view firstBytes) const;

    /// The kinds in the order they are asked.
    const std::vector<std::unique_ptr<TextTableKind>>& all() const { return kinds_; }

private:
    std::vector<std::unique_ptr<TextTableKind>> kinds_;
};

}  // namespace brevantor::conversion
