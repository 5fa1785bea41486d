// A host that brings no suite of its own: it attaches the embedded suite to
// a store through the C interface, runs the import dialog through the class
// factory, attaches another store or detaches; and no exception, of whatever
// kind, crosses the C boundary.
#include "component/brevantor.h"
#include "component/detail/ComponentHost.h"
#include "host/HostContext.h"
#include "importrun/ImportDialog.h"
#include "suite/AccountData.h"
#include "suite/DemoData.h"
#include "suite/ProfileData.h"
#include "suite/Store.h"
#include "suite/StoreUrl.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ProgIds.h"
#include "UiDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using namespace brevantor;

namespace {

// While it lives, every modal window that shows (a message box, a dialog) is
// counted and closed at once, so that a call that should show none ends all
// the same and the test sees that it did.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                modal->done(QDialog::Rejected);
            }
        });
        timer_.start(10);
    }
    int shown = 0;

private:
    QTimer timer_;
};

// Tessiver through the class factory into a buffer of size bytes (none for
// size 0 and noBuffer); the text it wrote in text.
int tessiverInto(std::size_t size, bool noBuffer, std::string& text) {
    const BrevantorClassFactory* factory = nullptr;
    if (brevantor_get_class_object("Brevantor.ShowForm", &factory) != BREVANTOR_OK) return BREVANTOR_E_FAIL;
    BrevantorObject* form = factory->create_instance();
    std::vector<char> result(size + 1, 'x');
    result[size] = '\0';
    const int status = factory->tessiver(form, -1, noBuffer ? nullptr : result.data(), size);
    factory->release(form);
    text = result.data();
    return status;
}

}  // namespace

class tst_Embedding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void attachedStoreRunsTheDialog();
    void anotherStoreReplacesTheFirst();
    void aRefusedStoreKeepsTheAttachment();
    void aStoreThatIsNotThereIsRefused_data();
    void aStoreThatIsNotThereIsRefused();
    void detachTakesTheSuiteAway();
    void anyExceptionBecomesAnErrorResult();
    void withoutAUsableSuiteTessiverFailsAtOnce_data();
    void withoutAUsableSuiteTessiverFailsAtOnce();
    void theResultBufferIsCheckedBeforeTheDialog_data();
    void theResultBufferIsCheckedBeforeTheDialog();

private:
    // An SQLite store in the test's folder, with demo data unless empty.
    QString makeStore(const QString& name, bool demo = true);
    // Tessiver through the class factory; the accounts the dialog offered
    // are in accounts_, the result text in text.
    int tessiverThroughTheFactory(std::int32_t itemId, std::string& text);

    QTemporaryDir dir_;
    QStringList accounts_;
    QString selectedAccount_;
    QString firstPeriod_;
};

void tst_Embedding::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
}

void tst_Embedding::cleanup() {
    brevantor_detach_store();
    suiteapi::processRegistry().unregisterClass(suiteapi::progid::kGLData);
    component::componentHost().releaseHostObjects();
}

QString tst_Embedding::makeStore(const QString& name, bool demo) {
    const QString url = "sqlite:" + dir_.filePath(name);
    suite::Store store(suite::StoreUrl::parse(url));
    if (demo) suite::addDemoData(store);
    return url;
}

int tst_Embedding::tessiverThroughTheFactory(std::int32_t itemId, std::string& text) {
    const BrevantorClassFactory* factory = nullptr;
    if (brevantor_get_class_object("Brevantor.ShowForm", &factory) != BREVANTOR_OK) return BREVANTOR_E_FAIL;
    accounts_.clear();
    selectedAccount_.clear();
    uitest::whenModal<importrun::ImportDialog>([this](importrun::ImportDialog* dialog) {
        auto* accounts = dialog->findChild<QComboBox*>("cmbAcct");
        for (int i = 0; i < accounts->count(); ++i) accounts_ << accounts->itemText(i);
        selectedAccount_ = accounts->currentText();
        firstPeriod_ = dialog->findChild<QComboBox*>("cboPeriod")->itemText(0);
        dialog->findChild<QPushButton*>("cmdCancel")->click();
    });
    BrevantorObject* form = factory->create_instance();
    std::vector<char> result(256);
    const int status = factory->tessiver(form, itemId, result.data(), result.size());
    factory->release(form);
    text = result.data();
    return status;
}

