// A Qt generic plugin that times the import dialog as a cashier meets it
// (bench/dialog_timing.sh): loaded into "brevantor gui" by Qt
// (QT_QPA_GENERIC_PLUGINS=brevantordialogtimer:FILE), it chooses the scheme
// 工行标准, opens FILE through 打开文件(&O) and the file dialog, presses
// 刷新计算结果(&R) as soon as the file grid shows lines, and prints on stderr
// the seconds from accepting the file dialog until the file grid shows lines
// ("open"), until the result grid first paints lines ("shown") and until the
// dialog is idle again, its totals line written ("done"). With
// BREVANTOR_DIALOG_SHOT=PATH it then saves a picture of the dialog there, to
// be looked at. Then it closes the dialog.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

class DialogTimer : public QObject {
public:
    explicit DialogTimer(const QString& statement) : statement_(statement) {
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start();
        stuck_.start();
    }

private:
    static QWidget* modal(const char* name) {
        QWidget* widget = QApplication::activeModalWidget();
        return widget && widget->isVisible() && widget->objectName() == QLatin1String(name) ? widget : nullptr;
    }
    static void click(QWidget* dialog, const char* button) {
        if (auto* target = dialog->findChild<QPushButton*>(QLatin1String(button)))
            QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
    }
    static int rowsOf(QWidget* dialog, const char* grid) {
        auto* view = dialog->findChild<QTableView*>(QLatin1String(grid));
        return view && view->model() ? view->model()->rowCount() : 0;
    }
    void finish(int status) {
        timer_.stop();
        if (QWidget* dialog = modal("dlgImport")) click(dialog, "cmdCancel");
        if (status != 0) QApplication::exit(status);
    }

    void step() {
        if (stuck_.elapsed() > 120000) {
            std::fprintf(stderr, "timer: stuck at step %d\n", state_);
            return finish(1);
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "timer: message box: %s\n", qPrintable(box->text()));
            return finish(1);
        }
        QWidget* dialog = nullptr;
        switch (state_) {
        case 0:  // the import dialog: the scheme, then 打开文件(&O)
            if (!(dialog = modal("dlgImport"))) return;
            if (auto* schemes = dialog->findChild<QListWidget*>(QStringLiteral("lst")))
                if (QListWidgetItem* item = schemes->findItems(QStringLiteral("工行标准"), Qt::MatchExactly).value(0))
                    schemes->setCurrentItem(item);
            click(dialog, "cmdOpenFile");
            ++state_;
            return;
        case 1:  // the file dialog: the statement, accepted; the clock starts
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                files->selectFile(statement_);
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(statement_);
                clock_.start();
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                ++state_;
            }
            return;
        case 2:  // the open options, if asked (a file without its Schema.ini): comma separated
            if ((dialog = modal("dlgOpenType"))) {
                if (auto* format = dialog->findChild<QComboBox*>(QStringLiteral("cboFormat"))) format->setCurrentIndex(0);
                click(dialog, "cmdOk");
                return;
            }
            if (!(dialog = modal("dlgImport")) || rowsOf(dialog, "spdFile") < 2) return;
            opened_ = clock_.nsecsElapsed();
            if (auto* results = dialog->findChild<QTableView*>(QStringLiteral("spdResult"))) {
                results_ = results;
                results->viewport()->installEventFilter(this);
            }
            click(dialog, "cmdRefresh");
            ++state_;
            return;
        case 3:  // the results shown
            if (!(dialog = modal("dlgImport")) || rowsOf(dialog, "spdResult") < 2 || shown_ == 0) return;
            std::fprintf(stderr, "timer: open %.3f s, shown %.3f s, done %.3f s, result lines %d\n",
                         double(opened_) / 1e9, double(shown_) / 1e9, double(clock_.nsecsElapsed()) / 1e9,
                         rowsOf(dialog, "spdResult"));
            ++state_;
            if (const QString shot = qEnvironmentVariable("BREVANTOR_DIALOG_SHOT"); !shot.isEmpty())
                dialog->grab().save(shot);
            return finish(0);
        default: return;
        }
    }

    // The first paint of the result grid with lines in it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && shown_ == 0 && results_ && watched == results_->viewport() &&
            results_->model() && results_->model()->rowCount() >= 2)
            shown_ = clock_.nsecsElapsed();
        return false;
    }

    QString statement_;
    QTableView* results_ = nullptr;
    qint64 shown_ = 0;
    QTimer timer_;
    QElapsedTimer clock_, stuck_;
    qint64 opened_ = 0;
    int state_ = 0;
};

}  // namespace

class DialogTimerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DialogTimer.json")
public:
    QObject* create(const QString& key, const QString& parameters) override {
        if (key.compare(QLatin1String("brevantordialogtimer"), Qt::CaseInsensitive) != 0 || parameters.isEmpty())
            return nullptr;
        return new DialogTimer(parameters);
    }
};

#include "DialogTimer.moc"
