// StatementTable: construction from the reader's parts and column captions.
#include "statement/StatementTable.h"

#include <cassert>

namespace brevantor::statement {

StatementTable::StatementTable(std::vector<std::u16string> names, StatementText text, CellExtents cells)
    : names_(std::move(names)), text_(std::move(text)), cells_(std::move(cells)) {
    rows_ = names_.empty() ? 0 : cells_.rows();
    assert(names_.empty() || cells_.columns() == names_.size());
}

StatementText StatementTable::takeText() {
    StatementText text = std::move(text_);
    *this = StatementTable();
    return text;
}

std::u16string StatementTable::captionOf(int column) {
    std::u16string caption = u"F";
    for (char c : std::to_string(column)) caption += static_cast<char16_t>(c);
    return caption;
}

}  // namespace brevantor::statement
