// A Qt text seen as the standard library's UTF-16 view, without a copy: the
// formula language and the number and date readers take std::u16string_view,
// the grid and the dialogs hold QString.
#pragma once

#include <QStringView>

#include <cstddef>
#include <string_view>

namespace brevantor::core {

inline std::u16string_view u16View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace brevantor::core
