// File names as the kinds tell their files by them, and the name of the
// text a converted file becomes.
#pragma once

#include <string>
#include <string_view>

namespace brevantor::conversion {

/// Whether fileName ends in suffix, letter case ignored (ASCII).
bool endsWithIgnoringCase(std::string_view fileName, std::string_view suffix);

/// The name of the text file a converted file becomes, ".csv" after its
/// whole name ("june.xlsx" → "june.xlsx.csv", "june.sta" → "june.sta.csv"),
/// so that the cashier's own "june.csv" is never overwritten.
std::string textTableName(const std::string& fileName);

}  // namespace brevantor::conversion
