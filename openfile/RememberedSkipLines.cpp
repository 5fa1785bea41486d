// The check of a remembered number of lines to skip; see RememberedSkipLines.h.
#include "openfile/RememberedSkipLines.h"

#include "proposal/ProposedOptions.h"

namespace brevantor::openfile {

bool rememberedSkipMeant(std::string_view firstBytes, int skipLines) {
    if (skipLines == 0) return true;
    return proposal::sniffOptions(firstBytes).skipLines == skipLines;
}

}  // namespace brevantor::openfile
