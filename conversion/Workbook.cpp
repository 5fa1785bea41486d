// The refusals of the workbook readers.
#include "conversion/Workbook.h"

namespace brevantor::conversion {

WorkbookError::WorkbookError(std::string description)
    : ConversionError(std::move(description)) {}

void throwDamagedWorkbook(const std::string& path) {
    throw WorkbookError("文件" + path + "不是有效的Excel工作簿,或者已经损坏,无法打开!");
}

void throwEncryptedWorkbook(const std::string& path) {
    throw WorkbookError("工作簿" + path + "设有打开密码,请在Excel中取消密码后再打开!");
}

void throwWorkbookTooLarge(const std::string& path, const WorkbookLimits& limits) {
    throw WorkbookError("工作簿" + path + "解压后超过" + std::to_string(limits.mostExpandedBytes >> 20) +
                        "MB,无法打开!");
}

void throwTooManyWorkbookRows(const std::string& path, const std::string& sheet) {
    throw WorkbookError("工作簿" + path + "的工作表" + sheet + "超过了" + std::to_string(kMostWorkbookRows) +
                        "行,无法打开!");
}

}  // namespace brevantor::conversion
