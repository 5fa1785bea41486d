// The reading of camt.053 statements; see Camt053Statements.h.
#include "conversion/detail/Camt053Statements.h"

#include "conversion/ConversionError.h"
#include "conversion/detail/XmlStream.h"

#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace brevantor::conversion {

namespace {

// Turns a camt.053 XML document into one StatementEntry row per entry or per transaction detail,
// without building a tree. XmlStream calls start, text and end on CamtReader, which keeps the open
// elements on a stack and compares its top with short paths to choose the string that receives the
// text. Statement data is gathered first, then each entry is collected with its details and turned
// into rows when its Ntry element closes. Rows therefore reach the sink during parsing, and a
// refusal further down comes after earlier rows were delivered.
constexpr std::string_view kNamespace = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.";

// The elements the reading looks at; every other is Other.
enum class Tag : unsigned char {
    // Unlisted elements still take a place on the stack, so a path never matches across one of
    // them.
    Other,
    Document,
    BkToCstmrStmt,
    Stmt,
    Id,
    Acct,
    IBAN,
    Othr,
    LglSeqNb,
    ElctrncSeqNb,
    Ntry,
    Amt,
    CdtDbtInd,
    RvslInd,
    Sts,
    Cd,
    BookgDt,
    ValDt,
    Dt,
    DtTm,
    AcctSvcrRef,
    BkTxCd,
    Domn,
    Fmly,
    SubFmlyCd,
    Prtry,
    AddtlNtryInf,
    NtryDtls,
    Btch,
    TxDtls,
    Refs,
    EndToEndId,
    AmtDtls,
    TxAmt,
    RmtInf,
    Ustrd,
    RltdPties,
    Dbtr,
    Cdtr,
    Pty,
    Nm,
    DbtrAcct,
    CdtrAcct,
    AddtlTxInf,
};

Tag tagOf(std::string_view name) {
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program, so no key can dangle.
    static const std::unordered_map<std::string_view, Tag> tags = {
        {"Document", Tag::Document},
        {"BkToCstmrStmt", Tag::BkToCstmrStmt},
        {"Stmt", Tag::Stmt},
        {"Id", Tag::Id},
        {"Acct", Tag::Acct},
        {"IBAN", Tag::IBAN},
        {"Othr", Tag::Othr},
        {"LglSeqNb", Tag::LglSeqNb},
        {"ElctrncSeqNb", Tag::ElctrncSeqNb},
        {"Ntry", Tag::Ntry},
        {"Amt", Tag::Amt},
        {"CdtDbtInd", Tag::CdtDbtInd},
        {"RvslInd", Tag::RvslInd},
        {"Sts", Tag::Sts},
        {"Cd", Tag::Cd},
        {"BookgDt", Tag::BookgDt},
        {"ValDt", Tag::ValDt},
        {"Dt", Tag::Dt},
        {"DtTm", Tag::DtTm},
        {"AcctSvcrRef", Tag::AcctSvcrRef},
        {"BkTxCd", Tag::BkTxCd},
        {"Domn", Tag::Domn},
        {"Fmly", Tag::Fmly},
        {"SubFmlyCd", Tag::SubFmlyCd},
        {"Prtry", Tag::Prtry},
        {"AddtlNtryInf", Tag::AddtlNtryInf},
        {"NtryDtls", Tag::NtryDtls},
        {"Btch", Tag::Btch},
        {"TxDtls", Tag::TxDtls},
        {"Refs", Tag::Refs},
        {"EndToEndId", Tag::EndToEndId},
        {"AmtDtls", Tag::AmtDtls},
        {"TxAmt", Tag::TxAmt},
        {"RmtInf", Tag::RmtInf},
        {"Ustrd", Tag::Ustrd},
        {"RltdPties", Tag::RltdPties},
        {"Dbtr", Tag::Dbtr},
        {"Cdtr", Tag::Cdtr},
        {"Pty", Tag::Pty},
        {"Nm", Tag::Nm},
        {"DbtrAcct", Tag::DbtrAcct},
        {"CdtrAcct", Tag::CdtrAcct},
        {"AddtlTxInf", Tag::AddtlTxInf},
    };
    // An unlisted name is no error: it becomes Other, and start then collects nothing for it.
    const auto found = tags.find(name);
    return found == tags.end() ? Tag::Other : found->second;
}

// Returns a view into the caller's text, valid only as long as that text is. Blank text gives an
// empty view, which is how the callers recognise a missing value.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    return text;
}

