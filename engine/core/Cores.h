#pragma once

namespace eng {

// How many cores this process may run on: a container or a `taskset` may allow fewer than the
// machine has. At least 1.
int UsableCores();

}  // namespace eng
