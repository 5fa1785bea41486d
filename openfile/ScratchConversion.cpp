// A table converted into a folder of its own; see ScratchConversion.h.
#include "openfile/ScratchConversion.h"

#include <QFile>
#include <QTemporaryDir>

namespace brevantor::openfile {

// Constructor and destructor are defined here because the header only forward-declares
// QTemporaryDir, which unique_ptr needs complete to delete.
ScratchConversion::ScratchConversion() = default;
ScratchConversion::~ScratchConversion() = default;

std::string ScratchConversion::convert(const conversion::TextTableKind& kind, const std::string& directory,
                                       const std::string& fileName, const std::string& table) {
    if (!folder_) folder_ = std::make_unique<QTemporaryDir>();
    const std::string source = directory + fileName;
    // Further tables of the same file reuse the link; linked_ is set only after linking succeeded,
    // so a failure is tried again.
    if (linked_ != source) {
        const QString link = folder_->filePath(QString::fromStdString(fileName));
        // QFile::link does not replace an existing entry, such as a file of the same name from
        // another directory.
        QFile::remove(link);
        if (!folder_->isValid() || !QFile::link(QString::fromStdString(source), link))
            throw conversion::ConversionError("无法打开文件!");
        linked_ = source;
    }
    const std::string folder = folder_->path().toStdString() + "/";
    return folder + kind.convert(folder, fileName, table);
}

}  // namespace brevantor::openfile
