// Reading the result lines back, checking them, and posting them in one call.
#include "importrun/PostResults.h"

#include "formula/DateText.h"
#include "suiteapi/BankStatementServer.h"
#include "core/CurrencyAmount.h"
#include "grid/GridCellServices.h"
#include "core/KeyedRecordList.h"
#include "host/Messages.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "core/VariantConversions.h"
#include "host/WaitCursor.h"
#include "importrun/ResultGrid.h"

#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace brevantor::importrun {

namespace {

constexpr std::size_t kProgressEvery = 8192;

// Trims blanks (U+0020) at both ends, as the line fields are compared.
QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.sliced(begin, end - begin);
}

std::u16string_view u16(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Reads the cells of one line as GetGridCellValue gives them, without a
// Variant or a copy of a text per cell: a million-line posting reads six
// million cells. Each text is viewed in place (or in its own scratch).
class LineCells {
public:
    explicit LineCells(grid::GridModel& grid) : grid_(grid) {}

    // The cell's text form, trimmed of blanks.
    QStringView trimmedText(int row, int col, QString& scratch) const {
        const grid::GridCellValueView value = grid::GetGridCellValueView(grid_, row, col, scratch);
        if (value.type == core::Variant::Type::Text) return trimBlanks(value.text);
        // Not a text cell: its value's text form, as textOf gives it.
        scratch = core::textOf(grid::GetGridCellValue(grid_, row, col));
        return trimBlanks(scratch);
    }

    double date(int row) const {
        const grid::GridCellValueView value = grid::GetGridCellValueView(grid_, row, kDateColumn, scratch_);
        return value.type == core::Variant::Type::Date ? value.number : 0.0;
    }

    // An amount cell read as a number and converted to currency; a cell that
    // does not read as a number is 0.
    std::int64_t amount(int row, int col) const {
        const grid::GridCellValueView value = grid::GetGridCellValueView(grid_, row, col, scratch_);
        double number = 0;
        if (value.type == core::Variant::Type::Double || value.type == core::Variant::Type::Int16 ||
            value.type == core::Variant::Type::Int32)
            number = value.number;
        const std::optional<std::int64_t> amount = core::currencyFromDouble(number);
        if (!amount) throw core::RuntimeError(6, "Brevantor", "溢出");
        return *amount;
    }

private:
    grid::GridModel& grid_;
    mutable QString scratch_;
};

QString dayText(double dayNumber) { return QString::fromStdU16String(formula::dateText(dayNumber)); }

// The first FItemID of each settlement type name, as a walk from the first
// row would find it, looked up by a view of the name.
class SettlementTypeIds {
public:
    explicit SettlementTypeIds(core::RecordSet& types) {
        const QString name = QStringLiteral("FName");
        const QString itemId = QStringLiteral("FItemID");
        for (types.moveFirst(); !types.atEnd(); types.moveNext()) {
            names_.push_back(core::textOf(types.field(name)));
            ids_.emplace(u16(names_.back()), static_cast<std::int32_t>(core::wholeNumberOf(types.field(itemId))));
        }
    }
    const std::int32_t* find(QStringView name) const {
        const auto found = ids_.find(u16(name));
        return found == ids_.end() ? nullptr : &found->second;
    }

private:
    std::deque<QString> names_;  // the keys' texts; a deque never moves them
    std::unordered_map<std::u16string_view, std::int32_t> ids_;  // emplace keeps the first of a name
};

}  // namespace

QString refusedLineMessage(int line, const QString& reason) {
    return QStringLiteral("第 %1 行数据不正确，不能引入！\r\n\r\n").arg(line) + reason;
}

QString postedMessage(std::size_t count) {
    return QStringLiteral("引入数据完毕，共引入了 %1 条银行对账单数据！").arg(count);
}

