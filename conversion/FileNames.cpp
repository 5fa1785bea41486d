// File names of the converted files and their texts; see FileNames.h.
#include "conversion/detail/FileNames.h"

namespace brevantor::conversion {

// Compares the end of a name with a suffix byte by byte, folding just A to Z, so the result
// doesn't depend on the locale and other bytes must match exactly.
bool endsWithIgnoringCase(std::string_view fileName, std::string_view suffix) {
    if (fileName.size() < suffix.size()) return false;
    const std::string_view tail = fileName.substr(fileName.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = tail[i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Keeps the old extension: "may.sta" becomes "may.sta.csv".
std::string textTableName(const std::string& fileName) { return fileName + ".csv"; }

}  // namespace brevantor::conversion