// What one transaction detail says; empty where it says nothing.
struct Detail {
    std::string amount, currency, side, endToEndId, bankReference, narrative, additionalInfo;
    std::string debtorName, creditorName, debtorAccount, creditorAccount;
    // The line on which the amount's element opened, kept because the amount is checked only after
    // the whole entry has been read.
    std::size_t amountLine = 0;
    void clear() { *this = Detail(); }
};

// What one entry says.
struct Entry {
    std::string amount, currency, side, reversal, status, bookingDate, valueDate, bankReference;
    std::string domain, family, subFamily, proprietary, additionalInfo;
    // line is where the Ntry element opened; refusals about a missing amount or an invalid date
    // name it.
    std::size_t amountLine = 0, line = 0;
    bool batch = false;
    std::vector<Detail> details;
    std::size_t detailCount = 0;  // details in use (the vector's entries are reused)
};

// The handler and the parser driving it in one object. One instance reads one document, since the
// stack, the version and sawStatement_ are not reset between documents.
class CamtReader : public XmlHandler {
public:
    CamtReader(const std::string& path, const StatementEntrySink& sink) : path_(path), sink_(sink), xml_(*this) {}

    // Takes the document piece by piece, in order. The check that there was a statement at all
    // waits for the piece marked last.
    void read(std::string_view piece, bool last) {
        if (!xml_.feed(piece.data(), piece.size(), last)) {
            // Asked before the general error, because a refused document type also makes feed
            // return false and would otherwise be reported as malformed XML.
            if (xml_.refusedDocumentType())
                throw ConversionError("camt.053对账单" + path_ + "含有文档类型定义(DTD)或实体声明,为安全起见不予打开!");
            throw ConversionError("文件" + path_ + "不是有效的camt.053对账单:第" + std::to_string(xml_.line()) +
                                  "行的XML格式不正确,文件可能已损坏或被截断!");
        }
        if (!last) return;
        // The version matters only here: a document with an unknown version that does contain
        // statements has been read like any other.
        if (!sawStatement_) {
            if (!version_.empty() && !knownVersion())
                throw ConversionError("camt.053对账单" + path_ + "的版本camt.053.001." + version_ +
                                      "无法识别,其中也没有可以读取的对账单(Stmt)!");
            throw ConversionError("文件" + path_ + "不是有效的camt.053对账单,其中没有对账单(Stmt)!");
        }
    }

    // Pushes the element first, so that the paths tested below include it, and then picks where
    // its text goes.
    void start(std::string_view name, const XmlAttributes& attributes) override {
        const Tag tag = tagOf(name);
        // An empty stack means this is the root element, the only one whose namespace declarations
        // are looked at.
        if (stack_.empty()) readNamespace(attributes.pairs());
        stack_.push_back(tag);
        // Besides keeping a parent's target from receiving a child's text, this drops a pointer
        // into entry_.details before entryTarget may grow that vector and move its elements.
        target_ = nullptr;
        if (tag == Tag::Other) return;
        if (is({Tag::BkToCstmrStmt, Tag::Stmt})) {
            // Text is appended to these strings, so without the clearing a second statement would
            // carry the account and numbers of the first.
            sawStatement_ = true;
            account_.clear();
            legalNumber_.clear();
            electronicNumber_.clear();
            statementId_.clear();
        } else if (is({Tag::Stmt, Tag::Ntry})) {
            entry_.amount.clear(), entry_.currency.clear(), entry_.side.clear(), entry_.reversal.clear();
            entry_.status.clear(), entry_.bookingDate.clear(), entry_.valueDate.clear();
            entry_.bankReference.clear(), entry_.domain.clear(), entry_.family.clear(), entry_.subFamily.clear();
            entry_.proprietary.clear(), entry_.additionalInfo.clear();
            entry_.batch = false;
            // The Detail objects stay in the vector; resetting the count makes their slots
            // available again, and entryTarget clears each one when it is taken.
            entry_.detailCount = 0;
            entry_.line = xml_.line();
            inEntry_ = true;
        } else if (inEntry_) {
            // Everything inside an entry is settled there, so the statement paths below are tried
            // only outside entries.
            entryTarget(tag, attributes);
        } else if (is({Tag::Stmt, Tag::Id})) {
            target_ = &statementId_;
        } else if (is({Tag::Stmt, Tag::LglSeqNb})) {
            target_ = &legalNumber_;
        } else if (is({Tag::Stmt, Tag::ElctrncSeqNb})) {
            target_ = &electronicNumber_;
        } else if (is({Tag::Stmt, Tag::Acct, Tag::Id, Tag::IBAN}) ||
                   is({Tag::Stmt, Tag::Acct, Tag::Id, Tag::Othr, Tag::Id})) {
            // The account is either an IBAN or another identification; both forms fill the same
            // string.
            target_ = &account_;
        }
    }