PostingOutcome PostResults(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                           const PostingProgress& progress) {
    PostingOutcome outcome;
    host::WaitCursor wait(host.waitCounter());
    try {
        core::KeyedRecordList lines;
        host.GetSystemProfile()->Refresh();
        core::RecordSet types = host.create<suiteapi::SettTypeInfo>(suiteapi::progid::kSettTypeInfo)->GetList(host.GetPropsString());
        const SettlementTypeIds typeIds(types);
        if (!target.accountItemId) throw core::RuntimeError(5, "Brevantor", "没有选择银行账户！");
        const std::int32_t year = target.year;
        const std::int32_t period = target.period;
        const std::shared_ptr<suiteapi::CMData> cmData = host.GetCMData();
        const double firstDay = cmData->IEPeriodToDate(year, period).days;
        const double lastDay = cmData->IEPeriodToDate(year, period, 31).days;

        const int n = grid.maxRows();
        lines.reserve(static_cast<std::size_t>(n));
        // Every line's record holds the same names in the same order: they
        // share one list of names.
        const QStringList lineNames{QStringLiteral("FDate"),       QStringLiteral("FExp"),
                                    QStringLiteral("FSettleTypeID"), QStringLiteral("FSettleCode"),
                                    QStringLiteral("FDebit"),      QStringLiteral("FCredit"),
                                    QStringLiteral("FSource")};
        const LineCells cells(grid);
        QString summaryScratch, typeScratch, codeScratch;
        for (int i = 1; i <= n; ++i) {
            QString reason;
            // The cell made current last before a check is the one the user
            // lands on when the line fails it.
            grid.setCurrentCell(kSummaryColumn, i);
            const double date = cells.date(i);
            if (date < firstDay || date > lastDay)
                reason = target.periodLabel + QStringLiteral("的日期范围是：") + dayText(firstDay) +
                         QStringLiteral(" 至 ") + dayText(lastDay) + QStringLiteral(" ！");
            const QStringView summary = cells.trimmedText(i, kSummaryColumn, summaryScratch);
            core::Variant settleTypeId;
            QStringView settleCode;
            if (reason.isEmpty()) {
                grid.setCurrentCell(kSettleCodeColumn, i);
                const QStringView typeName = cells.trimmedText(i, kSettleTypeColumn, typeScratch);
                settleCode = cells.trimmedText(i, kSettleCodeColumn, codeScratch);
                if (!typeName.isEmpty()) {
                    const std::int32_t* found = typeIds.find(typeName);
                    if (!found)
                        reason = QStringLiteral("结算方式不存在！");
                    else
                        settleTypeId = core::Variant::int32(*found);
                }
            }
            std::int64_t debit = 0, credit = 0;
            if (reason.isEmpty()) {
                grid.setCurrentCell(kCreditColumn, i);
                debit = cells.amount(i, kDebitColumn);
                credit = cells.amount(i, kCreditColumn);
                if (debit == 0 && credit == 0)
                    reason = QStringLiteral("必须有借方金额或贷方金额！");
                else if (debit != 0 && credit != 0)
                    reason = QStringLiteral("不能同时有借方金额和贷方金额！");
            }
            if (!reason.isEmpty()) {
                wait.release();
                grid.setActiveCell(grid.currentCol(), i);
                outcome.status = PostingOutcome::Status::Refused;
                outcome.failingLine = i;
                outcome.reason = reason;
                outcome.message = refusedLineMessage(i, reason);
                host::ShowMessage(host, outcome.message, core::kWarningOk);
                return outcome;
            }
            core::Variant values[] = {core::Variant::date(core::Date{date}),
                                      core::Variant::text(summary.toString()),
                                      std::move(settleTypeId),
                                      core::Variant::text(settleCode.toString()),
                                      core::Variant::currency(core::Currency{debit}),
                                      core::Variant::currency(core::Currency{credit}),
                                      core::Variant::int16(2)};
            core::KeyedRecord line(lineNames, values);
            lines.add(std::move(line));
            if (progress && static_cast<std::size_t>(i) % kProgressEvery == 0) progress(static_cast<std::size_t>(i), static_cast<std::size_t>(n));
        }

        if (target.checkOnly) {
            outcome.status = PostingOutcome::Status::Checked;
            outcome.count = lines.count();
            return outcome;
        }
        std::int32_t account = *target.accountItemId;
        std::int32_t postYear = year;
        std::int32_t postPeriod = period;
        QString user = target.userName;
        host.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
            ->Append(host.GetPropsString(), account, postYear, postPeriod, user, lines, 1);
        if (progress) progress(static_cast<std::size_t>(n), static_cast<std::size_t>(n));
        outcome.status = PostingOutcome::Status::Posted;
        outcome.count = lines.count();
        outcome.message = postedMessage(outcome.count);
    } catch (const std::exception& failure) {
        outcome = PostingOutcome{};
        outcome.status = PostingOutcome::Status::Failed;
        outcome.message = QString::fromUtf8(failure.what());
        host::ReportError(host, failure);
        return outcome;
    }
    // Outside the failure handling: once Append has accepted the lines, the
    // outcome is a posting whatever the message box does.
    host::ShowMessage(host, outcome.message, core::kInformationOk);
    return outcome;
}

}  // namespace brevantor::importrun
