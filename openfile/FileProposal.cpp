// A scheme proposed from a picked file; see FileProposal.h.
#include "openfile/FileProposal.h"

#include "core/RuntimeError.h"
#include "openfile/ScratchConversion.h"
#include "statement/SchemaFile.h"

#include <optional>

namespace brevantor::openfile {

namespace {

proposal::SchemeProposal proposeText(const std::string& text, const std::string& fileName) {
    const std::optional<std::string> bytes = statement::readWholeFile(text);
    if (!bytes) throw core::RuntimeError(53, "dlgDesign", "无法打开文件!");
    return proposal::proposeScheme(*bytes, fileName);
}

}  // namespace

proposal::SchemeProposal proposeFromFile(const std::string& directory, const std::string& fileName,
                                         const conversion::TextTableKinds* kinds) {
    const conversion::TextTableKind* kind = kinds ? kinds->kindOfFile(directory, fileName) : nullptr;
    if (!kind) return proposeText(directory + fileName, fileName);
    const std::vector<std::string> tables = kind->tables(directory + fileName);
    ScratchConversion scratch;
    if (tables.size() < 2) return proposeText(scratch.convert(*kind, directory, fileName, ""), fileName);
    // A cover sheet may come first: each table is proposed, and the one whose
    // proposal holds most formulas taken (the first of equals), as the
    // command line does.
    std::optional<proposal::SchemeProposal> best;
    for (const std::string& table : tables) {
        proposal::SchemeProposal proposed = proposeText(scratch.convert(*kind, directory, fileName, table), fileName);
        if (!best || proposal::filledFormulas(proposed) > proposal::filledFormulas(*best)) best = std::move(proposed);
    }
    return *best;
}

}  // namespace brevantor::openfile
