// The kinds converted in the converting process; see ConvertedKind.h.
#include "conversion/ConvertedKind.h"

#include "conversion/detail/ConverterProcess.h"
#include "conversion/detail/FileNames.h"

namespace brevantor::conversion {

// Hands listing, the choice of a default table and conversion to the converting process, passing
// the object itself as the reader together with its limits, so no file is parsed in these methods.
std::vector<std::string> ConvertedKind::tables(const std::string& path) const {
    return tablesInConverter(*this, path, limits_);
}

std::size_t ConvertedKind::defaultTable(const std::string& path) const {
    return defaultTableInConverter(*this, path, limits_);
}

std::string ConvertedKind::convert(const std::string& directory, const std::string& fileName,
                                   const std::string& table) const {
    // Asked once, so the name written and the name returned agree even where a derived kind
    // overrides textName.
    const std::string text = textName(fileName);
    convertInConverter(*this, directory, fileName, text, table, limits_);
    return text;
}

std::string ConvertedKind::textName(const std::string& fileName) const { return textTableName(fileName); }

}  // namespace brevantor::conversion
