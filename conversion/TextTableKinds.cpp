// The kinds the component knows (MT940 and camt.053 statements, Excel 2003
// XML spreadsheets, web pages' tables, workbooks), a file's first bytes
// for recognising it, and their readers by name for the converting process.
#include "conversion/TextTableKinds.h"

#include "conversion/Camt053Kind.h"
#include "conversion/detail/HtmlTableKind.h"
#include "conversion/detail/WorkbookKind.h"
#include "conversion/detail/XmlSpreadsheetKind.h"
#include "conversion/Mt940Kind.h"
#include "conversion/TableReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::conversion {

namespace {

// The first bytes of a regular file; none of anything else, which is opened
// without waiting (a FIFO would hold the caller until someone wrote to it)
// and not read.
std::string firstBytesOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(TextTableKind::kFirstBytes);
        std::size_t held = 0;
        while (held < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            held += static_cast<std::size_t>(got);
        }
        bytes.resize(held);
    }
    ::close(fd);
    return bytes;
}

std::vector<std::unique_ptr<TextTableKind>> standardKinds() {
    std::vector<std::unique_ptr<TextTableKind>> kinds;
    // The kinds told by their first bytes before the workbooks, which take
    // every file named as one.
    kinds.push_back(std::make_unique<Mt940Kind>());
    kinds.push_back(std::make_unique<Camt053Kind>());
    kinds.push_back(std::make_unique<XmlSpreadsheetKind>());
    kinds.push_back(std::make_unique<HtmlTableKind>());
    kinds.push_back(std::make_unique<WorkbookKind>());
    return kinds;
}

}  // namespace

const TextTableKinds& TextTableKinds::standard() {
    static const TextTableKinds kinds(standardKinds());
    return kinds;
}

TextTableKinds::TextTableKinds(std::vector<std::unique_ptr<TextTableKind>> kinds) : kinds_(std::move(kinds)) {}

const TextTableKind* TextTableKinds::kindOfFile(const std::string& directory, const std::string& fileName) const {
    return kindOf(fileName, firstBytesOf(directory + fileName));
}

const TextTableKind* TextTableKinds::kindOf(std::string_view fileName, std::string_view firstBytes) const {
    for (const auto& kind : kinds_)
        if (kind->recognises(fileName, firstBytes)) return kind.get();
    return nullptr;
}

const TableReader* tableReaderOf(const TextTableKind& kind) { return dynamic_cast<const TableReader*>(&kind); }

const TableReader* tableReaderNamed(std::string_view name) {
    for (const auto& kind : TextTableKinds::standard().all()) {
        const TableReader* reader = tableReaderOf(*kind);
        if (reader && reader->readerName() == name) return reader;
    }
    return nullptr;
}

}  // namespace brevantor::conversion
