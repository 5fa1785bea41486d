// Qt's own Chinese texts for what Qt draws itself: the standard buttons, the
// file dialog ("查看：", "打开", "取消"), the edit boxes' context menus. The
// dialogs speak Chinese whatever the user's locale, so Qt's catalogue is the
// Chinese one always.
#pragma once

namespace brevantor::host {

// Installs Qt's Chinese translations (qtbase_zh_CN from Qt's translations
// directory) into the running application, once per application; later
// calls do nothing. False when no application runs or the catalogue is not
// installed (Qt's English texts stay then).
bool installQtTranslations();

}  // namespace brevantor::host