void tst_Embedding::attachedStoreRunsTheDialog() {
    const QString url = makeStore("first.db");
    // Before the attachment the process has no suite at all.
    QVERIFY(!suiteapi::processRegistry().isRegistered(suiteapi::progid::kImportInfo));

    char props[512];
    QCOMPARE(brevantor_attach_store(url.toUtf8().constData(), nullptr, props, sizeof props), int(BREVANTOR_OK));
    QVERIFY2(QString::fromUtf8(props).contains(dir_.filePath("first.db")), props);
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_FALSE));

    std::string text;
    QCOMPARE(tessiverThroughTheFactory(1001, text), int(BREVANTOR_OK));
    QCOMPARE(text, std::string("False"));
    QCOMPARE(selectedAccount_, QString::fromUtf8("1002.01 工行城东支行"));

    // A buffer too small for the properties text: attached all the same.
    char tiny[4];
    QCOMPARE(brevantor_attach_store(url.toUtf8().constData(), "", tiny, sizeof tiny), int(BREVANTOR_E_BUFFER));
    QVERIFY(suiteapi::processRegistry().isRegistered(suiteapi::progid::kImportInfo));
    QCOMPARE(brevantor_attach_store(nullptr, nullptr, nullptr, 0), int(BREVANTOR_E_INVALIDARG));
}

