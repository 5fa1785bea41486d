// A Qt generic plugin that the gui tests load into the brevantor program
// (QT_QPA_GENERIC_PLUGINS=brevantordialogcloser:button or :titlebar): once the
// import dialog shows, it closes it as a cashier would, by "关闭(&C)" or by
// the window's close box, so that the program can be run to its end and its
// exit status read.
#include <QApplication>
#include <QGenericPlugin>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class DialogCloser : public QObject {
public:
    DialogCloser(bool byButton, QObject* parent) : QObject(parent), byButton_(byButton) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] { closeWhenShown(); });
        timer_.start();
    }

private:
    void closeWhenShown() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != QLatin1String("dlgImport") || !widget->isVisible()) continue;
            timer_.stop();
            if (!byButton_) {
                widget->windowHandle()->close();  // the close box: a close event from the window
            } else if (auto* close = widget->findChild<QPushButton*>(QStringLiteral("cmdCancel"))) {
                close->click();
            }
            return;
        }
    }

    bool byButton_;
    QTimer timer_;
};

}  // namespace

class DialogCloserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DialogCloser.json")
public:
    QObject* create(const QString& key, const QString& specification) override {
        if (key.compare(QLatin1String("brevantordialogcloser"), Qt::CaseInsensitive) != 0) return nullptr;
        return new DialogCloser(specification != QLatin1String("titlebar"), nullptr);
    }
};

#include "DialogCloser.moc"
