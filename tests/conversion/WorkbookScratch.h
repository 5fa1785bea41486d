// A scratch folder for the workbook tests: the files a conversion left in it
// and a conversion's refusal, so a test states what was refused and that
// nothing stayed behind.
#pragma once

#include "conversion/Workbook.h"
#include "conversion/WorkbookReader.h"
#include "StatementTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brevantor::conversion::testing {

class WorkbookScratch : public statement::testing::ScratchDirectory {
protected:
    /// The names in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The refusal's message for converting name, or "converted".
    std::string refusal(const std::string& name, const WorkbookLimits& limits = {}) {
        try {
            convertWorkbook(path(), name, "", limits);
        } catch (const WorkbookError& e) {
            return e.description();
        }
        return "converted";
    }
};

}  // namespace brevantor::conversion::testing
