/*
 * Sizes parallel work to the machine: AvailableCores and BusyCores supply figures that
 * ChooseThreads can weigh against the wanted count. Each falls back to a usable value where the
 * system gives none.
 */
#include "parse/parallelism.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    // The library may return 0 when it cannot tell, hence the floor of one.
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

unsigned ChooseThreads(std::size_t wanted, unsigned cores, double busy) {
    const double held = std::clamp(busy, 0.0, static_cast<double>(cores));
    // With 8 cores and a load of 5.4, 5 count as held and 3 as idle, so wanting 10 threads gives
    // 3.
    const auto idle =
        static_cast<std::size_t>(std::max(1.0, static_cast<double>(cores) - std::round(held)));
    return static_cast<unsigned>(
        std::max<std::size_t>(1, std::min({wanted, idle, std::size_t{kDefaultThreadCap}})));
}

double BusyCores() {
#ifdef __linux__
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1 && load[0] > 0) {
        return std::min(load[0], static_cast<double>(AvailableCores()));
    }
#endif
    return 0.0;
}

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace qv
