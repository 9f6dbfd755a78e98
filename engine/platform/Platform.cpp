/*
 * Holds the one current set of service pointers and switches what it points to. services() builds
 * a memory-only desktop set on first use, InitServices installs a set for a data folder, and
 * StandInServices puts in its own members until it is destroyed. A pointer copied out before a
 * switch keeps referring to the earlier set.
 */
#include "engine/platform/Platform.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

Services g_services;
bool g_installed = false;
// Every set made stays alive: a stand-in installed earlier may restore pointers into it.
std::vector<std::unique_ptr<DesktopServices>>& DesktopSets() {
  static std::vector<std::unique_ptr<DesktopServices>> sets;
  return sets;
}

}  // namespace

Services& services() {
  if (!g_installed) {
    auto& set =
        DesktopSets().emplace_back(std::make_unique<DesktopServices>(std::filesystem::path()));
    g_services = set->View();
    g_installed = true;
  }
  return g_services;
}

void PollServices() { RunPostedCalls(); }

DesktopServices::DesktopServices(const std::filesystem::path& folder) : review(folder), dataDir(folder) {
  if (dataDir.empty()) {
    analytics = std::make_unique<MemoryAnalytics>();
    notifications = std::make_unique<MemoryNotifications>();
  } else {
    analytics = std::make_unique<FileAnalytics>(dataDir);
    notifications = std::make_unique<FileNotifications>(dataDir);
  }
}

Services DesktopServices::View() {
  // The initialisation is positional, so the order must follow the fields of Services.
  return {&links,  &toast,  &vibration, &reachability, &app, analytics.get(), notifications.get(),
          &review, &social, &webView,   dataDir};
}

DesktopServices& InitServices(const std::filesystem::path& dataDir) {
  std::filesystem::path folder = dataDir;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    LogError("platform: cannot create the data folder " + folder.string() + ": " + error.message() +
             "; analytics and notifications stay in memory");
    // An empty folder makes the DesktopServices constructor choose the memory versions.
    folder.clear();
  }
  auto& set = DesktopSets().emplace_back(std::make_unique<DesktopServices>(folder));
  g_services = set->View();
  g_installed = true;
  // The set lives on the heap, so this reference survives growth of the vector.
  return *set;
}

// Calling services() first guarantees an installed set to restore later.
StandInServices::StandInServices(const std::filesystem::path& dataDir)
    : previous_(services()), useWeb_(web) {
  ClearPostedCalls();
  g_services = {&links,         &toast,  &vibration, &reachability, &app,   &analytics,
                &notifications, &review, &social,    &webView,      dataDir};
}

StandInServices::~StandInServices() {
  ClearPostedCalls();
  g_services = previous_;
}

}  // namespace eng