    void text(std::string_view characters) override {
        // Appends rather than assigns, since a streaming parser may deliver the text of one
        // element in several calls.
        if (target_) target_->append(characters);
    }

    void end(std::string_view) override {
        // Text between this closing tag and the next opening one belongs to the parent and is not
        // collected.
        target_ = nullptr;
        // The test needs the closing element still on the stack, so the pop comes last.
        if (is({Tag::Stmt, Tag::Ntry})) {
            inEntry_ = false;
            emitEntry();
        }
        stack_.pop_back();
    }

private:
    // With the length fixed at two, comparing the strings orders digits as numbers: \"08\" lies in
    // the range, while \"14\" lies above it.
    bool knownVersion() const { return version_.size() == 2 && version_ >= "02" && version_ <= "13"; }

    void readNamespace(const char** attributes) {
        // The array alternates names and values and ends with a null name, hence the step of two.
        for (const char** a = attributes; *a; a += 2) {
            const std::string_view name = a[0], value = a[1];
            if (name != "xmlns" && name.substr(0, 6) != "xmlns:") continue;
            // A namespace ending in camt.053.001.08 leaves \"08\" in version_. Declarations of
            // other namespaces leave it alone.
            if (value.substr(0, kNamespace.size()) == kNamespace) version_ = value.substr(kNamespace.size());
        }
    }

    // Whether the innermost elements are tags, innermost last.
    bool is(std::initializer_list<Tag> tags) const {
        // Without this test, a path longer than the stack would put the iterator before its
        // beginning.
        if (stack_.size() < tags.size()) return false;
        // Only the tail is compared: with five open elements and two tags, the comparison starts
        // at index 3.
        auto at = stack_.end() - static_cast<std::ptrdiff_t>(tags.size());
        for (Tag tag : tags)
            if (*at++ != tag) return false;
        return true;
    }

