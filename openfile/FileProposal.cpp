// A scheme proposed from a picked file; see FileProposal.h.
#include "openfile/FileProposal.h"

#include "core/RuntimeError.h"
#include "openfile/ScratchConversion.h"
#include "statement/SchemaFile.h"

namespace brevantor::openfile {

proposal::SchemeProposal proposeFromFile(const std::string& directory, const std::string& fileName,
                                         const conversion::TextTableKinds* kinds) {
    std::string text = directory + fileName;
    ScratchConversion scratch;
    if (const conversion::TextTableKind* kind = kinds ? kinds->kindOfFile(directory, fileName) : nullptr)
        text = scratch.convert(*kind, directory, fileName, "");
    const std::optional<std::string> bytes = statement::readWholeFile(text);
    if (!bytes) throw core::RuntimeError(53, "dlgDesign", "无法打开文件!");
    return proposal::proposeScheme(*bytes, fileName);
}

}  // namespace brevantor::openfile
