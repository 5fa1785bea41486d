// The import dialog's drop-down lists as a screen reader on AT-SPI hears
// them: the dialog is shown on a real display and read back through the
// accessibility bus by a separate process (atspi_tree.py), while this one
// keeps serving the bus. The account list must be heard by the account
// chosen, with its label as the description, and follow the arrow keys.
#include "host/HostContext.h"
#include "host/QtMessageService.h"
#include "importrun/ImportDialog.h"
#include "../ui/FakeSuite.h"
#include "../ui/UiDriver.h"

#include <QComboBox>
#include <QProcess>
#include <QtTest>

using namespace brevantor;

namespace {

struct Suite {
    uitest::FakeSuiteData data;
    suiteapi::ComponentRegistry registry;
    host::QtMessageService messages;
    host::HostContext host{registry, messages};
    Suite() { uitest::registerFakeSuite(registry, data); }
};

// "role|name|description" of every node the bus shows, read by another
// process while the event loop here answers its calls.
QStringList atspiTree() {
    QProcess walker;
    walker.start("python3", {QString::fromUtf8(BREVANTOR_ATSPI_TREE)});
    if (!walker.waitForStarted()) return {};
    QElapsedTimer clock;
    clock.start();
    while (walker.state() != QProcess::NotRunning && clock.elapsed() < 120000) QTest::qWait(20);
    QStringList nodes;
    for (const QString& line : QString::fromUtf8(walker.readAllStandardOutput()).split('\n'))
        nodes.append(line.trimmed());
    // What the walker complained of shows in a failure's list.
    for (const QString& line : QString::fromUtf8(walker.readAllStandardError()).split('\n'))
        if (!line.isEmpty()) nodes.append("walker: " + line);
    return nodes;
}

}  // namespace

class tst_AtspiNames : public QObject {
    Q_OBJECT
private slots:
    void accountListHeardByItsEntry();
};

void tst_AtspiNames::accountListHeardByItsEntry() {
    Suite suite;
    importrun::ImportDialog dialog(suite.host);
    dialog.load();
    dialog.setItemID(101);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList before = atspiTree();
    QVERIFY2(before.contains(QString::fromUtf8("combo box|1002.01 工商银行基本户|账户")), qPrintable(before.join('\n')));
    QVERIFY(before.contains(QString::fromUtf8("label|账户：|")) || before.contains(QString::fromUtf8("label|账户：|账户：")));

    auto* account = uitest::child<QComboBox>(&dialog, "cmbAcct");
    dialog.activateWindow();
    account->setFocus();
    QTest::keyClick(account, Qt::Key_Down);
    QCOMPARE(account->currentText(), QString::fromUtf8("1002.02 建设银行一般户"));
    const QStringList after = atspiTree();
    QVERIFY2(after.contains(QString::fromUtf8("combo box|1002.02 建设银行一般户|账户")), qPrintable(after.join('\n')));
}

QTEST_MAIN(tst_AtspiNames)
#include "tst_atspi_names.moc"
