/*
 * Counts the cores open to this process and, under glibc only, hands free heap pages back to the
 * system.
 */
#include "parse/parallelism.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qv {

unsigned AvailableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return static_cast<unsigned>(count);
        }
    }
#endif
    // Also reached when the affinity call fails; hardware_concurrency may itself answer 0.
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace qv
