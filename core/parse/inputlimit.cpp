/*
 * Turns the memory this process can still get into the largest input size to accept, and words the
 * refusal of a larger one. On Linux the smaller of available memory and remaining address space is
 * divided by the caller's cost per input byte. The largest 64-bit value means no known limit, so
 * the minimum passes over an unknown side.
 */
#include "parse/inputlimit.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "parse/parallelism.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace qv {

namespace {

constexpr std::uint64_t kMB = 1024 * 1024;
constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

#ifdef __linux__
// MemAvailable of /proc/meminfo: what can be taken without swapping.
std::uint64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return kUnknown;
}

// What is left of the address-space limit, less room for the threads' stacks and heaps.
std::uint64_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnknown;
    }
    std::uint64_t pages = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // Each core counts 72 MB, so 4 cores take 288 MB, besides the fixed 64 MB added below.
    const std::uint64_t threads = std::uint64_t{AvailableCores()} * (8 + 64) * kMB;
    const std::uint64_t taken = used + threads + 64 * kMB;
    // The subtraction is unsigned: a used-up limit must give 0, not wrap to a huge value.
    return limit.rlim_cur > taken ? limit.rlim_cur - taken : 0;
}
#endif

}  // namespace

std::uint64_t InputLimit(double bytesPerInputByte) {
#ifdef __linux__
    const std::uint64_t memory = std::min(AvailableMemory(), AddressSpaceLeft());
    // Returned undivided, since dividing would turn the marker into an ordinary finite limit.
    if (memory == kUnknown) {
        return kUnknown;
    }
    return static_cast<std::uint64_t>(static_cast<double>(memory) / bytesPerInputByte);
#else
    (void)bytesPerInputByte;
    return kUnknown;
#endif
}

std::string TooLargeMessage(const std::string& file, std::uint64_t size, std::uint64_t limit) {
    return file + ": " + TooLargeReason(size, limit);
}

std::string TooLargeReason(std::uint64_t size, std::uint64_t limit) {
    std::ostringstream text;
    // Size rounds up and limit down, so one byte over 10 MB reads as 11 against 10.
    text << "too large to read (" << (size + kMB - 1) / kMB
         << " MB); the memory available takes files up to " << limit / kMB << " MB";
    return text.str();
}

}  // namespace qv
