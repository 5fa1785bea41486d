// A Qt generic plugin that plays the cashier for the embedding test: loaded
// into the example host by Qt itself (QT_QPA_GENERIC_PLUGINS), it waits for
// the import dialog and closes it as BREVANTOR_TEST_CLOSE says: "button"
// presses "关闭(&C)", "titlebar" closes the window as its title-bar box does.
// It prints the account the dialog preselected on stderr, and answers a
// message box that should not have appeared by closing it (its text on
// stderr), so that the test fails instead of hanging.
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class DialogCloser : public QObject {
public:
    DialogCloser() {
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
        if (modal->objectName() != QLatin1String("dlgImport")) return;
        if (auto* account = modal->findChild<QComboBox*>("cmbAcct"))
            std::fprintf(stderr, "account: %s\n", account->currentText().toUtf8().constData());
        if (qEnvironmentVariable("BREVANTOR_TEST_CLOSE") == QLatin1String("titlebar")) {
            modal->close();
        } else if (auto* close = modal->findChild<QPushButton*>("cmdCancel")) {
            close->click();
        }
    }
};

class DialogCloserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DialogCloser.json")

public:
    QObject* create(const QString&, const QString&) override { return new DialogCloser; }
};

}  // namespace

#include "DialogCloser.moc"
