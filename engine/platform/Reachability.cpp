/*
 * Decides whether the device counts as online: the override wins, then PE_ONLINE, then the network
 * interfaces. Nothing is sent, so a live interface counts even without internet access.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng {

bool Reachability::IsOnline() { return override_ ? *override_ : Probe(); }

bool HasLiveNetworkInterface() {
  ifaddrs* list = nullptr;
  // A failed query counts as offline.
  if (getifaddrs(&list) != 0) return false;
  bool live = false;
  for (ifaddrs* entry = list; entry && !live; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    live = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return live;
}

bool DesktopReachability::Probe() {
  if (const char* value = std::getenv("PE_ONLINE")) {
    const std::string text(value);
    if (text == "1") return true;
    if (text == "0") return false;
    // IsOnline may be called often, so each object warns only once.
    if (!warnedAboutEnvironment_) {
      LogWarning("reachability: PE_ONLINE=\"" + text + "\" is neither 0 nor 1, ignored");
      warnedAboutEnvironment_ = true;
    }
  }
  return HasLiveNetworkInterface();
}

}  // namespace eng
