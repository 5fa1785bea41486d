// File names as the kinds tell their files by them.
#pragma once

#include <string_view>

namespace brevantor::conversion {

/// Whether fileName ends in suffix, letter case ignored (ASCII).
bool endsWithIgnoringCase(std::string_view fileName, std::string_view suffix);

}  // namespace brevantor::conversion
