// LoadStatementFile: read into a new table first, so the dialog never holds a
// half-read file; a failure leaves the dialog without a table.
#include "statement/StatementLoad.h"

#include "statement/StatementError.h"
#include "statement/StatementReader.h"

#include <new>

namespace brevantor::statement {

void LoadStatementFile(const std::string& directory, const std::string& fileName,
                       std::unique_ptr<StatementTable>& table, host::UserSettings& settings,
                       const std::function<void(const StatementTable&)>& fillGrid) {
    try {
        auto loaded = std::make_unique<StatementTable>(readStatementFile(directory, fileName));
        table = std::move(loaded);
        if (fillGrid) fillGrid(*table);
        settings.storeUserSetting("CM", "Oskavel", "Path", directory);
        settings.storeUserSetting("CM", "Oskavel", "FileName", fileName);
    } catch (const host::RuntimeError&) {
        table.reset();
        throw;
    } catch (const std::bad_alloc&) {
        table.reset();
        throwStatementError("内存不足,无法读入文件" + directory + fileName + "!");
    } catch (const std::exception& e) {
        // Failures of the settings service or of the grid leave as the
        // component's run-time error, so the dialogs report them the same way.
        table.reset();
        throwStatementError(e.what());
    }
}

}  // namespace brevantor::statement
