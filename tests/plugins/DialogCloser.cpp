// A Qt generic plugin that plays the cashier for the tests that run a whole
// program (the brevantor gui command, the embedding example): loaded into the
// program by Qt itself (QT_QPA_GENERIC_PLUGINS=brevantordialogcloser[:how]),
// it waits for the import dialog and closes it as `how` says, or else
// BREVANTOR_TEST_CLOSE: "button" presses "关闭(&C)", "titlebar" closes the
// window as its title-bar box does. It prints the account the dialog
// preselected on stderr, and answers a message box that should not have
// appeared by closing it (its text on stderr), so that a test fails instead
// of hanging.
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class DialogCloser : public QObject {
public:
    explicit DialogCloser(bool byButton) : byButton_(byButton) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &DialogCloser::look);
        timer->start(20);
    }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::fprintf(stderr, "message box: %s\n", box->text().toUtf8().constData());
            box->reject();
            return;
        }
        if (modal->objectName() != QLatin1String("dlgImport") || done_) return;
        done_ = true;
        if (auto* account = modal->findChild<QComboBox*>("cmbAcct"))
            std::fprintf(stderr, "account: %s\n", account->currentText().toUtf8().constData());
        if (!byButton_) {
            modal->windowHandle()->close();  // the close box: a close event from the window
        } else if (auto* close = modal->findChild<QPushButton*>("cmdCancel")) {
            close->click();
        }
    }

    bool byButton_;
    bool done_ = false;
};

class DialogCloserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DialogCloser.json")

public:
    QObject* create(const QString& key, const QString& parameters) override {
        if (key.compare(QLatin1String("brevantordialogcloser"), Qt::CaseInsensitive) != 0) return nullptr;
        const QString how = parameters.isEmpty() ? qEnvironmentVariable("BREVANTOR_TEST_CLOSE") : parameters;
        return new DialogCloser(how != QLatin1String("titlebar"));
    }
};

}  // namespace

#include "DialogCloser.moc"
