// The directory check of a compound file; see CompoundFileCheck.h. The
// layout (little-endian throughout): a 512-byte header holding the sector
// size as a power of two at 30, the count of allocation-table sectors at 44,
// the first directory sector at 48, the first sector of the further
// allocation-table list at 68 and the first 109 allocation-table sectors at
// 76; sector n starts at (n + 1) × the sector size. A directory entry is 128
// bytes with its name's length in bytes (terminator included) at 64.
#include "conversion/detail/CompoundFileCheck.h"

#include <cstdint>
#include <vector>

namespace brevantor::conversion {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::size_t kHeaderTableEntries = 109;

std::uint32_t word(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint32_t halfWord(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

class CompoundFile {
public:
    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}

    bool check() {
        if (bytes_.size() < 512) return false;
        const std::uint32_t shift = halfWord(bytes_, 30);
        if (shift != 9 && shift != 12) return false;
        sectorSize_ = std::size_t(1) << shift;
        if (bytes_.size() < sectorSize_) return false;
        sectors_ = bytes_.size() / sectorSize_ - 1;  // the header takes the first sector's room
        return readTable() && checkDirectory();
    }

private:
    // Sector n, or an empty view when it does not lie whole within the file.
    std::string_view sector(std::uint32_t n) const {
        const std::size_t from = (std::size_t(n) + 1) * sectorSize_;
        if (n >= sectors_ || from + sectorSize_ > bytes_.size()) return {};
        return bytes_.substr(from, sectorSize_);
    }

    bool readTable() {
        const std::uint32_t tableSectors = word(bytes_, 44);
        if (tableSectors > sectors_) return false;
        std::vector<std::uint32_t> tableSectorIds;
        for (std::size_t i = 0; i < kHeaderTableEntries && tableSectorIds.size() < tableSectors; ++i)
            tableSectorIds.push_back(word(bytes_, 76 + 4 * i));
        // The rest of the list, in sectors of its own, each ending with the
        // next one's number.
        std::uint32_t next = word(bytes_, 68);
        for (std::size_t hops = 0; tableSectorIds.size() < tableSectors; ++hops) {
            const std::string_view list = sector(next);
            if (list.empty() || hops > sectors_) return false;
            const std::size_t perSector = sectorSize_ / 4 - 1;
            for (std::size_t i = 0; i < perSector && tableSectorIds.size() < tableSectors; ++i)
                tableSectorIds.push_back(word(list, 4 * i));
            next = word(list, 4 * perSector);
        }
        for (const std::uint32_t id : tableSectorIds) {
            const std::string_view part = sector(id);
            if (part.empty()) return false;
            for (std::size_t i = 0; i < sectorSize_; i += 4) table_.push_back(word(part, i));
        }
        return true;
    }

    bool checkDirectory() const {
        std::uint32_t at = word(bytes_, 48);
        for (std::size_t hops = 0; at != kEndOfChain; ++hops) {
            const std::string_view entries = sector(at);
            if (entries.empty() || hops > sectors_ || at >= table_.size()) return false;
            for (std::size_t entry = 0; entry < sectorSize_; entry += 128) {
                const std::uint32_t nameBytes = halfWord(entries, entry + 64);
                if (nameBytes > 64 || nameBytes % 2 != 0) return false;
            }
            at = table_[at];
            if (at == kFreeSector) return false;
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t sectorSize_ = 512, sectors_ = 0;
    std::vector<std::uint32_t> table_;  // the next sector of each sector's chain
};

}  // namespace

bool compoundDirectoryIsSound(std::string_view bytes) { return CompoundFile(bytes).check(); }

}  // namespace brevantor::conversion
