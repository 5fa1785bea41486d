// ShowForm and the component's own hold on its host: one host context on the
// process's component registry, with message boxes and Qt's wait cursor,
// created when the first ShowForm needs it and kept for the component's life.
#include "component/ShowForm.h"

#include "component/detail/ComponentHost.h"
#include "host/HostContext.h"
#include "host/Messages.h"
#include "host/QtMessageService.h"
#include "host/QtTranslations.h"
#include "host/WaitCursorHook.h"
#include "importrun/ImportDialog.h"
#include "suiteapi/ComponentRegistry.h"

#include <QApplication>

#include <atomic>

namespace brevantor::component {
namespace {

std::atomic<int> liveShowForms{0};

// The host objects of the component, as a host that created
// Brevantor.ShowForm by its identifier finds them.
struct ComponentHost {
    host::QtMessageService messages{host::errorReportSink(suiteapi::processRegistry())};
    host::HostContext host{suiteapi::processRegistry(), messages};
    ComponentHost() { host::installQtWaitCursor(host.waitCounter()); }
};

}  // namespace

host::HostContext& componentHost() {
    static ComponentHost component;
    return component.host;
}

ShowForm::ShowForm() : host_(&componentHost()) { ++liveShowForms; }

ShowForm::ShowForm(host::HostContext& host) : host_(&host) { ++liveShowForms; }

ShowForm::~ShowForm() { --liveShowForms; }

int ShowForm::liveObjects() { return liveShowForms; }

void ShowForm::releaseComponentHost() { componentHost().releaseHostObjects(); }

QString ShowForm::Tessiver(std::int32_t lngItemID) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw core::RuntimeError(5, kProgId, "Tessiver 需要在宿主的界面线程上调用（没有 QApplication）");
    // Qt's own buttons and the file dialog in Chinese, as every text of the dialogs.
    host::installQtTranslations();
    // A fresh dialog for every call; it owns every dialog it opens.
    importrun::ImportDialog dialog(*host_);
    dialog.load();
    if (lngItemID != -1) dialog.setItemID(lngItemID);
    dialog.exec();
    const QString result = dialog.resultText();
    dialog.unload();
    return result;
}

}  // namespace brevantor::component
