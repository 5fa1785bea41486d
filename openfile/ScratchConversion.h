// A file that becomes a text table (a workbook) converted into a folder of
// its own, for a look at its text before anything is written beside the
// file: the open options dialog's preview and 自动识别, and the scheme
// proposed from a file. The file is linked into the folder, so it is not
// copied; the folder goes with the object.
#pragma once

#include "conversion/TextTableKind.h"

#include <memory>
#include <string>

class QTemporaryDir;

namespace brevantor::openfile {

class ScratchConversion {
public:
    ScratchConversion();
    ~ScratchConversion();
    ScratchConversion(const ScratchConversion&) = delete;
    ScratchConversion& operator=(const ScratchConversion&) = delete;

    /// Converts table (empty: the kind's default) of directory + fileName
    /// (directory ends in "/") and returns the full name of the text it
    /// became; throws conversion::ConversionError.
    std::string convert(const conversion::TextTableKind& kind, const std::string& directory,
                        const std::string& fileName, const std::string& table);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::string linked_;  // the file linked into the folder
};

}  // namespace brevantor::openfile
