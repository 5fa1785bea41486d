// Writes a bank statement of N rows the way a bank delivers it, for the
// benchmarks and the peer comparison: comma-separated UTF-8 without header,
// seven columns — date as 20030619, a summary with blanks around it, the
// account number, a quoted counterparty with a comma inside, the currency,
// settlement type and number as 支票-5, a signed amount with two decimals.
// The output is the same for the same N and seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rng {  // splitmix64: small, fast, reproducible
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

const char* const kSummaries[] = {"货款", "工资", "手续费", "利息", "房租", "水电费", "退款", "报销款"};
const char* const kCounterparties[] = {
    "上海某某贸易公司,浦东分公司", "北京华联商厦,朝阳店", "广州某某餐饮店,总店", "深圳某某科技,研发中心"};
const char* const kSettlements[] = {"支票", "电汇", "汇兑"};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_statement ROWS [SEED] > file.csv\n");
        return 2;
    }
    const long rows = std::strtol(argv[1], nullptr, 10);
    Rng rng{argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20030619ull};
    std::string line;
    for (long i = 0; i < rows; ++i) {
        line.clear();
        char buf[64];
        std::snprintf(buf, sizeof buf, "200306%02u,", 1 + rng.below(30));
        line += buf;
        line += std::string(1 + rng.below(3), ' ') + kSummaries[rng.below(8)] + std::string(rng.below(3), ' ');
        std::snprintf(buf, sizeof buf, ",%013llu,", static_cast<unsigned long long>(rng.next() % 10000000000000ull));
        line += buf;
        line += '"';
        line += kCounterparties[rng.below(4)];
        line += "\",CNY,";
        line += kSettlements[rng.below(3)];
        std::snprintf(buf, sizeof buf, "-%u,", 1 + rng.below(99999));
        line += buf;
        const long cents = 1 + static_cast<long>(rng.below(100000000));
        std::snprintf(buf, sizeof buf, "%s%ld.%02ld\r\n", rng.below(2) ? "-" : "", cents / 100, cents % 100);
        line += buf;
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}
