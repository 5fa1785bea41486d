// The open options dialog's preview of the file's first lines and its
// 自动识别 button: both read the text the options will read (a workbook's
// chosen table converted into a folder of the dialog's own, so nothing is
// written beside the file before OK).
#include "openfile/OpenTypeDialog.h"

#include "host/AccessibleNames.h"
#include "host/DialogFonts.h"
#include "host/ListServices.h"
#include "openfile/ScratchConversion.h"
#include "openfile/StatementPreview.h"
#include "proposal/ProposedOptions.h"
#include "statement/StatementTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace brevantor::openfile {

namespace {

// Must match the position of that entry in formatEntries(); onAutoDetect also relies on the list's
// order, with the fixed indices 0 to 2 for the other layouts.
constexpr int kCustomIndex = 3;  // 自定义分隔符 in cboFormat

QString qText(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

// The grid and the message label get the same rectangle. The label is created second, so it stacks
// above the grid, and its filled background hides the cells whenever refreshPreview shows it.
void OpenTypeDialog::buildPreviewFrame() {
    Frame3 = new QGroupBox(QString::fromUtf8("预览"), this);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(host::twipsRect(5010, 90, 5460, 3480));
    host::makeClassicFrame(Frame3);

    spdPreview = new QTableWidget(Frame3);
    spdPreview->setObjectName("spdPreview");
    spdPreview->setGeometry(host::twipsRect(105, 285, 5250, 3090));
    spdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    spdPreview->setSelectionMode(QAbstractItemView::NoSelection);
    spdPreview->verticalHeader()->setDefaultSectionSize(spdPreview->fontMetrics().height() + 4);
    spdPreview->horizontalHeader()->setDefaultSectionSize(host::twips(1200));
    host::nameByCaption(spdPreview, Frame3->title());

    // Over the grid, when the options cannot read the file: why.
    lblPreview = new QLabel(Frame3);
    lblPreview->setObjectName("lblPreview");
    lblPreview->setGeometry(host::twipsRect(105, 285, 5250, 3090));
    lblPreview->setWordWrap(true);
    lblPreview->setAlignment(Qt::AlignCenter);
    lblPreview->setAutoFillBackground(true);
    lblPreview->hide();
}

// An empty result has two meanings: with failure filled in, the text could not be had; with
// failure left empty, no file has been set yet. onAutoDetect depends on this to stay silent in the
// second case.
std::optional<FirstBytes> OpenTypeDialog::previewBytes(std::string& failure) {
    const core::Variant name = dict_.get(QStringLiteral("FileName"));
    if (name.type() != core::Variant::Type::Text) return std::nullopt;
    if (!kind_) {
        if (!firstBytes_) failure = "无法打开文件!";
        return firstBytes_;
    }
    if (!tableFailure_.empty()) {
        failure = tableFailure_;
        return std::nullopt;
    }
    const QString table = cboSheet->currentText();
    // Kept by table name, so going back to a table already shown does not convert it again. Only
    // successes are stored; a table that failed is tried again on the next call.
    if (const auto kept = convertedBytes_.find(table); kept != convertedBytes_.end()) return kept->second;
    try {
        // The table is converted into a folder of the dialog's: the text
        // beside the file is OK's to write.
        if (!scratch_) scratch_ = std::make_unique<ScratchConversion>();
        const std::optional<FirstBytes> first =
            readFirstBytes(scratch_->convert(*kind_, dictText("Path"), dictText("FileName"), table.toStdString()));
        // Thrown inside the try, so an unreadable result ends up in failure by the same path as a
        // refused conversion.
        if (!first) throw conversion::ConversionError("无法打开文件!");
        return convertedBytes_[table] = *first;
    } catch (const std::exception& refusal) {
        failure = core::toRuntimeError(refusal, "dlgOpenType").description();
        return std::nullopt;
    }
}

// Rebuilds the grid from nothing on each call. Every early return therefore leaves it empty,
// either blank when no file is set or covered by the label that says why.
void OpenTypeDialog::refreshPreview() {
    // Does nothing while setDict or onAutoDetect is filling several controls, or before
    // buildPreviewFrame has created the grid.
    if (holdPreview_ || !spdPreview) return;
    spdPreview->clear();
    // clear() empties the cells and headers but keeps the grid's dimensions, so the counts are
    // reset separately.
    spdPreview->setRowCount(0);
    spdPreview->setColumnCount(0);
    lblPreview->hide();
    const auto fail = [this](const std::string& why) {
        lblPreview->setText(QString::fromStdString(why));
        lblPreview->show();
    };
    if (dict_.get(QStringLiteral("FileName")).type() != core::Variant::Type::Text) return;
    std::string failure;
    const std::optional<FirstBytes> first = previewBytes(failure);
    if (!first) return fail(failure);
    std::optional<statement::ReadingOptions> reading = readingOptions();
    if (!reading) return fail(statement::kSkipLinesRefusal);
    statement::StatementLayout layout;
    if (kind_) {
        // Converted text is read as comma-separated with automatic encoding, whatever the two
        // lists show. The header option and the lines to skip still come from the controls.
        reading->characterSet = statement::CharacterSet::Automatic;
        layout = statement::layoutOf(statement::FieldLayout::CsvDelimited, chkHeader->isChecked(), 0, *reading);
    } else {
        if (cboFormat->currentIndex() == kCustomIndex && txtDelimiter->text().isEmpty())
            return fail("请输入自定义分隔符!");
        layout = layoutFor(cboFormat->currentText(), txtDelimiter->text(), chkHeader->isChecked());
        layout.reading = *reading;
    }
    // Errors thrown while reading come back as text in preview.failure, so nothing has to be
    // caught here.
    const StatementPreview preview = previewStatement(*first, layout, dictText("FileName"));
    if (!preview.failure.empty()) return fail(preview.failure);

    // At least one column, because a skipped line is put in column 0 even when the table itself
    // has none.
    const int columns = std::max(preview.columns, 1);
    spdPreview->setColumnCount(columns);
    QStringList captions;
    for (int c = 0; c < columns; ++c) captions << qText(statement::StatementTable::captionOf(c));
    spdPreview->setHorizontalHeaderLabels(captions);
    // At most 41 lines: up to kPreviewRows (20) skipped ones, one header and up to 20 rows.
    spdPreview->setRowCount(static_cast<int>(preview.lines.size()));
    const QColor skippedText = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < spdPreview->rowCount(); ++r) {
        const PreviewLine& line = preview.lines[static_cast<std::size_t>(r)];
        auto* label = new QTableWidgetItem;
        switch (line.kind) {
            case PreviewLine::Kind::Skipped: {
                label->setText(QString::fromUtf8("跳过"));
                auto* text = new QTableWidgetItem(qText(line.text));
                text->setForeground(skippedText);
                text->setToolTip(QString::fromUtf8("第 %1 行不读入").arg(line.number));
                spdPreview->setItem(r, 0, text);
                // A skipped line is not split into cells, so its text runs across the full width.
                // With a single column there is nothing to join, and Qt warns about a span of one
                // cell.
                if (columns > 1) spdPreview->setSpan(r, 0, 1, columns);
                break;
            }
            case PreviewLine::Kind::Header: {
                label->setText(QString::fromUtf8("题头"));
                for (int c = 0; c < static_cast<int>(line.cells.size()); ++c) {
                    auto* cell = new QTableWidgetItem(qText(line.cells[static_cast<std::size_t>(c)]));
                    // font() returns a copy, so the bold version has to be set back on the cell.
                    QFont bold = cell->font();
                    bold.setBold(true);
                    cell->setFont(bold);
                    cell->setToolTip(QString::fromUtf8("列题头"));
                    spdPreview->setItem(r, c, cell);
                }
                break;
            }
            case PreviewLine::Kind::Row:
                // Counts rows, not lines of the file: after three skipped lines and a header line,
                // the file's fifth line is labelled 1.
                label->setText(QString::number(line.number));
                for (int c = 0; c < static_cast<int>(line.cells.size()); ++c)
                    spdPreview->setItem(r, c, new QTableWidgetItem(qText(line.cells[static_cast<std::size_t>(c)])));
                break;
        }
        // The grid takes ownership of the label, as it does of the cells passed to setItem.
        spdPreview->setVerticalHeaderItem(r, label);
    }
}

void OpenTypeDialog::onAutoDetect() {
    std::string failure;
    const std::optional<FirstBytes> first = previewBytes(failure);
    if (!first) {
        if (!failure.empty()) services_.messages->showMessage(failure, core::kWarningOk, core::kMessageTitle);
        return;
    }
    // Sniffed with automatic encoding rather than the one selected, since the encoding is itself
    // one of the guesses. completeLines drops a last line cut off at kPreviewBytes, which could
    // otherwise pass for a shorter row.
    const proposal::ProposedOptions options =
        proposal::sniffOptions(completeLines(*first, statement::CharacterSet::Automatic));
    // Held until all controls are set, so that no preview is built from a mix of old and guessed
    // options; the one refresh follows at the end.
    holdPreview_ = true;
    // A layout or encoding decided by the file's kind is left as it stands; the header option and
    // the lines to skip are guessed for every file.
    if (!(kind_ && kind_->decided().layout)) {
        using statement::FieldLayout;
        cboFormat->setCurrentIndex(options.fields == FieldLayout::CsvDelimited   ? 0
                                   : options.fields == FieldLayout::TabDelimited ? 1
                                   : options.fields == FieldLayout::FixedLength  ? 2
                                                                                 : kCustomIndex);
        // The separator box is changed only for a custom separator; for the other layouts it keeps
        // its text.
        if (options.fields == FieldLayout::Delimited) txtDelimiter->setText(QString(QChar(options.separator)));
    }
    chkHeader->setChecked(options.header);
    txtSkipLines->setText(QString::number(options.skipLines));
    if (!(kind_ && kind_->decided().encoding))
        host::SelectListItem(cboEncoding, QString::fromStdString(statement::characterSetName(options.characterSet)),
                             true);
    applyLayoutRule();
    holdPreview_ = false;
    refreshPreview();
}

}  // namespace brevantor::openfile
