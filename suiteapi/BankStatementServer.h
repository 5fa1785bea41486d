// The suite's bank-statement server: the import schemes
// (Ferrowind.ImportInfo, Ferrowind.ImportUpdate) and the posting of
// statement lines (Ferrowind.BankNoteUpdate), from a list or pulled line by
// line from a source. Every operation takes the properties text first;
// failures are RuntimeErrors.
#pragma once

#include "core/KeyedRecordList.h"
#include "core/RecordSet.h"
#include "suiteapi/PostingLineSource.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstdint>

namespace brevantor::suiteapi {

class ImportInfo : public SuiteObject {
public:
    // The rows of all schemes (FID, FDesignname, FColumnName, FFormula), the
    // rows of one scheme next to each other in ascending FID: one per target
    // field, and one more under "行条件" (core::kRowConditionCaption) for a
    // scheme with a row condition.
    virtual core::RecordSet GetImportSet(const QString& propsString) = 0;
};

class ImportUpdate : public SuiteObject {
public:
    // A new scheme with one row per target field and empty formulas.
    virtual void InsertImportSet(const QString& propsString, const QString& name) = 0;
    // A copy of the source scheme's rows under newName.
    virtual void SaveAsImportSet(const QString& propsString, const QString& sourceName, const QString& newName) = 0;
    // All rows of the scheme gone.
    virtual void DeleteImportSet(const QString& propsString, const QString& name) = 0;
    // FFormula of the scheme's row with that FColumnName replaced. Under
    // "行条件" the scheme's row condition: its row is added when there is
    // none, and a blank formula removes it.
    virtual void UpdateFormula(const QString& propsString, const QString& name, const QString& columnName,
                               const QString& formula) = 0;
};

class BankNoteUpdate : public SuiteObject {
public:
    // Posts the records of lines as statement lines of the account in (year,
    // period) for user; on return lines holds what was posted.
    virtual void Append(const QString& propsString, std::int32_t accountItemId, std::int32_t year,
                        std::int32_t period, const QString& userName, core::KeyedRecordList& lines,
                        std::int16_t mode) = 0;

    // Posts the lines of source as Append posts a list of their records, all
    // of them or none, without a list: the server pulls each line when it
    // stores it. A server that takes only lists is handed their records.
    virtual void AppendFrom(const QString& propsString, std::int32_t accountItemId, std::int32_t year,
                            std::int32_t period, const QString& userName, PostingLineSource& lines,
                            std::int16_t mode) {
        core::KeyedRecordList records = recordsOf(lines);
        Append(propsString, accountItemId, year, period, userName, records, mode);
    }
};

}  // namespace brevantor::suiteapi
