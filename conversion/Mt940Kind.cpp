// The MT940 kind on the MT940 reading.
#include "conversion/Mt940Kind.h"

#include "conversion/FileNames.h"

namespace brevantor::conversion {

bool Mt940Kind::recognises(std::string_view fileName, std::string_view firstBytes) const {
    return looksLikeMt940(firstBytes) || endsWithIgnoringCase(fileName, ".sta") ||
           endsWithIgnoringCase(fileName, ".mt940") || endsWithIgnoringCase(fileName, ".940");
}

void Mt940Kind::readEntries(std::string_view text, const std::string& path, const StatementEntrySink& sink) const {
    readMt940Messages(text, path, sink);
}

}  // namespace brevantor::conversion
