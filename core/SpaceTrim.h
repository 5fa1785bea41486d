// Trimming the spaces around a text as the dialogs, the line checks and the
// open-file flow do it: only the space character (U+0020) counts, so a tab
// or a line break the user typed stays and is refused or kept by the later
// checks, never silently dropped. The formula language's trim, ltrim and
// rtrim are the language's own (formula/BuiltinFunctions.h), and the number
// and date readers skip their own wider set of blanks around a value.
#pragma once

#include <QStringView>

namespace brevantor::core {

/// text without the spaces at both ends, as a view into it.
inline QStringView trimSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.sliced(begin, end - begin);
}

}  // namespace brevantor::core
