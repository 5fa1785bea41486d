// The scheme name prompt: OK refuses an empty name and otherwise hands the
// trimmed name to the scheme manager through the Tag.
#include "schemes/NameDialog.h"

#include "core/SpaceTrim.h"
#include "host/AccessibleNames.h"
#include "host/DialogFonts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brevantor::schemes {

namespace {

// Runs a modal prompt for one line of text and leaves its outcome in two places, the Tag and the
// box. OK, Cancel, Esc and the title bar all end in done(), but they differ in what they write to
// the Tag first. The caller therefore reads the Tag after exec(), and then designName(), which
// trims and cuts the box again by the same rule as OK.
QString cutName(const QString& text) { return core::trimSpaces(text).left(NameDialog::kMaxNameLength).toString(); }

}  // namespace

NameDialog::NameDialog(core::MessageService& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("dlgName"));
    setWindowTitle(QStringLiteral("新增引入方案"));
    host::makeFixedForm(this, 4680, 1500);

    Label1 = new QLabel(QStringLiteral("方案名称："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(host::twipsRect(180, 300, 1020, 300));

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kMaxNameLength);
    txtName->setGeometry(host::twipsRect(1200, 240, 3240, 330));
    host::nameByLabel(Label1, txtName);

    cmdOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(host::twipsRect(2040, 870, 1080, 360));
    cmdOk->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(host::twipsRect(3360, 870, 1080, 360));
    // A dialog's push buttons are auto-default unless told otherwise, so Enter with the focus here
    // would cancel; this way it still goes to OK.
    cmdCancel->setAutoDefault(false);

    setTabOrder(txtName, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &NameDialog::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &NameDialog::onCancel);
}

QString NameDialog::designName() const { return cutName(txtName->text()); }

void NameDialog::onOk() {
    const QString name = cutName(txtName->text());
    // Written back before the test, so a box of blanks only is shown empty and counts as empty.
    txtName->setText(name);
    if (name.isEmpty()) {
        messages_.showMessage("没有输入方案名！", core::kWarningOk, core::kMessageTitle);
        txtName->setFocus();
        return;
    }
    tag_ = QStringLiteral("True");
    done(Accepted);
}

void NameDialog::onCancel() {
    tag_ = QStringLiteral("False");
    done(Rejected);
}

// QDialog calls this for Esc; onCancel() ends in done(), not reject(), so the two do not recurse.
void NameDialog::reject() { onCancel(); }

void NameDialog::closeEvent(QCloseEvent* event) {
    // Closed by the title bar: the Tag stays as it was, which the caller
    // takes as a cancel.
    event->accept();
    // Calling reject() here would set the Tag to "False".
    done(Rejected);
}

}  // namespace brevantor::schemes