// The component keeps the suite objects it fetched; a new attachment must
// reach the dialog, not the store attached first.
void tst_Embedding::anotherStoreReplacesTheFirst() {
    QCOMPARE(brevantor_attach_store(makeStore("a.db").toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    std::string text;
    QCOMPARE(tessiverThroughTheFactory(-1, text), int(BREVANTOR_OK));
    QVERIFY(accounts_.contains(QString::fromUtf8("1002.01 工行城东支行")));
    QCOMPARE(firstPeriod_, QString::fromUtf8("2003年6期"));

    const QString other = makeStore("b.db");
    {
        suite::Store store(suite::StoreUrl::parse(other));
        suite::AccountData(store).setAccount(1001, "9001", "农行新区支行");
        suite::ProfileData(store).setPeriods({2004, 3}, 12, std::nullopt);
    }
    QCOMPARE(brevantor_attach_store(other.toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    QCOMPARE(tessiverThroughTheFactory(1001, text), int(BREVANTOR_OK));
    QCOMPARE(selectedAccount_, QString::fromUtf8("9001 农行新区支行"));
    // The periods come through the system profile the component keeps.
    QCOMPARE(firstPeriod_, QString::fromUtf8("2004年3期"));
}

void tst_Embedding::aRefusedStoreKeepsTheAttachment() {
    const QString url = makeStore("kept.db");
    QCOMPARE(brevantor_attach_store(url.toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    char message[512];
    QCOMPARE(
        brevantor_attach_store("postgresql://cash:secret@db.example.com/brevantor", nullptr, message, sizeof message),
        int(BREVANTOR_E_FAIL));
    QVERIFY(std::string(message).size() > 0);
    QVERIFY2(std::string(message).find("secret") == std::string::npos, message);
    std::string text;
    QCOMPARE(tessiverThroughTheFactory(1001, text), int(BREVANTOR_OK));
    QCOMPARE(selectedAccount_, QString::fromUtf8("1002.01 工行城东支行"));
}

// A missing store is not made: the attachment fails with the way to make
// one, creates neither the file nor its directory, and keeps the store
// attached before.
void tst_Embedding::aStoreThatIsNotThereIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("no such file") << "nosuch.db" << false;
    QTest::newRow("no such directory") << "typo/suite.db" << false;
    QTest::newRow("a database without the suite's tables") << "empty.db" << true;
}

void tst_Embedding::aStoreThatIsNotThereIsRefused() {
    QFETCH(QString, name);
    QFETCH(bool, emptyFile);
    const QString kept = makeStore(QString::fromUtf8(QTest::currentDataTag()) + ".db");
    QCOMPARE(brevantor_attach_store(kept.toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    const QString path = dir_.filePath(name);
    if (emptyFile) QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    char message[512];
    QCOMPARE(brevantor_attach_store(path.toUtf8().constData(), nullptr, message, sizeof message), int(BREVANTOR_E_FAIL));
    QCOMPARE(QString::fromUtf8(message), QString::fromUtf8("存储%1不存在，请先运行 brevantor suite init").arg(path));
    QCOMPARE(QFileInfo::exists(path), emptyFile);
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(QFileInfo::exists(QFileInfo(path).absolutePath()), !name.contains('/'));
    std::string text;
    QCOMPARE(tessiverThroughTheFactory(1001, text), int(BREVANTOR_OK));
    QCOMPARE(selectedAccount_, QString::fromUtf8("1002.01 工行城东支行"));
}

void tst_Embedding::detachTakesTheSuiteAway() {
    QCOMPARE(brevantor_attach_store(makeStore("gone.db").toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    QCOMPARE(brevantor_detach_store(), int(BREVANTOR_OK));
    QCOMPARE(suiteapi::processRegistry().registeredClasses(), std::vector<QString>());
    QVERIFY(!suiteapi::processRegistry().errorReportService());
    QVERIFY(!suiteapi::processRegistry().userSettings());
    QCOMPARE(brevantor_can_unload_now(), int(BREVANTOR_OK));
    QCOMPARE(brevantor_detach_store(), int(BREVANTOR_FALSE));
}

// A suite class whose creation throws something that is no std::exception:
// Tessiver fails with an error result, the host process lives on.
void tst_Embedding::anyExceptionBecomesAnErrorResult() {
    QCOMPARE(brevantor_attach_store(makeStore("odd.db").toUtf8().constData(), nullptr, nullptr, 0), int(BREVANTOR_OK));
    suiteapi::processRegistry().registerClass(suiteapi::progid::kGLData,
                                              []() -> std::shared_ptr<suiteapi::SuiteObject> { throw 42; });
    component::componentHost().releaseHostObjects();
    // Should the dialog show after all, it is closed, and the result says so.
    uitest::whenModal<importrun::ImportDialog>(
        [](importrun::ImportDialog* dialog) { dialog->findChild<QPushButton*>("cmdCancel")->click(); });
    const BrevantorClassFactory* factory = nullptr;
    QCOMPARE(brevantor_get_class_object("Brevantor.ShowForm", &factory), int(BREVANTOR_OK));
    BrevantorObject* form = factory->create_instance();
    char result[256];
    QCOMPARE(factory->tessiver(form, -1, result, sizeof result), int(BREVANTOR_E_FAIL));
    QVERIFY(std::string(result).size() > 0);
    factory->release(form);
}

// Nothing attached, or a store the dialog cannot load from: Tessiver fails
// with a message saying why and what to do, and shows no box. A message cut
// to the buffer is still whole characters.
void tst_Embedding::withoutAUsableSuiteTessiverFailsAtOnce_data() {
    QTest::addColumn<QString>("store");  // the store attached, none when empty
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing attached") << QString() << int(BREVANTOR_MESSAGE_SIZE)
                                      << QString::fromUtf8(
                                             "没有可用的套件（没有注册 Dunmereth.ShareProps），不能打开引入"
                                             "对话框。宿主没有自己的套件时，请先调用 brevantor_attach_store "
                                             "连接一个存储。");
    QTest::newRow("cut to the buffer") << QString() << 14 << QString::fromUtf8("没有可用");
    QTest::newRow("store without periods")
        << "empty.db" << int(BREVANTOR_MESSAGE_SIZE) << QString::fromUtf8("套件的存储不能使用，不能打开引入对话框：");
}

void tst_Embedding::withoutAUsableSuiteTessiverFailsAtOnce() {
    QFETCH(QString, store);
    QFETCH(int, size);
    QFETCH(QString, message);
    if (!store.isEmpty())
        QCOMPARE(brevantor_attach_store(makeStore(store, false).toUtf8().constData(), nullptr, nullptr, 0),
                 int(BREVANTOR_OK));
    ModalWatch watch;
    std::string text;
    QCOMPARE(tessiverInto(std::size_t(size), false, text), int(BREVANTOR_E_FAIL));
    QCOMPARE(watch.shown, 0);
    const QString received = QString::fromUtf8(text.c_str());
    QVERIFY2(received.startsWith(message), text.c_str());
    QCOMPARE(received.toUtf8().toStdString(), text);  // valid UTF-8, nothing replaced
    QVERIFY(text.size() < std::size_t(size));
}

// A buffer that cannot take every answer is refused before the dialog opens
// (so no line is posted for a call the host is told failed); one that takes
// "False" runs it.
void tst_Embedding::theResultBufferIsCheckedBeforeTheDialog_data() {
    QTest::addColumn<bool>("noBuffer");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    QTest::newRow("no buffer") << true << 64 << int(BREVANTOR_E_INVALIDARG);
    QTest::newRow("empty") << false << 0 << int(BREVANTOR_E_BUFFER);
    QTest::newRow("two bytes") << false << 2 << int(BREVANTOR_E_BUFFER);
    QTest::newRow("one short of False") << false << int(BREVANTOR_RESULT_MIN_SIZE) - 1 << int(BREVANTOR_E_BUFFER);
}

void tst_Embedding::theResultBufferIsCheckedBeforeTheDialog() {
    QFETCH(bool, noBuffer);
    QFETCH(int, size);
    QFETCH(int, status);
    QCOMPARE(brevantor_attach_store(makeStore("buffer.db").toUtf8().constData(), nullptr, nullptr, 0),
             int(BREVANTOR_OK));
    {
        ModalWatch watch;
        std::string text;
        QCOMPARE(tessiverInto(std::size_t(size), noBuffer, text), status);
        QCOMPARE(watch.shown, 0);
    }
    uitest::whenModal<importrun::ImportDialog>(
        [](importrun::ImportDialog* dialog) { dialog->findChild<QPushButton*>("cmdCancel")->click(); });
    std::string text;
    QCOMPARE(tessiverInto(BREVANTOR_RESULT_MIN_SIZE, false, text), int(BREVANTOR_OK));
    QCOMPARE(text, std::string("False"));
}

QTEST_MAIN(tst_Embedding)
#include "tst_embedding.moc"
