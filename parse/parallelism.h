#pragma once

#include <cstddef>

namespace qv {

// Past four threads the chunked parse and summary stop gaining on a busy machine and only
// spend more CPU time (measured on 15 cores: 4 threads take 1.1-1.2x the CPU time of one,
// 8 and 15 threads 1.2-1.5x, and are no faster, often slower, when other work runs).
inline constexpr unsigned kDefaultThreadCap = 4;

// The threads a piece of work that could use `wanted` of them gets by default: no more than
// the cores left idle by the `busy` ones other work holds (at least one), nor than
// kDefaultThreadCap; at least 1.
unsigned ChooseThreads(std::size_t wanted, unsigned cores, double busy);

// How many cores other work keeps busy: the system's load average of the last minute,
// held to the cores available; 0 where the system does not tell.
double BusyCores();

// The cores this process may run on (its CPU affinity where the system tells it, so a
// run pinned to one core counts one), at least 1.
unsigned AvailableCores();

// Gives the pages that are free in every thread's heap back to the system. After work on
// many threads the C library keeps them per thread (tens of MB after a Parse of a few MB),
// although nothing uses them.
void ReturnFreeMemory();

}  // namespace qv
