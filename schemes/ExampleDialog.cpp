// The examples page: a read-only text in a frame and a close button.
#include "schemes/ExampleDialog.h"

#include "host/AccessibleNames.h"
#include "schemes/detail/ExampleText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevantor::schemes {

ExampleDialog::ExampleDialog(QWidget* parent)
    : QDialog(parent),
      fraExample_(new QGroupBox(QStringLiteral("示例"), this)),
      txtExample_(new QPlainTextEdit(fraExample_)),
      cmdCancel_(new QPushButton(QStringLiteral("关闭(&C)"), this)) {
    setObjectName(QStringLiteral("dlgExample"));
    setWindowTitle(QStringLiteral("公式定义示例"));
    fraExample_->setObjectName(QStringLiteral("fraExample"));
    txtExample_->setObjectName(QStringLiteral("txtExample"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    host::nameByCaption(txtExample_, fraExample_->title());
    txtExample_->setReadOnly(true);
    txtExample_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExample_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The lines end in CR LF as the page is defined; the text box shows each
    // line once, so the CR is left out of what it displays.
    txtExample_->setPlainText(exampleText().remove(QLatin1Char('\r')));

    auto* frameLayout = new QVBoxLayout(fraExample_);
    frameLayout->addWidget(txtExample_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraExample_);
    layout->addLayout(buttons);
    resize(560, 420);

    // Esc reaches reject() as well, so both close the page.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace brevantor::schemes
