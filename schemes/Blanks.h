// Trimming of blanks as the dialogs do it for names and formulas: only the
// space character counts, so a tab or a line break the user typed stays and
// is refused or kept by the later checks, never silently dropped.
#pragma once

#include <QString>

namespace brevantor::schemes {

/// text without the spaces at both ends.
inline QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

}  // namespace brevantor::schemes
