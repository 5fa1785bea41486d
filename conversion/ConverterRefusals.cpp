// The converting process's refusals; see ConverterRefusals.h.
#include "conversion/ConverterRefusals.h"

namespace brevantor::conversion {

namespace {

// Composes the refusal messages and throws them. The specific refusals build their text from the
// kind's phrases and pass it to refuse, which calls the kind's throwError; of supplies the
// function here as that pointer.
void throwConversionError(std::string message) { throw ConversionError(std::move(message)); }

}  // namespace

ConverterRefusals ConverterRefusals::of(std::string noun) {
    // Filled by position, so the order must match the struct's fields.
    return {noun, noun, "转换时", "转换时", &throwConversionError};
}

void ConverterRefusals::refuse(std::string message) const {
    // Passes a copy, leaving message intact for the fallback that keeps refuse from returning.
    throwError(message);
    throw ConversionError(std::move(message));  // a throwError that returned
}

void ConverterRefusals::damaged(const std::string& path) const {
    refuse("文件" + path + "不是有效的" + validName + ",或者已经损坏,无法打开!");
}

void ConverterRefusals::memoryExceeded(const std::string& path, const WorkbookLimits& limits) const {
    // Shifting by 20 turns bytes into whole megabytes, rounding down: 268435456 shows as 256.
    refuse(noun + path + memoryPhrase + "超过了" + std::to_string(limits.mostMemoryBytes >> 20) + "MB的内存,无法打开!");
}

void ConverterRefusals::timeExceeded(const std::string& path, const WorkbookLimits& limits) const {
    refuse(noun + path + timePhrase + "超过了" + std::to_string(limits.mostSeconds) + "秒,无法打开!");
}

void ConverterRefusals::programMissing(const std::string& program) const {
    refuse("找不到转换" + noun + "的程序" + program + ",请重新安装!");
}

}  // namespace brevantor::conversion
