// The checks of "brevantor gui" before any dialog opens; see GuiStart.h.
#include "GuiStart.h"

#include "Cli.h"

#include "suite/ProfileData.h"
#include "suite/StoreUrl.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

namespace brevantor::cli {
namespace {

// A variable set to the empty text counts as not set.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The wording follows DISPLAY: ":5" is reported as a display that cannot be reached, an empty or
// missing value as not set.
std::string noDisplayText() {
    const char* display = std::getenv("DISPLAY");
    return std::string("没有可用的图形显示") + (display && *display ? "（DISPLAY=" + std::string(display) + " 连接不上）" : "（DISPLAY 未设置）") +
           "，不能打开引入对话框。请在桌面中运行，或在 Xvfb 上：Xvfb :99 & DISPLAY=:99 brevantor gui；"
           "不用对话框的引入见 brevantor import。";
}

// Kept at file scope because Qt's handler is a plain function that carries no data of its own.
QtMessageHandler previousHandler = nullptr;

// Qt's fatal message while the window system starts: the program's own
// message instead, and exit 1 without Qt's abort.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (previousHandler) previousHandler(type, context, text);
        return;
    }
    // The handler is given no context of the command, so a local one receives the exit status that
    // fail sets.
    Context failed;
    fail(failed, noDisplayText(), kDisplayCheck);
    // Skips exit handlers and static destructors; the answer is already out, because printJson
    // flushes.
    std::_Exit(failed.exitStatus);
}

}  // namespace

std::optional<std::string> missingDisplayMessage() {
    // One variable is enough to go on. Whether the display answers shows only when QApplication
    // starts, under the DisplayFailureGuard.
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return std::nullopt;
    return noDisplayText();
}

// Only one guard may live at a time: a second would save onQtMessage as its own previous handler,
// which would then call itself without end.
DisplayFailureGuard::DisplayFailureGuard() { previousHandler = qInstallMessageHandler(onQtMessage); }

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

std::optional<std::string> missingStoreMessage(const std::string& storeUrl) {
    const suite::StoreUrl url = suite::StoreUrl::parse(QString::fromStdString(storeUrl));
    // Only SQLite stores are looked up as files; other engines are left to the log-on.
    if (url.engine != suite::StoreUrl::Engine::SQLite) return std::nullopt;
    // An empty file counts as no store.
    const QFileInfo file(url.path);
    if (file.exists() && file.size() > 0) return std::nullopt;
    return "存储“" + url.path.toStdString() + "”不存在，不能打开引入对话框。创建存储的命令：brevantor --store " +
           storeUrl + " suite init（加 --demo 带上演示的账户、期间和方案）。";
}

std::optional<std::string> unsetStoreMessage(suite::Store& store, const std::string& storeUrl) {
    suite::ProfileData profile(store);
    // Both the year and the period must have a value; one alone still counts as unset.
    if (profile.value(suite::kCashManagement, suite::kCurrentYearKey) &&
        profile.value(suite::kCashManagement, suite::kCurrentPeriodKey))
        return std::nullopt;
    const suite::StoreUrl& url = store.url();
    const QString named = url.engine == suite::StoreUrl::Engine::SQLite ? url.path : url.canonical;
    return "存储“" + named.toStdString() +
           "”还没有设定当前期间，不能打开引入对话框。设定的命令：brevantor --store " + storeUrl +
           " suite period set --year 年 --period 期（再用 suite account add 添加银行账户）。";
}

}  // namespace brevantor::cli
