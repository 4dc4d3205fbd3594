#pragma once

namespace qv {

// The cores this process may run on (its CPU affinity where the system tells it, so a
// run pinned to one core counts one), at least 1.
unsigned AvailableCores();

}  // namespace qv
