// LoadStatementFile without the grid: the step that the import dialog and the
// formula editor run to read a prepared statement file into their table and
// to remember where it was.
#pragma once

#include "core/UserSettings.h"
#include "statement/StatementTable.h"

#include <functional>
#include <memory>
#include <string>

namespace brevantor::statement {

/// Reads directory + fileName (directory ends in "/") under its section of
/// "Schema.ini" into a new table. On success the new table replaces table,
/// fillGrid (the dialog's grid fill, may be empty) runs on it, and the
/// location is stored under "CM", "Oskavel": "Path" = directory, then
/// "FileName" = fileName. On a failure in any step table is left empty,
/// nothing (more) is stored and the failure leaves as core::RuntimeError.
void LoadStatementFile(const std::string& directory, const std::string& fileName,
                       std::unique_ptr<StatementTable>& table, core::UserSettings& settings,
                       const std::function<void(const StatementTable&)>& fillGrid = {});

/// The same for a dialog whose file grid shares the table: fillGrid receives
/// the shared table, and the location is stored only after it has run.
void LoadStatementFile(const std::string& directory, const std::string& fileName,
                       std::shared_ptr<StatementTable>& table, core::UserSettings& settings,
                       const std::function<void(const std::shared_ptr<StatementTable>&)>& fillGrid);

/// Stores the location of a file read as LoadStatementFile stores it; a
/// failure leaves as the run-time error a failed load gives.
void rememberStatementLocation(core::UserSettings& settings, const std::string& directory,
                               const std::string& fileName);

}  // namespace brevantor::statement
