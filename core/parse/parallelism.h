#pragma once

namespace qv {

// The cores this process may run on (its CPU affinity where the system tells it, so a
// run pinned to one core counts one), at least 1.
unsigned AvailableCores();

// Gives the pages that are free in every thread's heap back to the system. After work on
// many threads the C library keeps them per thread (tens of MB after a Parse of a few MB),
// although nothing uses them.
void ReturnFreeMemory();

}  // namespace qv
