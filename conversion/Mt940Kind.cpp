// The MT940 kind on the MT940 reading.
#include "conversion/Mt940Kind.h"

#include "conversion/detail/FileNames.h"
#include "conversion/detail/WholeFile.h"

namespace brevantor::conversion {

// Recognises MT940 files and feeds their entries to the shared table writing. The first bytes are
// tested before the names, so a statement is found under a foreign extension too.
bool Mt940Kind::recognises(std::string_view fileName, std::string_view firstBytes) const {
    return looksLikeMt940(firstBytes) || endsWithIgnoringCase(fileName, ".sta") ||
           endsWithIgnoringCase(fileName, ".mt940") || endsWithIgnoringCase(fileName, ".940");
}

void Mt940Kind::readEntries(const std::string& path, const WorkbookLimits& limits,
                            const StatementEntrySink& sink) const {
    // The temporary file text lives until this call ends, which the reader's views into it need.
    readMt940Messages(readUtf8File(path, noun(), limits).view(), path, sink);
}

const ConverterRefusals& Mt940Kind::refusals() const {
    static const ConverterRefusals refusals = ConverterRefusals::of("MT940对账单");
    return refusals;
}

}  // namespace brevantor::conversion
