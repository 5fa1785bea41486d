// The rules of the import dialog that need no window: the periods it offers
// and their item data, the scheme names of the scheme rows, which buttons are
// enabled, which warning refuses a computation, and the result text the host
// gets back when the dialog is closed. The dialog keeps its own state
// (ImportDialog.h); these functions keep none.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::importrun {

struct Period {
    std::int32_t year = 0;
    std::int32_t period = 0;
    friend bool operator==(Period, Period) = default;
};

// The item data of a period entry: year × 10000 + period.
std::int32_t periodItemData(Period period);
Period periodOfItemData(std::int32_t itemData);

// The periods the period list offers: from current through last, stepping to
// period 1 of the next year after the period count. A period count below the
// current period (or below 1) never reaches the end of its year; the stepping
// then wraps after the current period's number, so that a last period in a
// later year is still reached. At most maxEntries periods.
std::vector<Period> offeredPeriods(Period current, Period last, std::int32_t periodCount,
                                   std::size_t maxEntries = 10000);

// The scheme list of the scheme rows' FDesignname texts in server order: a
// name starts an entry whenever it differs (exactly) from the name of the
// entry added last; the server keeps each scheme's rows together.
QStringList schemeNamesOf(const QStringList& designNames);

// The enabled state of the buttons that UpdateImportButtons sets.
struct ImportButtonStates {
    bool refresh = false;  // "刷新计算结果(&R)": a file with rows is open
    bool remove = false;   // "删除行(&D)": that, and the result grid has lines
};
ImportButtonStates importButtonStates(bool hasTable, std::int64_t tableRows, std::int64_t resultRows);

// The warning of a file without data lines: the dialog's refusal to compute
// it, and the command line's refusal to post it.
inline constexpr const char* kNoDataLinesWarning = "文件中没有任何数据！";

// The warning that refuses "刷新计算结果(&R)", tested in this order; none when
// the computation may run.
std::optional<std::string> refreshRefusal(bool hasTable, std::int64_t tableRows, bool schemeSelected);

// The result text the host reads: "True" once lines were posted, however the
// dialog was closed (the close button may be pressed while the completion
// box is still open, and the title-bar close box must not hide a posting
// either); else "False" after "关闭(&C)" and the empty text after the
// title-bar close box.
inline QString closeResultText(bool hasImported, bool byCloseButton) {
    if (hasImported) return "True";
    return byCloseButton ? "False" : "";
}

}  // namespace brevantor::importrun
