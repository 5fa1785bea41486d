// The in-process entry points; see brevantor.h. The component registry is
// an INI file, components.ini in the brevantor folder of the user's
// configuration directory, with one group per programmatic identifier that
// names the class id and the library that serves it. Every entry point
// catches whatever its body throws: an exception must not cross into a host
// that may not even be written in C++.
#include "component/brevantor.h"

#include "component/ShowForm.h"
#include "component/detail/ComponentHost.h"
#include "component/detail/SuiteAttachment.h"
#include "component/detail/TessiverChecks.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace brevantor::component {
namespace {

std::atomic<int> serverLocks{0};

QString registryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brevantor/components.ini");
}

// The path of the library these entry points live in.
QString libraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&brevantor_register_server), &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return QString();
}

// Copies text with its NUL into result; false when it does not fit (result
// then holds as much as fits, cut before a character that does not fit
// whole, so that it is still UTF-8).
bool copyOut(const QByteArray& text, char* result, size_t size) {
    if (!result || size == 0) return false;
    const size_t length = static_cast<size_t>(text.size());
    size_t copied = length < size ? length : size - 1;
    if (copied < length)
        while (copied > 0 && (static_cast<unsigned char>(text[static_cast<qsizetype>(copied)]) & 0xC0) == 0x80)
            --copied;
    std::memcpy(result, text.constData(), copied);
    result[copied] = '\0';
    return length < size;
}

// Runs body and returns its result; whatever it throws becomes
// BREVANTOR_E_FAIL with the failure's description in message (when the
// caller gave room for one).
template <class Body>
int guarded(Body&& body, char* message = nullptr, size_t size = 0) noexcept {
    try {
        return body();
    } catch (const std::exception& failure) {
        copyOut(QByteArray(failure.what()), message, size);
    } catch (...) {
        copyOut(QByteArray("发生了未知的错误"), message, size);
    }
    return BREVANTOR_E_FAIL;
}

BrevantorObject* createShowForm() {
    try {
        return reinterpret_cast<BrevantorObject*>(new ShowForm());
    } catch (...) {
        return nullptr;
    }
}

void releaseShowForm(BrevantorObject* object) { delete reinterpret_cast<ShowForm*>(object); }

// A host that is no Qt program (plain C) has no application object; the
// dialog then runs in one of the component's own for the span of the call.
std::unique_ptr<QApplication> applicationForCall() {
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 1;
    static char name[] = "brevantor";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// Checks the buffer, the suite and the display before the dialog, so that a
// call that cannot work neither shows a box nor posts lines it then reports
// as failed.
int tessiver(BrevantorObject* object, int32_t itemId, char* result, size_t size) {
    if (!object || !result) return BREVANTOR_E_INVALIDARG;
    if (size < BREVANTOR_RESULT_MIN_SIZE) return BREVANTOR_E_BUFFER;
    return guarded(
        [&] {
            std::optional<std::string> refusal = suiteUnreadyMessage(componentHost());
            if (!refusal) refusal = missingDisplayMessage();
            if (refusal) {
                copyOut(QByteArray::fromStdString(*refusal), result, size);
                return BREVANTOR_E_FAIL;
            }
            const auto application = applicationForCall();
            const QByteArray text = reinterpret_cast<ShowForm*>(object)->Tessiver(itemId).toUtf8();
            return copyOut(text, result, size) ? BREVANTOR_OK : BREVANTOR_E_BUFFER;
        },
        result, size);
}

void lockServer(int lock) {
    if (lock)
        ++serverLocks;
    else if (serverLocks > 0)
        --serverLocks;
}

const BrevantorClassFactory showFormFactory{createShowForm, releaseShowForm, tessiver, lockServer};

}  // namespace
}  // namespace brevantor::component

using brevantor::component::ShowForm;

extern "C" int brevantor_register_server(void) {
    return brevantor::component::guarded([] {
        QSettings registry(brevantor::component::registryPath(), QSettings::IniFormat);
        registry.beginGroup(QString::fromLatin1(ShowForm::kProgId));
        registry.setValue("ClassID", QString::fromLatin1(ShowForm::kClassId));
        registry.setValue("Library", brevantor::component::libraryPath());
        registry.setValue("Application", QString::fromLatin1(ShowForm::kApplicationTitle));
        registry.setValue("ThreadingModel", "Apartment");
        registry.endGroup();
        registry.sync();
        return registry.status() == QSettings::NoError ? BREVANTOR_OK : BREVANTOR_E_FAIL;
    });
}

extern "C" int brevantor_unregister_server(void) {
    return brevantor::component::guarded([] {
        QSettings registry(brevantor::component::registryPath(), QSettings::IniFormat);
        registry.remove(QString::fromLatin1(ShowForm::kProgId));
        registry.sync();
        return registry.status() == QSettings::NoError ? BREVANTOR_OK : BREVANTOR_E_FAIL;
    });
}

extern "C" int brevantor_get_class_object(const char* prog_id, const BrevantorClassFactory** factory) {
    if (!factory) return BREVANTOR_E_INVALIDARG;
    *factory = nullptr;
    if (!prog_id) return BREVANTOR_E_INVALIDARG;
    if (std::strcmp(prog_id, ShowForm::kProgId) != 0 && std::strcmp(prog_id, ShowForm::kClassId) != 0)
        return BREVANTOR_E_CLASSNOTAVAILABLE;
    *factory = &brevantor::component::showFormFactory;
    return BREVANTOR_OK;
}

extern "C" int brevantor_can_unload_now(void) {
    return ShowForm::liveObjects() == 0 && brevantor::component::serverLocks == 0 &&
                   !brevantor::component::SuiteAttachment::process().attached()
               ? BREVANTOR_OK
               : BREVANTOR_FALSE;
}

extern "C" const char* brevantor_registry_path(void) {
    thread_local std::string path;
    try {
        path = brevantor::component::registryPath().toStdString();
    } catch (...) {
        path.clear();
    }
    return path.c_str();
}

extern "C" int brevantor_attach_store(const char* store_url, const char* user, char* props, size_t size) {
    if (!store_url || !*store_url) return BREVANTOR_E_INVALIDARG;
    return brevantor::component::guarded(
        [&] {
            const QString text = brevantor::component::SuiteAttachment::process().attach(
                QString::fromUtf8(store_url), user ? QString::fromUtf8(user) : QString());
            if (!props) return BREVANTOR_OK;
            return brevantor::component::copyOut(text.toUtf8(), props, size) ? BREVANTOR_OK : BREVANTOR_E_BUFFER;
        },
        props, size);
}

extern "C" int brevantor_detach_store(void) {
    return brevantor::component::guarded(
        [] { return brevantor::component::SuiteAttachment::process().detach() ? BREVANTOR_OK : BREVANTOR_FALSE; });
}