    // Chooses the target for an element inside an entry. Paths of the entry itself are tried
    // first; what is left goes to the current detail, once there is one.
    void entryTarget(Tag tag, const XmlAttributes& attributes) {
        if (is({Tag::Ntry, Tag::NtryDtls, Tag::TxDtls})) {
            // A slot is added only when all are in use. After an entry with three details, the
            // next entry fills those three before the vector grows.
            if (entry_.detailCount == entry_.details.size()) entry_.details.emplace_back();
            entry_.details[entry_.detailCount++].clear();
            return;
        }
        if (is({Tag::Ntry, Tag::NtryDtls, Tag::Btch})) {
            // The mere presence of the Btch element marks the batch; its contents are not read.
            entry_.batch = true;
            return;
        }
        if (tag == Tag::Amt && is({Tag::Ntry, Tag::Amt})) {
            target_ = &entry_.amount;
            entry_.amountLine = xml_.line();
            if (const char* ccy = attributes.anyValue("Ccy")) entry_.currency = ccy;
        } else if (is({Tag::Ntry, Tag::CdtDbtInd})) {
            target_ = &entry_.side;
        } else if (is({Tag::Ntry, Tag::RvslInd})) {
            target_ = &entry_.reversal;
        } else if (is({Tag::Ntry, Tag::Sts}) || is({Tag::Ntry, Tag::Sts, Tag::Cd})) {
            // The status stands either directly in Sts or in a Cd below it. Clearing at both
            // levels removes the white space that Sts collected before its Cd opened.
            entry_.status.clear();
            target_ = &entry_.status;
        } else if (is({Tag::Ntry, Tag::BookgDt, Tag::Dt}) || is({Tag::Ntry, Tag::BookgDt, Tag::DtTm})) {
            target_ = &entry_.bookingDate;
        } else if (is({Tag::Ntry, Tag::ValDt, Tag::Dt}) || is({Tag::Ntry, Tag::ValDt, Tag::DtTm})) {
            target_ = &entry_.valueDate;
        } else if (is({Tag::Ntry, Tag::AcctSvcrRef})) {
            target_ = &entry_.bankReference;
        } else if (is({Tag::Ntry, Tag::BkTxCd, Tag::Domn, Tag::Cd})) {
            target_ = &entry_.domain;
        } else if (is({Tag::Ntry, Tag::BkTxCd, Tag::Domn, Tag::Fmly, Tag::Cd})) {
            target_ = &entry_.family;
        } else if (is({Tag::Ntry, Tag::BkTxCd, Tag::Domn, Tag::Fmly, Tag::SubFmlyCd})) {
            target_ = &entry_.subFamily;
        } else if (is({Tag::Ntry, Tag::BkTxCd, Tag::Prtry, Tag::Cd})) {
            target_ = &entry_.proprietary;
        } else if (is({Tag::Ntry, Tag::AddtlNtryInf})) {
            target_ = &entry_.additionalInfo;
        } else if (entry_.detailCount) {
            detailTarget(attributes);
        }
    }

    void detailTarget(const XmlAttributes& attributes) {
        // The detail opened last. The caller makes sure that detailCount is not zero, otherwise
        // the index would wrap around.
        Detail& d = entry_.details[entry_.detailCount - 1];
        if (is({Tag::TxDtls, Tag::Amt}) || is({Tag::TxDtls, Tag::AmtDtls, Tag::TxAmt, Tag::Amt})) {
            // A detail may state its amount on either path. Clearing lets the later one replace
            // the earlier instead of running both numbers together.
            d.amount.clear();
            target_ = &d.amount;
            d.amountLine = xml_.line();
            if (const char* ccy = attributes.anyValue("Ccy")) d.currency = ccy;
        } else if (is({Tag::TxDtls, Tag::CdtDbtInd})) {
            target_ = &d.side;
        } else if (is({Tag::TxDtls, Tag::Refs, Tag::EndToEndId})) {
            target_ = &d.endToEndId;
        } else if (is({Tag::TxDtls, Tag::Refs, Tag::AcctSvcrRef})) {
            target_ = &d.bankReference;
        } else if (is({Tag::TxDtls, Tag::RmtInf, Tag::Ustrd})) {
            // Remittance text can come in several Ustrd elements: \"INV 1\" and \"INV 2\" become
            // \"INV 1 INV 2\".
            if (!d.narrative.empty()) d.narrative += ' ';
            target_ = &d.narrative;
        } else if (is({Tag::RltdPties, Tag::Dbtr, Tag::Nm}) || is({Tag::RltdPties, Tag::Dbtr, Tag::Pty, Tag::Nm})) {
            // The name may stand directly under the party or one level deeper in Pty, and both
            // layouts are accepted.
            target_ = &d.debtorName;
        } else if (is({Tag::RltdPties, Tag::Cdtr, Tag::Nm}) || is({Tag::RltdPties, Tag::Cdtr, Tag::Pty, Tag::Nm})) {
            target_ = &d.creditorName;
        } else if (is({Tag::RltdPties, Tag::DbtrAcct, Tag::Id, Tag::IBAN}) ||
                   is({Tag::RltdPties, Tag::DbtrAcct, Tag::Id, Tag::Othr, Tag::Id})) {
            target_ = &d.debtorAccount;
        } else if (is({Tag::RltdPties, Tag::CdtrAcct, Tag::Id, Tag::IBAN}) ||
                   is({Tag::RltdPties, Tag::CdtrAcct, Tag::Id, Tag::Othr, Tag::Id})) {
            target_ = &d.creditorAccount;
        } else if (is({Tag::TxDtls, Tag::AddtlTxInf})) {
            target_ = &d.additionalInfo;
        }
    }

