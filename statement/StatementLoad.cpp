// LoadStatementFile: read into a new table first, so the dialog never holds a
// half-read file; a failure leaves the dialog without a table.
#include "statement/StatementLoad.h"

#include "statement/ReaderError.h"
#include "statement/StatementError.h"
#include "statement/StatementReader.h"

#include <new>

namespace brevantor::statement {

namespace {

// Reads into a new table, puts it in the caller's place, lets the caller fill
// its grid, and only then stores the location; a failure in any step leaves
// the caller without a table.
template <class Pointer, class Fill>
void loadInto(const std::string& directory, const std::string& fileName, Pointer& table,
              core::UserSettings& settings, const Fill& fillGrid) {
    try {
        Pointer loaded(new StatementTable(readStatementFile(directory, fileName)));
        table = std::move(loaded);
        fillGrid(table);
        rememberStatementLocation(settings, directory, fileName);
    } catch (const core::RuntimeError&) {
        table.reset();
        throw;
    } catch (const std::bad_alloc&) {
        table.reset();
        throwReaderError(ReaderErrorKind::OutOfMemory, "内存不足,无法读入文件" + directory + fileName + "!");
    } catch (const std::exception& e) {
        // Failures of the settings service or of the grid leave as the
        // component's run-time error, so the dialogs report them the same way.
        table.reset();
        throwStatementError(e.what());
    }
}

}  // namespace

void rememberStatementLocation(core::UserSettings& settings, const std::string& directory,
                               const std::string& fileName) {
    try {
        settings.storeUserSetting("CM", "Oskavel", "Path", directory);
        settings.storeUserSetting("CM", "Oskavel", "FileName", fileName);
    } catch (const core::RuntimeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throwReaderError(ReaderErrorKind::OutOfMemory, "内存不足,无法读入文件" + directory + fileName + "!");
    } catch (const std::exception& e) {
        // A failure of the settings service leaves as the component's
        // run-time error, as a failed load does.
        throwStatementError(e.what());
    }
}

void LoadStatementFile(const std::string& directory, const std::string& fileName,
                       std::unique_ptr<StatementTable>& table, core::UserSettings& settings,
                       const std::function<void(const StatementTable&)>& fillGrid) {
    loadInto(directory, fileName, table, settings, [&](const std::unique_ptr<StatementTable>& t) {
        if (fillGrid) fillGrid(*t);
    });
}

void LoadStatementFile(const std::string& directory, const std::string& fileName,
                       std::shared_ptr<StatementTable>& table, core::UserSettings& settings,
                       const std::function<void(const std::shared_ptr<StatementTable>&)>& fillGrid) {
    loadInto(directory, fileName, table, settings, [&](const std::shared_ptr<StatementTable>& t) {
        if (fillGrid) fillGrid(t);
    });
}

}  // namespace brevantor::statement
