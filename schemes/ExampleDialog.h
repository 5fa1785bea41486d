// dlgExample, "公式定义示例": the page of formula examples that the formula
// editor shows modally; its close button unloads it.
#pragma once

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace brevantor::schemes {

class ExampleDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExampleDialog(QWidget* parent = nullptr);

private:
    QGroupBox* fraExample_;
    QPlainTextEdit* txtExample_;   // read-only, vertical scroll bar
    QPushButton* cmdCancel_;       // "关闭(&C)", answers Esc
};

}  // namespace brevantor::schemes