    [[noreturn]] void refuse(std::size_t line, const std::string& what) const {
        throw ConversionError("camt.053对账单" + path_ + "第" + std::to_string(line) + "行" + what);
    }

    // A decimal amount: digits with at most one point, written without
    // leading zeros.
    void setAmount(std::string_view text, std::size_t line) {
        // The trimming removes line breaks and indentation around the number; a sign, an exponent
        // or a grouping comma is refused.
        text = trimmed(text);
        const std::size_t point = text.find('.');
        bool number = !text.empty() && point != 0;
        for (std::size_t i = 0; number && i < text.size(); ++i)
            number = (text[i] >= '0' && text[i] <= '9') || i == point;
        // Refuses a trailing point. Without any point, npos + 1 wraps to 0, which cannot equal the
        // size because empty text has already failed.
        if (!number || point + 1 == text.size()) refuse(line, "的金额" + std::string(text) + "不是数字!");
        // \"007.50\" has its point at 3, so first stops at 2 and \"7.50\" remains. \"0.50\" keeps
        // its zero, as the last integer digit is never skipped.
        std::size_t first = 0;
        const std::size_t integerEnd = point == std::string_view::npos ? text.size() : point;
        while (first + 1 < integerEnd && text[first] == '0') ++first;
        row_.amount.assign(text.substr(first));
    }

    // yyyy-MM-dd at the start of a date or a date and time, as written.
    void setDate(std::string& out, std::string_view text) {
        text = trimmed(text);
        const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
        // The length is tested first, so the indexing after it stays inside the text. Only a time
        // or a time zone may follow the ten characters, and it is cut off without converting the
        // date.
        const bool date =
            text.size() >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && text[4] == '-' && digit(5) &&
            digit(6) && text[7] == '-' && digit(8) && digit(9) &&
            (text.size() == 10 || text[10] == 'T' || text[10] == '+' || text[10] == 'Z' || text[10] == '-');
        // The digits '1' and '2' give 1 * 10 + 2 = 12. Text that failed the pattern is not indexed
        // and yields 0.
        const int month = date ? (text[5] - '0') * 10 + (text[6] - '0') : 0;
        const int day = date ? (text[8] - '0') * 10 + (text[9] - '0') : 0;
        if (!date || month < 1 || month > 12 || day < 1 || day > 31)
            refuse(entry_.line, "的日期" + std::string(text) + "不是有效日期!");
        out.assign(text.substr(0, 10));
    }

    // Only DBIT gives true; the side of a reversal is not turned round here, as the row carries
    // the reversal flag separately.
    static bool isDebit(std::string_view side) { return trimmed(side) == "DBIT"; }

