// Qt's Chinese catalogue for the running application; see QtTranslations.h.
#include "host/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace brevantor::host {

bool installQtTranslations() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    // The translator is the application's child: it lives as long as the
    // application, and finding it tells that it is installed already.
    static constexpr const char* kName = "brevantorQtTranslations";
    if (application->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return true;
    // Qt's own texts that follow the locale rather than a catalogue (the
    // file dialog's type names and dates) in Chinese too.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(application);
    translator->setObjectName(kName);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace brevantor::host
