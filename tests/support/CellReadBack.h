// What GetGridCellValue gives for a cell, as a text two reads can be compared
// by: the type, then the number's bits or the text; "throws" for a refusal.
#pragma once

#include "core/RuntimeError.h"
#include "core/Variant.h"
#include "grid/GridCellServices.h"
#include "grid/GridModel.h"

#include <bit>
#include <cstdint>
#include <string>

namespace brevantor::testing {

inline std::string readBack(grid::GridModel& grid, int row, int col) {
    try {
        const core::Variant value = grid::GetGridCellValue(grid, row, col);
        switch (value.type()) {
        case core::Variant::Type::Double: return "d" + std::to_string(std::bit_cast<std::uint64_t>(value.asDouble()));
        case core::Variant::Type::Date: return "t" + std::to_string(std::bit_cast<std::uint64_t>(value.asDate().days));
        case core::Variant::Type::Int16: return "i" + std::to_string(value.asInt16());
        case core::Variant::Type::Int32: return "l" + std::to_string(value.asInt32());
        case core::Variant::Type::Text: return "s" + value.asText().toStdString();
        default: return "other";
        }
    } catch (const core::RuntimeError&) {
        return "throws";
    }
}

}  // namespace brevantor::testing