    // Fills the fields that all rows of the entry share, then hands over one row for the entry or
    // one for each detail.
    void emitEntry() {
        const std::string_view status = trimmed(entry_.status);
        // Entries with a status other than BOOK, such as PDNG, give no row. Leaving before the
        // checks means their dates and amounts cannot cause a refusal.
        if (!status.empty() && status != "BOOK") return;
        row_.reversal = trimmed(entry_.reversal) == "true" || trimmed(entry_.reversal) == "1";
        // Either date stands in for the other when one is absent. With neither, setDate receives
        // empty text and refuses the entry.
        setDate(row_.bookingDate, entry_.bookingDate.empty() ? entry_.valueDate : entry_.bookingDate);
        setDate(row_.valueDate, entry_.valueDate.empty() ? entry_.bookingDate : entry_.valueDate);
        if (!entry_.domain.empty()) {
            // PMNT, RCDT and ESCT become \"PMNT-RCDT-ESCT\"; a blank part is left out together
            // with its hyphen. The bank's proprietary code is used only when there is no domain.
            row_.typeCode.assign(trimmed(entry_.domain));
            for (const std::string* part : {&entry_.family, &entry_.subFamily})
                if (!trimmed(*part).empty()) (row_.typeCode += '-') += trimmed(*part);
        } else {
            row_.typeCode.assign(trimmed(entry_.proprietary));
        }
        row_.account.assign(trimmed(account_));
        // The legal sequence number is preferred, then the electronic one, then the statement's
        // Id.
        row_.statementNumber.assign(trimmed(!legalNumber_.empty()        ? legalNumber_
                                            : !electronicNumber_.empty() ? electronicNumber_
                                                                         : statementId_));
        // An entry of 300 with details of 100 and 200 gives rows of 100 and 200, and the total is
        // not emitted. A single detail outside a batch only adds references and names to the
        // entry's own amount.
        const bool perDetail = entry_.batch || entry_.detailCount > 1;
        if (!perDetail) {
            if (trimmed(entry_.amount).empty()) refuse(entry_.line, "开始的交易没有金额!");
            setAmount(entry_.amount, entry_.amountLine);
            row_.currency.assign(trimmed(entry_.currency));
            row_.debit = isDebit(entry_.side);
            if (entry_.detailCount)
                emitDetail(entry_.details[0]);
            else
                emitDetail(Detail());
            return;
        }
        for (std::size_t i = 0; i < entry_.detailCount; ++i) {
            const Detail& d = entry_.details[i];
            if (trimmed(d.amount).empty()) refuse(entry_.line, "开始的批量交易中有一笔明细没有金额!");
            setAmount(d.amount, d.amountLine);
            // A detail that names no currency or side of its own takes the entry's.
            row_.currency.assign(trimmed(d.currency.empty() ? entry_.currency : d.currency));
            row_.debit = isDebit(trimmed(d.side).empty() ? entry_.side : d.side);
            emitDetail(d);
        }
    }

    // Completes row_ and passes it on. The amount, currency and debit flag must already be set for
    // this row, because the debit flag decides which party is the counterparty.
    void emitDetail(const Detail& d) {
        row_.customerReference.assign(trimmed(d.endToEndId));
        row_.bankReference.assign(trimmed(d.bankReference.empty() ? entry_.bankReference : d.bankReference));
        // The first text that is not blank wins: remittance text, then the detail's additional
        // information, then the entry's.
        std::string_view narrative = trimmed(d.narrative);
        if (narrative.empty()) narrative = trimmed(d.additionalInfo);
        if (narrative.empty()) narrative = trimmed(entry_.additionalInfo);
        row_.narrative.assign(narrative);
        // Money going out has the creditor on the other side, money coming in the debtor.
        row_.counterpartyName.assign(trimmed(row_.debit ? d.creditorName : d.debtorName));
        row_.counterpartyAccount.assign(trimmed(row_.debit ? d.creditorAccount : d.debtorAccount));
        sink_(row_);
    }

    // The path and the sink are held by reference, so the caller's objects must outlive the
    // reader.
    const std::string& path_;
    const StatementEntrySink& sink_;
    XmlStream xml_;
    std::vector<Tag> stack_;
    std::string* target_ = nullptr;  // where the current element's text goes
    // Stays empty when the root element declares no camt.053 namespace.
    std::string version_;
    bool sawStatement_ = false, inEntry_ = false;
    std::string account_, legalNumber_, electronicNumber_, statementId_;
    Entry entry_;
    // One row object serves the whole document and is overwritten for each row.
    StatementEntry row_;
};

}  // namespace

bool looksLikeCamt053(std::string_view firstBytes) {
    // A plain text search without parsing; one of the two markers has to lie completely within the
    // bytes given.
    return firstBytes.find("camt.053.001.") != std::string_view::npos ||
           firstBytes.find("BkToCstmrStmt") != std::string_view::npos;
}

void readCamt053Statements(std::string_view document, const std::string& path, const StatementEntrySink& sink) {
    // The whole document is a single piece marked last, so the check for a missing statement runs
    // in the same call.
    CamtReader(path, sink).read(document, true);
}

void readCamt053Statements(const FilePieces& pieces, const std::string& path, const StatementEntrySink& sink) {
    CamtReader reader(path, sink);
    // The callback refers to the local reader and must not be kept beyond this call. A piece
    // marked last has to arrive, or a document without statements would pass unnoticed.
    pieces([&](std::string_view piece, bool last) { reader.read(piece, last); });
}

}  // namespace brevantor::conversion
