// The open options dialog: form, load, layout rule, OK, Cancel and unload.
#include "openfile/OpenTypeDialog.h"

#include "host/AccessibleNames.h"
#include "host/DialogFonts.h"
#include "host/ListServices.h"
#include "host/QtMessageService.h"
#include "openfile/RememberedSkipLines.h"
#include "openfile/ScratchConversion.h"
#include "openfile/StatementPreview.h"
#include "statement/SchemaFile.h"
#include "textforms/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <optional>

namespace brevantor::openfile {

using statement::CharacterSet;

namespace {

// The names under which load reads the remembered options and storeOptions writes them. Both sides
// use these constants; a changed name would leave the values already stored under the old one
// unread.
const char* const kFormatKey = "CN_Tessiver_Format";
const char* const kHeaderKey = "CN_Tessiver_ColNameHeader";
const char* const kDelimiterKey = "CN_Tessiver_Delimiter";
// Serves both as the fourth entry of cboFormat and as the text compared with to recognise a custom
// separator, so the two cannot drift apart.
const char* const kCustomEntry = "自定义分隔符";
const char* const kSkipLinesKey = "CN_Tessiver_SkipLines";
const char* const kCharacterSetKey = "CN_Tessiver_CharacterSet";

// The order is that of the entries in cboEncoding, and a position in the box is used as an index
// here. Automatic has to stay first, because readingOptions takes index 0 as "leave the default".
constexpr CharacterSet kEncodings[] = {CharacterSet::Automatic, CharacterSet::Utf8, CharacterSet::Gb18030,
                                       CharacterSet::Utf16Le, CharacterSet::Utf16Be};

// The remembered header value ticks the box when it reads as a number whose
// whole value (rounded, halves to even) is 1.
bool headerTicked(const std::string& stored) {
    // A stored 0.6 rounds to 1 and ticks the box; 0.5 goes to 0 and 1.5 to 2, so neither does. A
    // text that is no number leaves it clear.
    const std::optional<double> value = textforms::readNumber(QString::fromStdString(stored).toStdU16String());
    return value && std::nearbyint(*value) == 1.0;
}

}  // namespace

// The positions carry meaning: layoutFor compares with entries 0 to 2, and showOwnSection selects
// 0 to 3 by number. A new entry in between would shift both.
const QStringList& OpenTypeDialog::formatEntries() {
    static const QStringList entries{QString::fromUtf8("逗号分隔"), QString::fromUtf8("制表符分隔"),
                                     QString::fromUtf8("固定长度"), QString::fromUtf8(kCustomEntry)};
    return entries;
}

// An entry that is not one of the first three is taken as custom, with the first UTF-16 unit of
// the separator: "|" gives U+007C, an empty text gives 0.
statement::StatementLayout OpenTypeDialog::layoutFor(const QString& entry, const QString& separator, bool header) {
    using statement::FieldLayout;
    const QStringList& entries = formatEntries();
    if (entry == entries[0]) return statement::layoutOf(FieldLayout::CsvDelimited, header);
    if (entry == entries[1]) return statement::layoutOf(FieldLayout::TabDelimited, header);
    if (entry == entries[2]) return statement::layoutOf(FieldLayout::FixedLength, header);
    // The box holds one character; OK refuses it empty before this.
    return statement::layoutOf(FieldLayout::Delimited, header, separator.isEmpty() ? char16_t(0) : separator.at(0).unicode());
}

// Built once from kEncodings, in its order. These names are also what storeOptions saves and load
// selects again, so a changed name no longer matches a remembered one.
const QStringList& OpenTypeDialog::encodingEntries() {
    static const QStringList entries = [] {
        QStringList names;
        for (statement::CharacterSet characterSet : kEncodings) names << QString::fromStdString(characterSetName(characterSet));
        return names;
    }();
    return entries;
}

// The controls must exist before load fills them. No file is known yet: setDict brings it and has
// to be called before the dialog is shown.
OpenTypeDialog::OpenTypeDialog(OpenTypeServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    buildForm();
    load();
}

// Covers a caller that never called unload; after an earlier call it does nothing.
OpenTypeDialog::~OpenTypeDialog() { unload(); }

// Positions are in twips, a twentieth of a point. The steps have an order: both sub-frames are
// built before their controls are named or put into the tab order, and the signals are connected
// last, so that building sets off no preview.
void OpenTypeDialog::buildForm() {
    setObjectName("dlgOpenType");
    setWindowTitle(QString::fromUtf8("文本文件打开方式"));
    host::makeFixedForm(this, 10590, 3690);

    frame_ = new QGroupBox(QString::fromUtf8("打开方式"), this);
    frame_->setObjectName("Frame1");
    frame_->setGeometry(host::twipsRect(120, 90, 3480, 1920));
    host::makeClassicFrame(frame_);

    Label1 = new QLabel(QString::fromUtf8("文件格式："), frame_);
    Label1->setObjectName("Label1");
    Label1->setGeometry(host::twipsRect(180, 390, 1320, 300));

    cboFormat = new QComboBox(frame_);
    cboFormat->setObjectName("cboFormat");
    cboFormat->setEditable(false);
    cboFormat->setGeometry(host::twipsRect(1500, 330, 1800, 330));

    lblDelimiter = new QLabel(QString::fromUtf8("自定义分隔符："), frame_);
    lblDelimiter->setObjectName("lblDelimiter");
    lblDelimiter->setGeometry(host::twipsRect(180, 870, 1320, 300));

    txtDelimiter = new QLineEdit(frame_);
    txtDelimiter->setObjectName("txtDelimiter");
    // layoutFor uses a single character, so the box takes no more than one.
    txtDelimiter->setMaxLength(1);
    txtDelimiter->setGeometry(host::twipsRect(1500, 810, 600, 330));

    chkHeader = new QCheckBox(QString::fromUtf8("文件中包含列题头"), frame_);
    chkHeader->setObjectName("chkHeader");
    chkHeader->setGeometry(host::twipsRect(180, 1350, 3000, 330));

    cmdOk = new QPushButton(QString::fromUtf8("确定(&O)"), this);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setGeometry(host::twipsRect(3780, 210, 1080, 360));
    cmdOk->setDefault(true);

    cmdCancel = new QPushButton(QString::fromUtf8("取消(&E)"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(host::twipsRect(3780, 690, 1080, 360));

    cmdAuto = new QPushButton(QString::fromUtf8("自动识别(&A)"), this);
    cmdAuto->setObjectName("cmdAuto");
    cmdAuto->setGeometry(host::twipsRect(3780, 1170, 1080, 360));
    cmdAuto->setToolTip(QString::fromUtf8("按文件的内容填写打开方式和读入选项"));

    host::nameByLabel(Label1, cboFormat);
    host::nameByLabel(lblDelimiter, txtDelimiter);
    buildReadingFrame();
    host::nameByLabel(lblSkipLines, txtSkipLines);
    host::nameByLabel(lblEncoding, cboEncoding);
    host::nameByLabel(lblSheet, cboSheet);
    buildPreviewFrame();

    // Each call links one pair, so the second control of a call must be the first of the next; a
    // control inserted in the chain needs both neighbouring calls changed.
    setTabOrder(cboFormat, txtDelimiter);
    setTabOrder(txtDelimiter, chkHeader);
    setTabOrder(chkHeader, txtSkipLines);
    setTabOrder(txtSkipLines, cboEncoding);
    setTabOrder(cboEncoding, cboSheet);
    setTabOrder(cboSheet, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, cmdAuto);
    setTabOrder(cmdAuto, spdPreview);

    // Connected before the preview's handler for the same signal. Qt runs slots in the order of
    // connection, so the separator box is already enabled or disabled when the preview is
    // refreshed.
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] { applyLayoutRule(); });
    connect(cmdAuto, &QPushButton::clicked, this, [this] { onAutoDetect(); });
    // The preview follows every control that changes how the file is read.
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
    connect(txtDelimiter, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(chkHeader, &QCheckBox::toggled, this, [this] { refreshPreview(); });
    connect(txtSkipLines, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(cboEncoding, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
    connect(cboSheet, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { onCancel(); });
}

// The reading options below the layout frame; the form grew downwards for
// them, so every control of the layout frame stays where it was.
void OpenTypeDialog::buildReadingFrame() {
    Frame2 = new QGroupBox(QString::fromUtf8("读入选项"), this);
    Frame2->setObjectName("Frame2");
    // The layout frame ends at 90 + 1920 = 2010, which leaves a gap of 60 above this one. It ends
    // at 2070 + 1500 = 3570, 120 short of the form's height of 3690.
    Frame2->setGeometry(host::twipsRect(120, 2070, 3480, 1500));
    host::makeClassicFrame(Frame2);

    lblSkipLines = new QLabel(QString::fromUtf8("跳过开头行数："), Frame2);
    lblSkipLines->setObjectName("lblSkipLines");
    lblSkipLines->setGeometry(host::twipsRect(180, 390, 1320, 300));

    txtSkipLines = new QLineEdit(Frame2);
    txtSkipLines->setObjectName("txtSkipLines");
    // Four digits are enough for 1000, the largest number of lines accepted.
    txtSkipLines->setMaxLength(4);
    txtSkipLines->setGeometry(host::twipsRect(1500, 330, 600, 330));

    lblEncoding = new QLabel(QString::fromUtf8("文件编码："), Frame2);
    lblEncoding->setObjectName("lblEncoding");
    lblEncoding->setGeometry(host::twipsRect(180, 750, 1320, 300));

    cboEncoding = new QComboBox(Frame2);
    cboEncoding->setObjectName("cboEncoding");
    cboEncoding->setEditable(false);
    cboEncoding->setGeometry(host::twipsRect(1500, 690, 1800, 330));

    lblSheet = new QLabel(QString::fromUtf8("工作表："), Frame2);
    lblSheet->setObjectName("lblSheet");
    lblSheet->setGeometry(host::twipsRect(180, 1110, 1320, 300));

    cboSheet = new QComboBox(Frame2);
    cboSheet->setObjectName("cboSheet");
    cboSheet->setEditable(false);
    cboSheet->setGeometry(host::twipsRect(1500, 1050, 1800, 330));
    // Disabled until setDict finds that the file is of a kind that has tables.
    lblSheet->setEnabled(false);
    cboSheet->setEnabled(false);
}

// Fits the dialog to one file: drops what was held of an earlier one, finds out whether the file
// must be converted, lists its tables, decides which remembered options still apply, and enables
// the controls that are left to the user.
void OpenTypeDialog::setDict(const core::KeyedRecord& dict) {
    // The steps below change several controls, and their signals call refreshPreview. The hold is
    // lifted just before the call at the end, when the controls agree with each other.
    holdPreview_ = true;
    dict_ = dict;
    convertedBytes_.clear();
    firstBytes_.reset();
    const core::Variant name = dict_.get(QStringLiteral("FileName"));
    // From here on kind_ tells the two roads apart: nullptr for a file read as it is, otherwise
    // the converter that onConvertedOk uses. It stays nullptr when FileName is no text or no kinds
    // were given.
    kind_ = name.type() == core::Variant::Type::Text && services_.kinds
                ? services_.kinds->kindOfFile(dictText("Path"), name.asText().toStdString())
                : nullptr;
    cboSheet->clear();
    tableFailure_.clear();
    if (kind_) {
        try {
            const std::string path = dictText("Path") + dictText("FileName");
            for (const std::string& table : kind_->tables(path)) cboSheet->addItem(QString::fromStdString(table));
            // The default is a position in the list tables gave, so the names must be added in
            // that order.
            cboSheet->setCurrentIndex(static_cast<int>(kind_->defaultTable(path)));
        } catch (const std::exception& failure) {
            // Kept rather than reported, so that the dialog still opens; onConvertedOk shows it
            // when the user presses OK.
            tableFailure_ = core::toRuntimeError(failure, "dlgOpenType").description();
        }
    }
    if (!kind_ && name.type() == core::Variant::Type::Text) {
        // Read before showOwnSection, which judges the remembered lines to skip by these bytes.
        firstBytes_ = readFirstBytes(dictText("Path") + dictText("FileName"));
        showOwnSection();
    } else if (kind_) {
        // A workbook's text has no section of its own before OK: the
        // remembered lines to skip stay only when its chosen table shows
        // they were meant.
        std::string failure;
        const std::optional<FirstBytes> first = previewBytes(failure);
        const std::optional<int> skip = statement::parseSkipLines(txtSkipLines->text().toStdString());
        // The remembered number survives only if the text could be had, the number parses, and the
        // first lines bear it out; failing one of these, nothing is skipped.
        if (!first || !skip || !rememberedSkipMeant(completeLines(*first, CharacterSet::Automatic), *skip))
            txtSkipLines->setText(QStringLiteral("0"));
    }
    lblSheet->setEnabled(kind_ != nullptr);
    cboSheet->setEnabled(kind_ != nullptr);
    // A converted file becomes comma-separated UTF-8 text: the options its
    // kind decides are not the user's to choose for it.
    const bool layoutDecided = kind_ && kind_->decided().layout;
    // Layout and encoding are decided separately, so a kind may settle one and leave the other
    // open.
    const bool encodingDecided = kind_ && kind_->decided().encoding;
    // The controls are only disabled: their selection stays, and storeOptions still saves it.
    Label1->setEnabled(!layoutDecided);
    cboFormat->setEnabled(!layoutDecided);
    lblEncoding->setEnabled(!encodingDecided);
    cboEncoding->setEnabled(!encodingDecided);
    // Needed even when the format has not changed, because the rule also depends on kind_, and a
    // new kind_ sends no signal.
    applyLayoutRule();
    holdPreview_ = false;
    refreshPreview();
}

// A text file's own section in "Schema.ini" wins over the remembered
// options: it says how this file was read last. A file without one keeps
// the remembered number of lines to skip only when its first lines show a
// preamble of that many lines (RememberedSkipLines.h); otherwise it starts
// with none skipped, since the number belongs to another bank's file and
// would silently drop this file's first rows.
void OpenTypeDialog::showOwnSection() {
    // Stays empty when the read throws. The failure is dropped on purpose, and the remembered
    // options then stand, apart from the lines to skip.
    std::optional<statement::StatementLayout> own;
    try {
        own = statement::readStatementLayout(dictText("Path"), dictText("FileName"));
    } catch (const std::exception&) {
        // No section of its own, or one that cannot be read.
    }
    if (!own) {
        const std::optional<int> skip = statement::parseSkipLines(txtSkipLines->text().toStdString());
        if (!firstBytes_ || !skip || !rememberedSkipMeant(completeLines(*firstBytes_, CharacterSet::Automatic), *skip))
            txtSkipLines->setText(QStringLiteral("0"));
        return;
    }
    // The numbers are positions in formatEntries; a layout other than the first three falls to 3,
    // the custom separator.
    const int format = own->fields == statement::FieldLayout::CsvDelimited   ? 0
                       : own->fields == statement::FieldLayout::TabDelimited ? 1
                       : own->fields == statement::FieldLayout::FixedLength  ? 2
                                                                              : 3;
    cboFormat->setCurrentIndex(format);
    // For the other formats the remembered separator stays in the box, ready should the user
    // switch to the custom entry.
    if (format == 3) txtDelimiter->setText(QString(QChar(own->separator)));
    chkHeader->setChecked(own->header);
    txtSkipLines->setText(QString::number(own->reading.skipLines));
    // If no entry matches the section's character set, the box keeps its selection.
    for (std::size_t i = 0; i < std::size(kEncodings); ++i)
        if (kEncodings[i] == own->reading.characterSet) cboEncoding->setCurrentIndex(static_cast<int>(i));
    // setCurrentIndex sends no signal when the index is already the current one, so the rule is
    // applied here as well.
    applyLayoutRule();
}

// Fills the lists before selecting in them, then puts the remembered options into the controls. A
// failure is reported and ends the filling where it stands; the dialog can still be shown.
void OpenTypeDialog::load() {
    try {
        cboFormat->addItems(formatEntries());
        const std::string format = services_.getOption(kFormatKey);
        const std::string header = services_.getOption(kHeaderKey);
        const std::string delimiter = services_.getOption(kDelimiterKey);
        host::SelectListItem(cboFormat, QString::fromStdString(format), true);
        applyLayoutRule();
        chkHeader->setChecked(headerTicked(header));
        txtDelimiter->setText(QString::fromStdString(delimiter));
        cboEncoding->addItems(encodingEntries());
        const std::string skipLines = services_.getOption(kSkipLinesKey);
        const std::string characterSet = services_.getOption(kCharacterSetKey);
        // With nothing remembered, no line is skipped.
        txtSkipLines->setText(skipLines.empty() ? QString("0") : QString::fromStdString(skipLines));
        host::SelectListItem(cboEncoding, QString::fromStdString(characterSet), true);
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// The separator can be typed only while the custom entry is selected and the file's kind does not
// decide the layout. The text in the box is kept while it is disabled.
void OpenTypeDialog::applyLayoutRule() {
    const bool custom = cboFormat->currentText() == QString::fromUtf8(kCustomEntry) && !(kind_ && kind_->decided().layout);
    lblDelimiter->setEnabled(custom);
    txtDelimiter->setEnabled(custom);
}

// Checks first, then prepares the file, and only then records the name, the options and the tag. A
// refusal on the way returns with the dialog open and the tag unchanged, so the user can correct
// the entry and press OK again.
void OpenTypeDialog::onOk() {
    try {
        const QString entry = host::SelectedListText(cboFormat);
        const bool custom = entry == QString::fromUtf8(kCustomEntry);
        // Branches off before the separator check: a converted file is prepared as comma-separated
        // text, whatever cboFormat shows.
        if (kind_) {
            onConvertedOk();
            return;
        }
        // Without this check layoutFor would turn the empty box into a separator of 0.
        if (custom && txtDelimiter->text().isEmpty()) {
            services_.messages->showMessage("请输入自定义分隔符!", core::kWarningOk, core::kMessageTitle);
            txtDelimiter->setFocus();
            return;
        }
        const std::optional<statement::ReadingOptions> reading = readingOptions();
        if (!reading) {
            services_.messages->showMessage(statement::kSkipLinesRefusal, core::kWarningOk, core::kMessageTitle);
            txtSkipLines->setFocus();
            txtSkipLines->selectAll();
            return;
        }
        statement::StatementLayout layout = layoutFor(entry, txtDelimiter->text(), chkHeader->isChecked());
        // layoutFor covers the fields, the separator and the header; the lines to skip and the
        // encoding are added here.
        layout.reading = *reading;
        const std::string path = dictText("Path");
        const std::string fileName = dictText("FileName");
        if (!services_.prepare(path, fileName, layout)) return;  // it showed its message
        preparedFileName_ = fileName;
        storeOptions(custom ? txtDelimiter->text() : QString());
        // The tag is what makes the caller load the file, so it is set only after prepare has
        // succeeded, and before done ends the exec the caller waits in.
        tag_ = "True";
        hide();
        done(Accepted);
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// OK for a file that becomes a text table: the lines to skip checked as for a
// text file, the chosen table converted into the text file beside it, and
// that file prepared as comma-separated text in UTF-8.
void OpenTypeDialog::onConvertedOk() {
    auto warn = [this](const std::string& prompt) {
        services_.messages->showMessage(prompt, core::kWarningOk, core::kMessageTitle);
    };
    std::optional<statement::ReadingOptions> reading = readingOptions();
    if (!reading) {
        warn(statement::kSkipLinesRefusal);
        txtSkipLines->setFocus();
        txtSkipLines->selectAll();
        return;
    }
    // Whatever cboEncoding shows describes no more than the user's choice for the file as picked;
    // the text made from it is read with Automatic. The lines to skip stay as entered.
    reading->characterSet = CharacterSet::Automatic;
    const std::string path = dictText("Path");
    const std::string fileName = dictText("FileName");
    // The tables could not be listed in setDict, so there is none to convert; the message held
    // since then is shown now.
    if (!tableFailure_.empty()) return warn(tableFailure_);
    std::string textName;
    // Only a ConversionError becomes a warning here, with the dialog left open. Other exceptions
    // pass on to the handler in onOk, which reports them.
    try {
        textName = kind_->convert(path, fileName, cboSheet->currentText().toStdString());
    } catch (const conversion::ConversionError& refusal) {
        return warn(refusal.description());
    }
    if (!services_.prepare(path, textName,
                           statement::layoutOf(statement::FieldLayout::CsvDelimited, chkHeader->isChecked(), 0, *reading)))
        return;  // it showed its message
    // The name of the converted text, not of the picked file: this is what the caller loads from
    // the same directory.
    preparedFileName_ = textName;
    const bool custom = host::SelectedListText(cboFormat) == QString::fromUtf8(kCustomEntry);
    storeOptions(custom ? txtDelimiter->text() : QString());
    tag_ = "True";
    hide();
    done(Accepted);
}

// The reading options as the controls stand; nothing when the number of
// lines is not a whole number from 0 to 1000.
std::optional<statement::ReadingOptions> OpenTypeDialog::readingOptions() {
    // Parsed again at each call, since the box accepts free text; a refusal is left to the caller
    // to show.
    const std::optional<int> skip = statement::parseSkipLines(txtSkipLines->text().toStdString());
    if (!skip) return std::nullopt;
    statement::ReadingOptions reading;
    reading.skipLines = *skip;
    const int index = static_cast<int>(encodingEntries().indexOf(host::SelectedListText(cboEncoding)));
    // An entry not found gives -1 and Automatic gives 0; both leave the default. Index 2, for
    // example, gives Gb18030.
    if (index > 0) reading.characterSet = kEncodings[index];
    return reading;
}

// Throws error 13, naming the entry, when the value is not a text. setDict therefore tests
// FileName itself before it asks for it here.
std::string OpenTypeDialog::dictText(const char* name) const {
    const core::Variant value = dict_.get(QString::fromLatin1(name));
    if (value.type() != core::Variant::Type::Text)
        throw core::RuntimeError(13, "dlgOpenType", std::string("类型不匹配：") + name);
    return value.asText().toStdString();
}

// Cancelling keeps the file from being loaded, but not the options from being remembered: unload
// stores the controls as they stand, whatever the tag.
void OpenTypeDialog::onCancel() {
    tag_ = "False";
    done(Rejected);
}

void OpenTypeDialog::reject() {
    // Title bar close: hide, leaving the tag as it is (not "True": cancel).
    done(Rejected);
}

// A plain Escape goes through the Cancel button, so the tag becomes "False". QDialog's own
// handling would call reject, which leaves the tag alone.
void OpenTypeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Centred on each showing, after the base class has handled the event.
void OpenTypeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    host::centerOnScreen(this);
}

// Saves the entries by their text, which load looks up again, and the header as "1" or "0", which
// headerTicked reads. The separator is a parameter because OK passes an empty one for the other
// formats, while unload passes the box as it stands.
void OpenTypeDialog::storeOptions(const QString& separator) {
    services_.saveOption(kFormatKey, host::SelectedListText(cboFormat).toStdString());
    services_.saveOption(kHeaderKey, chkHeader->isChecked() ? "1" : "0");
    services_.saveOption(kDelimiterKey, separator.toStdString());
    services_.saveOption(kSkipLinesKey, txtSkipLines->text().toStdString());
    services_.saveOption(kCharacterSetKey, host::SelectedListText(cboEncoding).toStdString());
}

void OpenTypeDialog::unload() {
    if (unloaded_) return;
    // Set before storing, so that a save that fails is reported once and not tried again by the
    // destructor.
    unloaded_ = true;
    try {
        storeOptions(txtDelimiter->text());
    } catch (const std::exception& failure) {
        report(failure);
    }
}

// The common end for failures in load, OK and unload: they are shown to the user and not passed on
// to the caller. Without a message service nothing is shown.
void OpenTypeDialog::report(const std::exception& failure) {
    if (services_.messages) services_.messages->reportError(core::toRuntimeError(failure, "dlgOpenType"));
}

}  // namespace brevantor::openfile
