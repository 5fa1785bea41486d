// A Qt text seen as the standard library's UTF-16 view, without a copy, and
// such a view made a Qt text: the formula language, the number and date
// readers and the constant tables take std::u16string_view, the grid and the
// dialogs hold QString.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

namespace brevantor::core {

inline std::u16string_view u16View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString qText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace brevantor::core
