// Stand-ins for the scheme dialogs' tests: the bank-statement server's scheme
// store in memory (with failures on demand), remembered user settings in
// memory, a prepared statement file in a temporary directory, and a scoped
// answerer of message boxes.
#pragma once

#include "core/RuntimeError.h"
#include "core/UserSettings.h"
#include "schemes/SchemeServer.h"
#include "statement/StatementSchema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace brevantor::uitest {

// The scheme rows kept as the server keeps them: a scheme's rows together,
// FIDs ascending; InsertImportSet adds the six target fields.
class FakeSchemeServer : public schemes::SchemeServer {
public:
    std::vector<schemes::SchemeRow> rows;
    std::vector<std::tuple<QString, QString, QString>> formulaUpdates;  // scheme, field, formula
    QStringList calls;                                                   // operation names in order
    QString failing;  // the operation that throws, e.g. "DeleteImportSet"

    void addScheme(const QString& name, const QStringList& formulas = {}) {
        static const char* fields[] = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};
        for (int i = 0; i < 6; ++i)
            rows.push_back({++lastId_, name, QString::fromUtf8(fields[i]), formulas.value(i)});
    }

    std::vector<schemes::SchemeRow> getImportSet() override {
        enter("GetImportSet");
        return rows;
    }
    void insertImportSet(const QString& name) override {
        enter("InsertImportSet:" + name);
        addScheme(name);
    }
    void saveAsImportSet(const QString& source, const QString& name) override {
        enter("SaveAsImportSet:" + source + ">" + name);
        std::vector<schemes::SchemeRow> copies;
        for (const schemes::SchemeRow& row : rows)
            if (row.designName == source) copies.push_back({++lastId_, name, row.columnName, row.formula});
        rows.insert(rows.end(), copies.begin(), copies.end());
    }
    void deleteImportSet(const QString& name) override {
        enter("DeleteImportSet:" + name);
        std::erase_if(rows, [&](const schemes::SchemeRow& row) { return row.designName == name; });
    }
    void updateFormula(const QString& scheme, const QString& field, const QString& formula) override {
        enter("UpdateFormula:" + scheme);
        formulaUpdates.emplace_back(scheme, field, formula);
        bool found = false;
        for (schemes::SchemeRow& row : rows)
            if (row.designName == scheme && row.columnName == field) {
                row.formula = formula;
                found = true;
            }
        // The row condition's row comes with its formula and goes with a blank one.
        if (field == QString::fromUtf8("行条件")) {
            if (formula.trimmed().isEmpty())
                std::erase_if(rows, [&](const schemes::SchemeRow& row) {
                    return row.designName == scheme && row.columnName == field;
                });
            else if (!found)
                rows.push_back({++lastId_, scheme, field, formula});
        }
    }
    // The scheme's row condition, as a row of its own after its fields.
    void addCondition(const QString& name, const QString& formula) {
        rows.push_back({++lastId_, name, QString::fromUtf8("行条件"), formula});
    }

private:
    void enter(const QString& call) {
        calls.append(call);
        if (!failing.isEmpty() && call.startsWith(failing)) throw core::RuntimeError(-2147217900, "Ferrowind", "服务器拒绝了请求");
    }
    qint64 lastId_ = 0;
};

class MemorySettings : public core::UserSettings {
public:
    std::map<std::string, std::string> values;  // "application/section/key" -> value

    std::string loadUserSetting(const std::string& application, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override {
        auto it = values.find(application + "/" + section + "/" + key);
        return it == values.end() ? defaultValue : it->second;
    }
    void storeUserSetting(const std::string& application, const std::string& section, const std::string& key,
                          const std::string& value) override {
        values[application + "/" + section + "/" + key] = value;
    }
    void remember(const std::string& path, const std::string& fileName) {
        values["CM/Oskavel/Path"] = path;
        values["CM/Oskavel/FileName"] = fileName;
    }
};

// A comma-separated statement file without header, prepared with its
// "Schema.ini" in a directory of its own.
class StatementFile {
public:
    StatementFile(const QString& fileName, const QByteArray& content, core::MessageService& messages)
        : fileName_(fileName.toStdString()) {
        directory_ = dir_.path().toStdString() + "/";
        QFile file(dir_.filePath(fileName));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        statement::PrepareStatementSchema(directory_, fileName_,
                                          statement::layoutOf(statement::FieldLayout::CsvDelimited, false), messages);
    }
    const std::string& directory() const { return directory_; }
    const std::string& fileName() const { return fileName_; }

private:
    QTemporaryDir dir_;
    std::string directory_;
    std::string fileName_;
};

// Answers every message box that appears while it lives by pressing the
// button captioned `button` (the default button when empty), and records what
// each showed. Scoped, so that no answer is left waiting for a later test.
class MessageAnswerer {
public:
    struct Seen {
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultButton;
        QString escapeButton;
    };
    std::vector<Seen> seen;

    explicit MessageAnswerer(const QString& button = QString()) : button_(button) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
    QString lastText() const { return seen.empty() ? QString() : seen.back().text; }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        Seen s{box->text(), box->windowTitle(), box->icon(),
               box->defaultButton() ? box->defaultButton()->text() : QString(),
               box->escapeButton() ? box->escapeButton()->text() : QString()};
        seen.push_back(s);
        QAbstractButton* target = box->defaultButton();
        for (QAbstractButton* candidate : box->buttons())
            if (!button_.isEmpty() && candidate->text() == button_) target = candidate;
        if (!target) target = box->buttons().value(0);
        if (target) target->click();
    }
    QString button_;
    QTimer timer_;
};

}  // namespace brevantor::uitest
