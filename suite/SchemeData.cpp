// Import schemes in the store.
#include "suite/detail/SchemeData.h"

#include "core/RowCondition.h"
#include "core/TargetFields.h"
#include "core/TextViews.h"
#include "suite/detail/SuiteError.h"

#include <utility>
#include <vector>

namespace brevantor::suite {
namespace {

// Keeps import schemes as rows of import_schemes: a scheme is the rows that share an FDesignname,
// one for each column with its formula. insert, saveAs, remove and updateFormula run in
// store_.write and take the table's lock before they check a name, so the check still holds when
// the rows are written; a refusal raised inside leaves nothing changed. A scheme to work on is
// looked up exactly, while a new name is held against the stored ones without regard to case.
constexpr const char* kSource = "Ferrowind.ImportUpdate";

}  // namespace

core::RecordSet SchemeData::importSet() {
    core::RecordSet set({"FID", "FDesignname", "FColumnName", "FFormula"});
    // Schemes come in the order of their lowest FID, each with its rows together. With A at 1 to
    // 6, B at 7 to 12 and a later row of A at 13, row 13 still comes before 7; sorting by FID
    // alone would split A.
    QSqlQuery query = store_.run(
        "SELECT s.FID, s.FDesignname, s.FColumnName, s.FFormula FROM import_schemes s"
        " JOIN (SELECT FDesignname, MIN(FID) AS first_fid FROM import_schemes GROUP BY FDesignname) f"
        " ON f.FDesignname = s.FDesignname ORDER BY f.first_fid, s.FID");
    while (query.next())
        set.appendRow({core::Variant::int32(query.value(0).toInt()), core::Variant::text(query.value(1).toString()),
                       core::Variant::text(query.value(2).toString()), core::Variant::text(query.value(3).toString())});
    return set;
}

// Compares in Qt rather than in SQL, so case folds alike whatever the database, and returns the
// stored spelling for refuseTaken's message.
std::optional<QString> SchemeData::storedName(const QString& name) {
    QSqlQuery query = store_.run("SELECT DISTINCT FDesignname FROM import_schemes");
    while (query.next()) {
        QString stored = query.value(0).toString();
        if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
    }
    return std::nullopt;
}

QString SchemeData::existingName(const QString& name) {
    // Found as typed, as the import finds its scheme: "t1" is not "T1".
    QSqlQuery query = store_.run("SELECT 1 FROM import_schemes WHERE FDesignname = ?", {name});
    if (!query.next()) raise(kNotFound, kSource, "引入方案“" + name + "”不存在！");
    return name;
}

void SchemeData::refuseTaken(const QString& name) {
    if (name.isEmpty()) raise(kRefused, kSource, "没有输入方案名！");
    if (auto stored = storedName(name)) raise(kRefused, kSource, "引入方案“" + *stored + "”已经存在！");
}

void SchemeData::insert(const QString& name) {
    store_.write([&] {
        store_.lock("import_schemes");
        refuseTaken(name);
        QSqlQuery row = store_.prepare("INSERT INTO import_schemes (FDesignname, FColumnName, FFormula) VALUES (?, ?, ?)");
        // The order of these inserts is the order importSet gives as long as FIDs rise. Formulas
        // start as QString(""), since Qt binds a null QString as NULL.
        for (const core::TargetField field : core::kSchemeOrder)
            store_.run(row, {name, core::qText(core::targetField(field).caption), QString("")});
    });
}

void SchemeData::saveAs(const QString& sourceName, const QString& newName) {
    store_.write([&] {
        store_.lock("import_schemes");
        const QString source = existingName(sourceName);
        // Saving "T1" as "t1", or as itself, is refused too, because the source's own name is
        // among those compared.
        refuseTaken(newName);
        std::vector<std::pair<QString, QString>> rows;
        QSqlQuery read = store_.run(
            "SELECT FColumnName, FFormula FROM import_schemes WHERE FDesignname = ? ORDER BY FID", {source});
        while (read.next()) rows.emplace_back(read.value(0).toString(), read.value(1).toString());
        QSqlQuery row = store_.prepare("INSERT INTO import_schemes (FDesignname, FColumnName, FFormula) VALUES (?, ?, ?)");
        for (const auto& [column, formula] : rows) store_.run(row, {newName, column, formula});
    });
}

void SchemeData::remove(const QString& name) {
    store_.write([&] {
        store_.lock("import_schemes");
        store_.run("DELETE FROM import_schemes WHERE FDesignname = ?", {existingName(name)});
    });
}

void SchemeData::updateFormula(const QString& name, const QString& columnName, const QString& formula) {
    store_.write([&] {
        store_.lock("import_schemes");
        const QString scheme = existingName(name);
        // The condition goes its own way because its row may have to be added or deleted; the
        // other columns must already have theirs.
        if (columnName == core::qText(core::kRowConditionCaption)) {
            updateCondition(scheme, formula);
            return;
        }
        QSqlQuery found =
            store_.run("SELECT 1 FROM import_schemes WHERE FDesignname = ? AND FColumnName = ?", {scheme, columnName});
        if (!found.next()) raise(kNotFound, kSource, "引入方案“" + scheme + "”中没有“" + columnName + "”一列！");
        store_.run("UPDATE import_schemes SET FFormula = ? WHERE FDesignname = ? AND FColumnName = ?",
                   {formula, scheme, columnName});
    });
}

void SchemeData::updateCondition(const QString& scheme, const QString& formula) {
    // The row is there only while there is a condition: a scheme without one
    // holds its six rows and nothing else, as every scheme did before.
    const QString caption = core::qText(core::kRowConditionCaption);
    // Blank text such as "  " removes the row, and removing one that isn't there is no error. The
    // trim serves this test only: other text is stored with its spaces.
    if (formula.trimmed().isEmpty()) {
        store_.run("DELETE FROM import_schemes WHERE FDesignname = ? AND FColumnName = ?", {scheme, caption});
        return;
    }
    QSqlQuery found =
        store_.run("SELECT 1 FROM import_schemes WHERE FDesignname = ? AND FColumnName = ?", {scheme, caption});
    if (found.next())
        store_.run("UPDATE import_schemes SET FFormula = ? WHERE FDesignname = ? AND FColumnName = ?",
                   {formula, scheme, caption});
    else
        store_.run("INSERT INTO import_schemes (FDesignname, FColumnName, FFormula) VALUES (?, ?, ?)",
                   {scheme, caption, formula});
}

}  // namespace brevantor::suite
