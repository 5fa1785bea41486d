// The converting process's sandbox; see ConverterSandbox.h.
#include "conversion/detail/ConverterSandbox.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

namespace brevantor::conversion {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

bool limit(int resource, rlim_t value, rlim_t hard = 0) {
    const rlimit bound{value, hard ? hard : value};
    return ::setrlimit(resource, &bound) == 0;
}

#if defined(__x86_64__)

// A BPF program: calls of the other architectures' numbering are killed,
// the listed ones fail with EPERM, an open with any of the writing flags
// fails with EPERM, everything else is allowed.
class Filter {
public:
    void load(std::uint32_t offset) { add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
    void add(sock_filter instruction) { program_.push_back(instruction); }
    // if the accumulator equals value: return answer
    void returnIfEqual(std::uint32_t value, std::uint32_t answer) {
        add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 1));
        add(BPF_STMT(BPF_RET | BPF_K, answer));
    }
    // if the accumulator has any of bits: return answer
    void returnIfAny(std::uint32_t bits, std::uint32_t answer) {
        add(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1));
        add(BPF_STMT(BPF_RET | BPF_K, answer));
    }
    bool install() const {
        const sock_fprog program{static_cast<unsigned short>(program_.size()),
                                 const_cast<sock_filter*>(program_.data())};
        return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

private:
    std::vector<sock_filter> program_;
};

bool installFilter() {
    constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
    constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | EPERM;
    constexpr std::uint32_t kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    Filter filter;
    filter.load(offsetof(seccomp_data, arch));
    filter.add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    filter.add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    filter.load(offsetof(seccomp_data, nr));
    // The x32 numbering reaches the same calls under other numbers.
    filter.add(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
    filter.add(BPF_STMT(BPF_RET | BPF_K, kRefuse));
    for (const long call :
         {SYS_socket,  SYS_socketpair, SYS_connect,   SYS_bind,        SYS_listen,   SYS_accept,    SYS_accept4,
          SYS_execve,  SYS_execveat,   SYS_creat,     SYS_openat2,     SYS_mkdir,    SYS_mkdirat,   SYS_mknod,
          SYS_mknodat, SYS_unlink,     SYS_unlinkat,  SYS_rename,      SYS_renameat, SYS_renameat2, SYS_link,
          SYS_linkat,  SYS_symlink,    SYS_symlinkat, SYS_rmdir,       SYS_truncate, SYS_chmod,     SYS_fchmodat,
          SYS_chown,   SYS_lchown,     SYS_fchownat,  SYS_memfd_create})
        filter.returnIfEqual(static_cast<std::uint32_t>(call), kRefuse);
    // open(path, flags, …) and openat(dir, path, flags, …): reading only.
    for (const auto& [call, flagsArgument] : {std::pair{SYS_open, 1}, std::pair{SYS_openat, 2}}) {
        filter.add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 4));
        filter.load(static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * flagsArgument));
        filter.returnIfAny(kWriting, kRefuse);
        filter.add(BPF_STMT(BPF_RET | BPF_K, kAllow));
    }
    filter.add(BPF_STMT(BPF_RET | BPF_K, kAllow));
    return filter.install();
}

#else

bool installFilter() { return true; }  // no filter written for this architecture

#endif

}  // namespace

bool enterConverterSandbox(const WorkbookLimits& limits, std::uint64_t textBytes) {
    // Descriptors beyond the text: whatever the parent let through.
    if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0) {
        for (int fd = 4; fd < 1024; ++fd) ::close(fd);
    }
    bool ok = limit(RLIMIT_CORE, 0);
    // SIGXCPU at the bound, which ends the process; a second later SIGKILL.
    ok = limit(RLIMIT_CPU, limits.mostSeconds, limits.mostSeconds + 1) && ok;
    // A little more than the text's own bound, which the writer counts
    // itself: the kernel's bound is the second line of defence.
    ok = limit(RLIMIT_FSIZE, static_cast<rlim_t>(textBytes + (std::uint64_t(4) << 20))) && ok;
    if (!kAddressSanitizer) ok = limit(RLIMIT_AS, static_cast<rlim_t>(limits.mostMemoryBytes)) && ok;
    // Past the file bound a write fails with EFBIG instead of a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    ok = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ok;
    ok = installFilter() && ok;
    return ok;
}

}  // namespace brevantor::conversion
