// A Qt generic plugin that walks the running brevantor program through the
// README's flow and saves a picture of each dialog on the way, for docs/
// (scripts/screenshots.sh loads it: QT_QPA_GENERIC_PLUGINS=brevantortour
// with BREVANTOR_TOUR_DOCS and BREVANTOR_TOUR_STATEMENT, or
// brevantortour:DOCS_DIR|STATEMENT_FILE for ASCII paths). It acts only on the dialogs'
// public controls, by their names, as a cashier would: choose the scheme,
// open the statement file (the file dialog, then the open options), compute
// the results, post them, open the scheme manager, the name prompt, the formula editor
// with its preview and its examples page, and close everything again. Every
// click that opens a modal dialog is queued, so that the tour's own timer
// goes on while that dialog runs.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

class ScreenshotTour : public QObject {
public:
    ScreenshotTour(const QString& docs, const QString& statement) : docs_(docs), statement_(statement) {
        timer_.setInterval(150);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start();
        clock_.start();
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
    void save(QWidget* dialog, const char* file) {
        const QString path = QDir(docs_).filePath(QLatin1String(file));
        if (!dialog->grab().save(path)) std::fprintf(stderr, "tour: cannot write %s\n", qPrintable(path));
    }
    // Clicks the cell of view that shows text (the first such cell).
    static bool clickCell(QTableView* view, const QString& text) {
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col)
                if (model->index(row, col).data().toString() == text) {
                    const QRect cell = view->visualRect(model->index(row, col));
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                    return true;
                }
        return false;
    }
    static int rowsOf(QWidget* dialog, const char* grid) {
        auto* view = dialog->findChild<QTableView*>(QLatin1String(grid));
        return view && view->model() ? view->model()->rowCount() : 0;
    }
    void next() {
        ++state_;
        settled_ = 0;
    }
    // A dialog is pictured once it has been shown for a few ticks, so that
    // it is laid out and painted.
    bool settled() { return ++settled_ > 3; }

    void step() {
        if (clock_.elapsed() > 120000) {  // a tour that is stuck ends the program instead of hanging
            std::fprintf(stderr, "tour: stuck at step %d\n", state_);
            timer_.stop();
            QApplication::exit(1);
            return;
        }
        QWidget* dialog = nullptr;
        switch (state_) {
        case 0:  // the import dialog: choose the scheme, then 打开文件(&O)
            if (!(dialog = modal("dlgImport")) || !settled()) return;
            if (auto* schemes = dialog->findChild<QListWidget*>(QStringLiteral("lst")))
                if (QListWidgetItem* item = schemes->findItems(QStringLiteral("工行标准"), Qt::MatchExactly).value(0))
                    schemes->setCurrentItem(item);
            click(dialog, "cmdOpenFile");
            return next();
        case 1:  // the file dialog: the statement file
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                if (!settled()) return;
                save(files, "file-dialog.png");
                files->selectFile(statement_);
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(statement_);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                next();
            }
            return;
        case 2:  // the open options: 自动识别(&A) (comma separated), the preview, OK
            if (!(dialog = modal("dlgOpenType")) || !settled()) return;
            if (auto* format = dialog->findChild<QComboBox*>(QStringLiteral("cboFormat"))) format->setCurrentIndex(0);
            if (auto* detect = dialog->findChild<QPushButton*>(QStringLiteral("cmdAuto"))) detect->click();
            save(dialog, "open-options.png");
            click(dialog, "cmdOk");
            return next();
        case 3:  // the file is shown: 刷新计算结果(&R)
            if (!(dialog = modal("dlgImport")) || rowsOf(dialog, "spdFile") < 2 || !settled()) return;
            click(dialog, "cmdRefresh");
            return next();
        case 4:  // the results: the import dialog's picture, then 引入(&I)
            if (!(dialog = modal("dlgImport")) || rowsOf(dialog, "spdResult") < 2 || !settled()) return;
            save(dialog, "import-dialog.png");
            click(dialog, "cmdImport");
            return next();
        case 5:  // the completion message, told on stderr and confirmed
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (!settled()) return;
                std::fprintf(stderr, "tour: %s\n", qPrintable(box->text()));
                if (QAbstractButton* ok = box->buttons().value(0)) QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
                next();
            }
            return;
        case 6:  // then 定义引入方案(&F)
            if (!(dialog = modal("dlgImport")) || !settled()) return;
            click(dialog, "cmdDesign");
            return next();
        case 7:  // the scheme manager: its picture, then 新增方案(&N)
            if (!(dialog = modal("dlgDesign")) || !settled()) return;
            save(dialog, "dlgDesign.png");
            click(dialog, "cmdInsert");
            return next();
        case 8:  // the name prompt with a name typed, then 取消(&E)
            if (!(dialog = modal("dlgName")) || !settled()) return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtName"))) name->setText(QStringLiteral("农行"));
            save(dialog, "dlgName.png");
            click(dialog, "cmdCancel");
            return next();
        case 9:  // back in the scheme manager: the 摘要 row, then 定义公式
            if (!(dialog = modal("dlgDesign")) || !settled()) return;
            if (auto* grid = dialog->findChild<QTableView*>(QStringLiteral("spd")))
                clickCell(grid, QStringLiteral("摘要"));
            click(dialog, "cmdFormula");
            return next();
        case 10:  // the formula editor: 预览引入结果
            if (!(dialog = modal("dlgFormula")) || rowsOf(dialog, "spdBankNote") < 2 || !settled()) return;
            click(dialog, "cmdPerview");
            return next();
        case 11:  // the preview shown: the editor's picture, then 公式定义示例
            if (!(dialog = modal("dlgFormula")) || rowsOf(dialog, "spdResult") < 2 || !settled()) return;
            save(dialog, "dlgFormula.png");
            click(dialog, "cmdExample");
            return next();
        case 12:  // the examples page, closed again
            if (!(dialog = modal("dlgExample")) || !settled()) return;
            save(dialog, "dlgExample.png");
            click(dialog, "cmdCancel");
            return next();
        case 13:
            if (!(dialog = modal("dlgFormula")) || !settled()) return;
            click(dialog, "cmdCancel");
            return next();
        case 14:
            if (!(dialog = modal("dlgDesign")) || !settled()) return;
            click(dialog, "cmdCancel");
            return next();
        case 15:
            if (!(dialog = modal("dlgImport")) || !settled()) return;
            click(dialog, "cmdCancel");
            timer_.stop();
            return next();
        default: return;
        }
    }

    QString docs_, statement_;
    QTimer timer_;
    QElapsedTimer clock_;
    int state_ = 0;
    int settled_ = 0;
};

}  // namespace

class ScreenshotTourPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ScreenshotTour.json")
public:
    QObject* create(const QString& key, const QString& parameters) override {
        if (key.compare(QLatin1String("brevantortour"), Qt::CaseInsensitive) != 0) return nullptr;
        // The two paths come through the environment when it has them: a
        // path with Chinese characters given in the plugin list's parameters
        // never reached the tour intact (it hung at the file dialog).
        const QString docs = qEnvironmentVariable("BREVANTOR_TOUR_DOCS");
        const QString statement = qEnvironmentVariable("BREVANTOR_TOUR_STATEMENT");
        if (!docs.isEmpty() && !statement.isEmpty()) return new ScreenshotTour(docs, statement);
        const QStringList parts = parameters.split(QLatin1Char('|'));
        if (parts.size() != 2) return nullptr;
        return new ScreenshotTour(parts[0], parts[1]);
    }
};

#include "ScreenshotTour.moc"
