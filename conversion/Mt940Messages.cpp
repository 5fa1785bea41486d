// The reading of MT940 messages; see Mt940Messages.h.
#include "conversion/Mt940Messages.h"

#include "conversion/ConversionError.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace brevantor::conversion {

namespace {

// Reads MT940 text line by line and hands its :61: entries to a sink in file order. takeLine
// gathers a field's lines, and finishField interprets them once the next tag, the end line or the
// end of the text shows the field is complete. Fields :25:, :28C: and :60F: set message values
// that are copied into the entries after them. An entry stays pending until its :86: or another
// field arrives. Entries already handed over aren't taken back when a later line is refused.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(char c) { return isUpper(c) || (c >= 'a' && c <= 'z'); }
bool isAlnum(char c) { return isDigit(c) || isLetter(c); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int twoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isDate(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= days[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
}

// Days since 1970-01-01 of a civil date.
long dayNumber(int year, int month, int day) {
    // Counts years from March, so the leap day falls at the year's end, and groups them in eras of
    // 400 years, 146097 days. For 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080;
    // 584388 + 135080 - 719468 = 0.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// yyyy-MM-dd, of a year 1900 … 2100.
void appendDate(std::string& out, int year, int month, int day) {
    const char text[10] = {static_cast<char>('0' + year / 1000),       static_cast<char>('0' + year / 100 % 10),
                           static_cast<char>('0' + year / 10 % 10),    static_cast<char>('0' + year % 10),
                           '-',
                           static_cast<char>('0' + month / 10),        static_cast<char>('0' + month % 10),
                           '-',
                           static_cast<char>('0' + day / 10),          static_cast<char>('0' + day % 10)};
    // Assigns rather than appends, so a date left from the previous entry is replaced.
    out.assign(text, 10);
}

// A line is a field's tag when it starts ":nn:" or ":nna:".
std::size_t tagLength(std::string_view line) {
    // The length counts both colons: 4 for ":61:", 5 for ":60F:", 0 for a line that is no tag.
    if (line.size() < 4 || line[0] != ':' || !isDigit(line[1]) || !isDigit(line[2])) return 0;
    if (line[3] == ':') return 4;
    if (line.size() >= 5 && isUpper(line[3]) && line[4] == ':') return 5;
    return 0;
}

// Holds the state of one reading. The tag and the field's lines are views into the text passed to
// read, which must stay alive during the call; account, number and currency are copies.
class Mt940Reader {
public:
    Mt940Reader(const std::string& path, const StatementEntrySink& sink) : path_(path), sink_(sink) {}

    void read(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            const char* end = static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
            const std::size_t stop = end ? static_cast<std::size_t>(end - text.data()) : text.size();
            std::string_view line = text.substr(at, stop - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNumber_;
            takeLine(line);
            at = stop + 1;
        }
        // The last field has no following tag to finish it, and a file may end without a "-" line.
        finishField();
        endMessage();
        if (!sawMessage_) throw ConversionError("文件" + path_ + "不是有效的MT940对账单,无法打开!");
    }

private:
    [[noreturn]] void refuse(std::size_t line, const std::string& what) const {
        throw ConversionError("MT940对账单" + path_ + "第" + std::to_string(line) + "行" + what);
    }

    // Sorts a line into envelope, end of message, new field or continuation of the open field.
    // What follows "{4:" on an envelope line goes on through the later tests.
    void takeLine(std::string_view line) {
        if (!line.empty() && line.front() == '{') {
            // An envelope: the text block starts after "{4:"; the blocks
            // around it ({1:}, {2:}, {3:}, {5:}) hold nothing of the statement.
            const std::size_t block = line.find("{4:");
            if (block == std::string_view::npos) return;
            line = line.substr(block + 3);
            if (line.empty()) return;
        }
        if (line == "-" || line.substr(0, 2) == "-}") {
            finishField();
            endMessage();
            return;
        }
        if (const std::size_t tag = tagLength(line)) {
            finishField();
            tag_ = line.substr(1, tag - 2);
            fieldLine_ = lineNumber_;
            fieldLines_.clear();
            fieldLines_.push_back(line.substr(tag));
            return;
        }
        if (!tag_.empty()) {
            // Kept untrimmed, since joinNarrative judges by a line's length whether it was full.
            if (!trimmed(line).empty()) fieldLines_.push_back(line);
            return;
        }
        // Before a message's first field: a header block of the bank's own,
        // or blank lines.
    }

    void finishField() {
        if (tag_.empty()) return;
        // Cleared before the field is handled, so a second call does nothing; the local view still
        // points into the text.
        const std::string_view tag = tag_;
        tag_ = {};
        if (tag == "20") {
            // The message before is closed first, while messageLine_ and closed_ are still its
            // own.
            endMessage();
            inMessage_ = sawMessage_ = true;
            closed_ = false;
            messageLine_ = fieldLine_;
            account_.clear();
            statementNumber_.clear();
            currency_.clear();
            return;
        }
        if (!inMessage_) refuse(fieldLine_, "的字段:" + std::string(tag) + ":不在任何报文(:20:)之中!");
        // A field other than :86: ends the wait for a narrative. An :86: after the closing balance
        // thus finds nothing pending and is passed over instead of being attached to the last
        // entry.
        if (tag != "86") flushEntry();
        if (tag == "25") {
            account_ = trimmed(fieldLines_[0]);
        } else if (tag == "28C" || tag == "28") {
            statementNumber_ = trimmed(fieldLines_[0]);
        } else if (tag == "60F" || tag == "60M") {
            const std::string_view balance = trimmed(fieldLines_[0]);
            // Mark, six date digits, then the currency: "C230105EUR100,00" gives "EUR" from
            // position 7. A shorter balance leaves currency_ as it was.
            if (balance.size() >= 10) currency_ = balance.substr(7, 3);
        } else if (tag == "62F" || tag == "62M") {
            closed_ = true;
        } else if (tag == "61") {
            readEntryLine();
        } else if (tag == "86" && pending_) {
            joinNarrative();
            if (!supplementary_.empty())
                entry_.narrative = entry_.narrative.empty() ? supplementary_ : supplementary_ + " " + entry_.narrative;
            flushEntry();
        }
    }

    // Flushes first, so the sink has the last entry before a missing closing balance is refused. A
    // repeated call, as after a final "-" line, does nothing.
    void endMessage() {
        flushEntry();
        if (inMessage_ && !closed_)
            refuse(messageLine_, "开始的报文不完整,缺少期末余额(:62F:),文件可能被截断!");
        inMessage_ = false;
    }

    void flushEntry() {
        if (!pending_) return;
        pending_ = false;
        // Without an :86:, or with an empty one, the extra lines of the :61: serve as narrative.
        if (entry_.narrative.empty()) entry_.narrative = supplementary_;
        sink_(entry_);
    }

    // The :61: line into entry_, waiting for its :86:.
    void readEntryLine() {
        // For example "2301050106D500,00NTRFREF1//B7": value date 2023-01-05, booking date
        // 2023-01-06, debit, amount 500.00, type NTRF, customer reference REF1, bank reference B7.
        const std::string_view line = fieldLines_[0];
        const auto bad = [&]() { refuse(fieldLine_, "的交易行(:61:)格式不正确!"); };
        std::size_t p = 0;
        for (; p < line.size() && p < 10 && isDigit(line[p]); ++p) {}
        // Six digits are the value date, ten add month and day of booking; this count makes the
        // index reads below valid.
        if (p != 6 && p != 10) bad();
        const int yy = twoDigits(line, 0), month = twoDigits(line, 2), day = twoDigits(line, 4);
        // 79 becomes 2079, 80 becomes 1980.
        const int year = yy < 80 ? 2000 + yy : 1900 + yy;
        if (!isDate(year, month, day)) refuse(fieldLine_, "的日期" + std::string(line.substr(0, 6)) + "不是有效日期!");
        appendDate(entry_.valueDate, year, month, day);
        if (p == 10) {
            const int bookMonth = twoDigits(line, 6), bookDay = twoDigits(line, 8);
            const long value = dayNumber(year, month, day);
            int best = 0;
            long bestDistance = 0;
            // The booking date carries no year, so the one nearest the value date is taken: value
            // date 2024-01-02 with "1229" gives 2023-12-29, 4 days away. 29 February fits leap
            // years alone; if none of the three years has it, the line is refused.
            for (int y = year - 1; y <= year + 1; ++y) {
                if (!isDate(y, bookMonth, bookDay)) continue;
                const long distance = std::labs(dayNumber(y, bookMonth, bookDay) - value);
                if (!best || distance < bestDistance) best = y, bestDistance = distance;
            }
            if (!best) refuse(fieldLine_, "的记账日" + std::string(line.substr(6, 4)) + "不是有效日期!");
            appendDate(entry_.bookingDate, best, bookMonth, bookDay);
        } else {
            entry_.bookingDate = entry_.valueDate;  // no entry date: booked on the value date
        }
        // "RC" and "RD" mark reversals: "RC" ends up as a debit, "RD" as a credit. An R followed
        // by something else is refused below.
        entry_.reversal = p < line.size() && line[p] == 'R' && p + 1 < line.size() &&
                          (line[p + 1] == 'C' || line[p + 1] == 'D');
        if (entry_.reversal) ++p;
        if (p >= line.size() || (line[p] != 'C' && line[p] != 'D')) bad();
        // A credit reversed takes money out, a debit reversed brings it in.
        entry_.debit = (line[p] == 'D') != entry_.reversal;
        ++p;
        if (p < line.size() && isLetter(line[p])) ++p;  // the funds code
        // The amount runs to the transaction type: its letter N, F or S.
        std::size_t type = p;
        while (type < line.size() && line[type] != 'N' && line[type] != 'F' && line[type] != 'S') ++type;
        if (type == p && type < line.size()) bad();
        readAmount(line.substr(p, type - p));
        if (type + 4 > line.size() || !isAlnum(line[type + 1]) || !isAlnum(line[type + 2]) || !isAlnum(line[type + 3]))
            bad();
        entry_.typeCode = line.substr(type, 4);
        std::string_view references = line.substr(type + 4);
        const std::size_t slashes = references.find("//");
        entry_.customerReference = trimmed(references.substr(0, slashes));
        entry_.bankReference = slashes == std::string_view::npos ? std::string_view() : trimmed(references.substr(slashes + 2));
        if (entry_.customerReference.empty()) bad();
        supplementary_.clear();
        for (std::size_t i = 1; i < fieldLines_.size(); ++i) {
            if (!supplementary_.empty()) supplementary_ += ' ';
            supplementary_ += trimmed(fieldLines_[i]);
        }
        entry_.narrative.clear();
        // Taken over as they stand at this line; :20: cleared them, so an absent field gives an
        // empty value, not the previous message's.
        entry_.account = account_;
        entry_.statementNumber = statementNumber_;
        entry_.currency = currency_;
        // Set last, when nothing more can be refused, so a half-read entry isn't handed on.
        pending_ = true;
    }

    // The amount: digits with one decimal comma ("500," and leading zeros
    // included), written with a point and without the leading zeros.
    void readAmount(std::string_view text) {
        const std::size_t comma = text.find(',');
        bool number = !text.empty() && text.size() <= 15 && comma != std::string_view::npos && comma > 0;
        // A second comma fails here, being neither a digit nor at the first comma's place.
        for (std::size_t i = 0; number && i < text.size(); ++i) number = i == comma || isDigit(text[i]);
        if (!number) refuse(fieldLine_, "的金额" + std::string(text) + "不是数字!");
        // Keeps one digit before the comma: "000500," gives "500", "0,50" gives "0.50".
        std::size_t first = 0;
        while (first + 1 < comma && text[first] == '0') ++first;
        entry_.amount.assign(text.substr(first, comma - first));
        if (comma + 1 < text.size()) {
            entry_.amount += '.';
            entry_.amount += text.substr(comma + 1);
        }
    }

    // The narrative into entry_.narrative, reusing its memory.
    void joinNarrative() {
        std::string& joined = entry_.narrative;
        joined.clear();
        const std::string_view first = fieldLines_[0];
        const bool structured = first.size() >= 4 && isDigit(first[0]) && isDigit(first[1]) && isDigit(first[2]) &&
                                first[3] == '?';
        if (structured) {
            std::string& whole = scratch_;
            whole.clear();
            // Joined without a separator, because a subfield can run on over a line end.
            for (std::string_view line : fieldLines_) whole += line;
            std::string_view bookingText;
            std::size_t at = whole.find('?');
            // Walks from '?' to '?': in "166?00FEE?20MAY 7" at is 3, then 9, and the result is
            // "MAY 7". Codes outside 20 to 29 and 60 to 63 are left out, except that the text of
            // 00 serves when those gave nothing.
            while (at != std::string::npos && at + 2 < whole.size()) {
                const std::size_t next = whole.find('?', at + 3);
                if (isDigit(whole[at + 1]) && isDigit(whole[at + 2])) {
                    const int code = (whole[at + 1] - '0') * 10 + (whole[at + 2] - '0');
                    const std::string_view value =
                        std::string_view(whole).substr(at + 3, (next == std::string::npos ? whole.size() : next) - at - 3);
                    if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63))
                        joined += value;
                    else if (code == 0)
                        bookingText = value;
                }
                at = next;
            }
            if (trimmed(joined).empty()) joined.assign(bookingText);
        } else {
            for (std::size_t i = 0; i < fieldLines_.size(); ++i) {
                // A line of 65 or more was full, so a word may go on in the next; a shorter one
                // ended by itself and gets a space.
                if (i && fieldLines_[i - 1].size() < 65) joined += ' ';
                joined += fieldLines_[i];
            }
        }
        const std::string_view kept = trimmed(joined);
        // kept points into joined, so a copy is made before joined is overwritten.
        if (kept.size() != joined.size()) joined = std::string(kept);
    }

    const std::string& path_;
    const StatementEntrySink& sink_;
    std::size_t lineNumber_ = 0;
    std::string_view tag_;  // the field being read, empty between fields
    std::size_t fieldLine_ = 0;
    std::vector<std::string_view> fieldLines_;
    bool inMessage_ = false, sawMessage_ = false, closed_ = false;
    std::size_t messageLine_ = 0;
    std::string account_, statementNumber_, currency_;
    StatementEntry entry_;
    std::string supplementary_;
    std::string scratch_;  // a structured narrative's lines joined
    bool pending_ = false;  // entry_ read, waiting for its :86:
};

}  // namespace

bool looksLikeMt940(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n' || bytes.front() == ' '))
        bytes.remove_prefix(1);
    if (bytes.substr(0, 4) == ":20:" || bytes.substr(0, 3) == "{1:") return true;
    // A header block: "ABNANL2A" then "940".
    std::size_t p = 0;
    while (p < bytes.size() && isAlnum(bytes[p])) ++p;
    if (p < 4 || p > 12) return false;
    while (p < bytes.size() && (bytes[p] == '\r' || bytes[p] == '\n')) ++p;
    const std::string_view next = bytes.substr(p, 4);
    // The line end is part of the match, so "9401" doesn't pass.
    return next == "940\r" || next == "940\n";
}

// The reader lives for this one call, so holding path and sink by reference is enough.
void readMt940Messages(std::string_view text, const std::string& path, const StatementEntrySink& sink) {
    Mt940Reader(path, sink).read(text);
}

}  // namespace brevantor::conversion
