// The two passes of PrepareStatementSchema. Each write replaces only the
// prepared file's section of "Schema.ini", atomically, so the sections of
// other files in the directory survive and a failed write leaves the old file.
// A preparation that fails after its first write puts the old file back byte
// for byte: the section still describes the file as it was last read, which
// the grid shows and the formula editor opens again.
#include "statement/StatementSchema.h"

#include "statement/SchemaFile.h"
#include "statement/SchemaIni.h"
#include "statement/StatementReader.h"

#include <exception>

namespace brevantor::statement {

std::string cannotWriteMessage(const std::string& directory) {
    return "目录" + directory + "不能写,请把文件拷贝到本地再打开!";
}

std::string diskFullMessage(const std::string& directory) {
    return "目录" + directory + "所在的磁盘已满,请腾出空间后再打开!";
}

std::optional<int> PrepareStatementSchema(const std::string& directory, const std::string& fileName,
                                          const StatementLayout& layout, core::MessageService& messages,
                                          std::optional<ReaderError>* cause) {
    auto warn = [&](const std::string& prompt) {
        messages.showMessage(prompt, core::kWarningOk, core::kMessageTitle);
        return std::nullopt;
    };
    try {
        if (!isSectionName(fileName) || !isWritableLayout(layout)) return warn(kCannotOpenFile);

        const std::optional<std::string> before = schemaFileBytes(directory);
        // Step 1: the section without columns.
        bool diskFull = false;
        const auto cannotWrite = [&] {
            return warn(diskFull ? diskFullMessage(directory) : cannotWriteMessage(directory));
        };
        if (!writeSchemaSection(directory, fileName, renderSchemaSection(fileName, layout, {}), &diskFull))
            return cannotWrite();
        auto restoreAndWarn = [&](const std::string& prompt) {
            restoreSchemaFile(directory, before);
            return warn(prompt);
        };

        // Step 2: the first pass reads the file under what was just written
        // and learns its columns; no row is kept.
        std::vector<std::u16string> names;
        try {
            names = discoverStatementFileColumns(directory, fileName);
        } catch (const InvalidTextError& refusal) {
            if (cause) cause->emplace(refusal);
            return restoreAndWarn(refusal.description());
        } catch (const ReaderError& refusal) {
            if (cause) cause->emplace(refusal);
            return restoreAndWarn(kCannotOpenFile);
        } catch (const std::exception&) {
            return restoreAndWarn(kCannotOpenFile);
        }

        // Step 3: the section again, with one col line per column.
        if (!writeSchemaSection(directory, fileName, renderSchemaSection(fileName, layout, names), &diskFull)) {
            restoreSchemaFile(directory, before);
            return cannotWrite();
        }
        return static_cast<int>(names.size());
    } catch (const std::exception& e) {
        return warn(e.what());
    }
}

}  // namespace brevantor::statement
