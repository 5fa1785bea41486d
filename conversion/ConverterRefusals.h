// The refusals the converting process makes for a kind of file, whatever
// its reader did: the file is damaged (the reader crashed, or its answer
// was lost), it took more than the time bound or the memory bound, or the
// helper program is not there. Each names the kind as its own refusals do
// ("工作簿", "MT940对账单"), so that the cashier learns which file and why.
#pragma once

#include "conversion/Workbook.h"

#include <string>

namespace brevantor::conversion {

struct ConverterRefusals {
    std::string noun;          // "MT940对账单": 找不到转换…的程序, …X转换时超过了…
    std::string validName;     // "MT940对账单": 文件X不是有效的…,或者已经损坏
    std::string memoryPhrase;  // "转换时": X转换时超过了256MB的内存
    std::string timePhrase;    // "转换时": X转换时超过了60秒
    // Throws the kind's error with message (a WorkbookError for workbooks).
    void (*throwError)(std::string message);

    /// The refusals of a kind named noun (as its file is "a valid noun").
    static ConverterRefusals of(std::string noun);

    /// Throws the kind's error with message.
    [[noreturn]] void refuse(std::string message) const;

    [[noreturn]] void damaged(const std::string& path) const;
    [[noreturn]] void memoryExceeded(const std::string& path, const WorkbookLimits& limits) const;
    [[noreturn]] void timeExceeded(const std::string& path, const WorkbookLimits& limits) const;
    [[noreturn]] void programMissing(const std::string& program) const;
};

}  // namespace brevantor::conversion
