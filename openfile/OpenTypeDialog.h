// dlgOpenType, "文本文件打开方式": asks how a statement file is laid out (one of
// four layouts, the custom separator, whether the first line holds column
// titles), prepares the file's "Schema.ini" on OK and closes only when that
// succeeded, and remembers its three choices for the next time. Below the
// layout, in a frame of their own, the reading options: the lines before the
// header and the file's encoding, remembered as well, and for a file that
// becomes a text table (an Excel workbook) the table to read. Such a file is
// converted on OK into the comma-separated text file beside it, which is then
// prepared as 逗号分隔 whatever layout the list shows (the controls its kind
// decides are disabled meanwhile, and what they remember stays as it was).
// Beside them a preview of the file's first lines as the reader will read
// them under the options the controls show (the sheet chosen converted into
// a folder of its own, nothing beside the file), and 自动识别(&A), which fills
// the controls with the options guessed from the file; nothing is written
// before OK.
#pragma once

#include "core/KeyedRecord.h"
#include "openfile/OpenTypeServices.h"
#include "openfile/StatementPreview.h"
#include "statement/StatementLayout.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace brevantor::openfile {

class ScratchConversion;

class OpenTypeDialog : public QDialog {
    Q_OBJECT
public:
    // The four layouts in the order cboFormat lists them.
    static const QStringList& formatEntries();
    // The layout a layout entry, its separator and the header option choose.
    static statement::StatementLayout layoutFor(const QString& entry, const QString& separator, bool header);
    // The encodings in the order cboEncoding lists them, 自动 first.
    static const QStringList& encodingEntries();

    // Builds the form and runs its load step (fills cboFormat, restores the
    // remembered options).
    explicit OpenTypeDialog(OpenTypeServices services, QWidget* parent = nullptr);
    // Unloads (stores the options as the controls stand) if not done yet.
    ~OpenTypeDialog() override;

    // The statement file to prepare: "Path" (its directory, ending in the
    // separator) and "FileName"; kept until the dialog unloads, read on OK.
    void setDict(const core::KeyedRecord& dict);

    // The file that OK prepared and the caller loads: the dict's file, or
    // for a file that becomes a text table the text file it became.
    const std::string& preparedFileName() const { return preparedFileName_; }

    // "True" after a successful OK, "False" after Cancel, "" otherwise.
    const QString& tag() const { return tag_; }

    // Stores the three options once more from the controls; runs once.
    void unload();

    // Esc is the Cancel button; closing by the title bar only hides.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The controls as the file's own section says, or no lines skipped
    // for a file without one.
    void showOwnSection();
    void buildForm();
    void load();
    void applyLayoutRule();
    void onOk();
    void onCancel();
    void storeOptions(const QString& separator);
    void buildReadingFrame();
    std::optional<statement::ReadingOptions> readingOptions();
    void onConvertedOk();
    std::string dictText(const char* name) const;
    void report(const std::exception& failure);
    void buildPreviewFrame();
    // The preview of the file under the options as the controls stand.
    void refreshPreview();
    // 自动识别: the controls filled with the options guessed from the file.
    void onAutoDetect();
    // The first lines of the text the options read: the file's own, or for
    // a file that becomes a text table those of the chosen table converted
    // into a folder of the dialog's; nothing, with why, when they cannot be
    // had.
    std::optional<FirstBytes> previewBytes(std::string& failure);

    OpenTypeServices services_;
    core::KeyedRecord dict_;
    QString tag_;
    bool unloaded_ = false;
    const conversion::TextTableKind* kind_ = nullptr;  // the dict's file becomes a text table
    std::string tableFailure_;       // why its tables could not be listed, shown on OK
    std::string preparedFileName_;
    bool holdPreview_ = false;                      // setDict is filling the controls
    std::optional<FirstBytes> firstBytes_;          // the dict's text file's first bytes
    std::map<QString, FirstBytes> convertedBytes_;  // a converted table's first bytes, by table
    std::unique_ptr<ScratchConversion> scratch_;    // where the tables are converted for the preview

    QGroupBox* frame_ = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboFormat = nullptr;
    QLabel* lblDelimiter = nullptr;
    QLineEdit* txtDelimiter = nullptr;
    QCheckBox* chkHeader = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAuto = nullptr;

    QGroupBox* Frame2 = nullptr;
    QLabel* lblSkipLines = nullptr;
    QLineEdit* txtSkipLines = nullptr;
    QLabel* lblEncoding = nullptr;
    QComboBox* cboEncoding = nullptr;
    QLabel* lblSheet = nullptr;
    QComboBox* cboSheet = nullptr;

    QGroupBox* Frame3 = nullptr;
    QTableWidget* spdPreview = nullptr;
    QLabel* lblPreview = nullptr;  // why the options cannot read the file
};

}  // namespace brevantor::openfile
