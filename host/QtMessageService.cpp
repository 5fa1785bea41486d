// Qt message boxes for ShowMessage and ReportError. The codes are the classic
// buttons-and-icon codes: the low three bits choose the buttons, the next
// three the icon, bits 8-9 the default button; the returned value is the
// classic button number (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes,
// 7 No).
#include "host/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QtGlobal>
#include <QWidget>

#include <utility>
#include <vector>

namespace brevantor::host {
namespace {

struct ButtonChoice {
    int result;           // classic button number
    const char* caption;  // Chinese caption
    QMessageBox::ButtonRole role;
};

std::vector<ButtonChoice> buttonsOf(int code) {
    switch (code & 0x7) {
    case 1: return {{1, "确定", QMessageBox::AcceptRole}, {2, "取消", QMessageBox::RejectRole}};
    case 2: return {{3, "终止(&A)", QMessageBox::RejectRole}, {4, "重试(&R)", QMessageBox::AcceptRole},
                    {5, "忽略(&I)", QMessageBox::AcceptRole}};
    case 3: return {{6, "是(&Y)", QMessageBox::YesRole}, {7, "否(&N)", QMessageBox::NoRole},
                    {2, "取消", QMessageBox::RejectRole}};
    case 4: return {{6, "是(&Y)", QMessageBox::YesRole}, {7, "否(&N)", QMessageBox::NoRole}};
    case 5: return {{4, "重试(&R)", QMessageBox::AcceptRole}, {2, "取消", QMessageBox::RejectRole}};
    default: return {{1, "确定", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconOf(int code) {
    switch (code & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QWidget* messageParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QtMessageService::QtMessageService(ErrorSink errorSink) : errorSink_(std::move(errorSink)) {}

int QtMessageService::showMessage(const std::string& prompt, int code, const std::string& title) {
    QMessageBox box(iconOf(code), QString::fromStdString(title), QString::fromStdString(prompt),
                    QMessageBox::NoButton, messageParent());
    box.setObjectName("msgBox");
    box.setTextFormat(Qt::PlainText);
    const std::vector<ButtonChoice> choices = buttonsOf(code);
    std::vector<QPushButton*> buttons;
    for (const ButtonChoice& choice : choices) buttons.push_back(box.addButton(QString::fromUtf8(choice.caption), choice.role));

    const std::size_t defaultIndex = static_cast<std::size_t>((code >> 8) & 0x3);
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    // Esc answers Cancel where there is one, else the only button.
    QPushButton* escape = buttons.size() == 1 ? buttons.front() : nullptr;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].result == 2) escape = buttons[i];
    if (escape) box.setEscapeButton(escape);

    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return choices[i].result;
    return core::kButtonCancel;  // closed without any button
}

std::string QtMessageService::errorText(const core::RuntimeError& error) {
    return "错误号：" + std::to_string(error.number()) + "\n来源：" + error.source() + "\n描述：" +
           error.description();
}

void QtMessageService::reportError(const core::RuntimeError& error) {
    qWarning().noquote() << "brevantor: error" << error.number() << QString::fromStdString(error.source())
                         << QString::fromStdString(error.description());
    if (errorSink_) {
        try {
            errorSink_(error);
        } catch (const std::exception& e) {
            // The report service itself failed: the box below still tells the user.
            qWarning().noquote() << "brevantor: error report failed:" << e.what();
        }
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(core::kMessageTitle), QString::fromStdString(errorText(error)),
                    QMessageBox::NoButton, messageParent());
    box.setObjectName("msgError");
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole));
    box.exec();
}

}  // namespace brevantor::host
