// dlgName, "新增引入方案": the small prompt that asks for a scheme's name when
// the scheme manager creates or copies a scheme. It is loaded afresh for each
// use, so its box always starts empty.
#pragma once

#include "core/MessageService.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevantor::schemes {

class NameDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString DesignName READ designName)
public:
    static constexpr int kMaxNameLength = 255;

    explicit NameDialog(core::MessageService& messages, QWidget* parent = nullptr);

    /// The box's content trimmed of blanks at both ends and cut to its first
    /// 255 characters.
    QString designName() const;

    /// "True" after OK, "False" after Cancel, "" when closed any other way.
    const QString& tag() const { return tag_; }

    /// Esc is the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onOk();
    void onCancel();

    core::MessageService& messages_;
    QString tag_;

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace brevantor::schemes
