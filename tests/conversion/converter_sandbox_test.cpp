// The converting process's sandbox, entered by a forked child of the test:
// what it must refuse (the network, running a program, a new file, writing
// a file it did not get, a core dump) fails there, and what a reader needs
// (reading a file, memory within the bound, writing the text it was handed)
// still works.
#include "conversion/detail/ConverterSandbox.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brevantor::conversion {
// The reader's test helpers.
namespace testing {
using namespace statement::testing;
}

namespace {

class ConverterSandbox : public testing::ScratchDirectory {};

// Runs probe in a child inside the sandbox, with the file text as its
// descriptor 3; the child's exit status is 0 when probe held, else the
// number of the failed step.
int inSandbox(const std::string& text, const std::function<int()>& probe) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(text.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ::dup2(fd, 3) != 3) ::_exit(101);
        WorkbookLimits limits;
        if (!enterConverterSandbox(limits, 1 << 20)) ::_exit(100);
        ::_exit(probe());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST_F(ConverterSandbox, RefusesWhatAReaderNeverNeeds) {
    write("book.xlsx", "bytes");
    const std::string book = path() + "book.xlsx", fresh = path() + "fresh.txt";
    EXPECT_EQ(inSandbox(path() + "book.xlsx.csv",
                        [&] {
                            if (::socket(AF_INET, SOCK_STREAM, 0) >= 0 || errno != EPERM) return 1;
                            if (::socket(AF_UNIX, SOCK_DGRAM, 0) >= 0) return 2;
                            if (::open(fresh.c_str(), O_WRONLY | O_CREAT, 0600) >= 0 || errno != EPERM) return 3;
                            if (::open(book.c_str(), O_RDWR) >= 0) return 4;
                            if (::open(book.c_str(), O_WRONLY | O_TRUNC) >= 0) return 5;
                            if (::unlink(book.c_str()) == 0 || ::rename(book.c_str(), fresh.c_str()) == 0) return 6;
                            char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
                            if (::execv("/bin/true", argv) == 0 || errno != EPERM) return 7;
                            rlimit core{};
                            if (::getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_max != 0) return 8;
                            // What a reader does.
                            const int fd = ::open(book.c_str(), O_RDONLY);
                            char bytes[5];
                            if (fd < 0 || ::read(fd, bytes, 5) != 5) return 9;
                            if (::write(3, "text", 4) != 4) return 10;  // the text it was handed
                            return 0;
                        }),
              0);
    EXPECT_EQ(read("book.xlsx"), "bytes");
    EXPECT_EQ(read("book.xlsx.csv"), "text");
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

}  // namespace
}  // namespace brevantor::conversion
