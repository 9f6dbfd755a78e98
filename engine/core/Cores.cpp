/*
 * Counts the cores in the process's affinity mask on Linux, and falls back to the hardware count
 * elsewhere or when that call fails.
 */
#include "engine/core/Cores.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <thread>

namespace eng {

int UsableCores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // hardware_concurrency() may return 0 when the count is unknown.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace eng
