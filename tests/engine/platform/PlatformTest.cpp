/*
 * Checks that the current service set follows the lifetime of its owner, and that calls through
 * services() and web() reach that set. It also checks that PollServices delivers posted answers,
 * that the desktop set writes into its data folder, and that FileInDataFolder turns down names
 * that are not a plain file name.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace eng {
namespace {

TEST(Services, StandInsAreCurrentWhileTheyLiveAndThePreviousSetReturns) {
  // A copy, because the set that services() gives is replaced inside the block below.
  Services before = services();
  WebClient* webBefore = &web();
  {
    ScopedLogCapture quiet;
    StandInServices standIns;
    EXPECT_EQ(services().links, &standIns.links);
    EXPECT_EQ(services().notifications, &standIns.notifications);
    EXPECT_EQ(&web(), &standIns.web);
    services().links->Open("market://details?id=a.b");
    services().app->Quit();
    EXPECT_EQ(standIns.links.Opened().size(), 1u);
    EXPECT_TRUE(standIns.app.QuitRequested());
  }
  EXPECT_EQ(services().links, before.links);
  EXPECT_EQ(&web(), webBefore);
}

TEST(Services, PollServicesDeliversPostedResults) {
  StandInServices standIns;
  std::optional<bool> available;
  services().analytics->CheckDependencies([&](bool a) { available = a; });
  EXPECT_FALSE(available);
  PollServices();
  EXPECT_EQ(available, true);
}

TEST(Services, DesktopSetWritesItsFilesInTheDataFolder) {
  platform_test::TestFolder folder;
  // Neither level exists yet, so the files can only appear if the folders are created on the way.
  const auto dataDir = folder.path() / "nested" / "data";
  // When this goes at the end of the test, it puts back the set from before, whatever InitServices
  // made current in between.
  StandInServices restoreAfterwards;
  {
    DesktopServices& desktop = InitServices(dataDir);
    EXPECT_EQ(services().dataDir, dataDir);
    EXPECT_EQ(services().toast, &desktop.toast);
    services().analytics->LogEvent("e", {});
    services().notifications->Schedule("t", "x", 60, "Reward");
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir / "analytics.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "notifications.json"));
}

TEST(DataFolder, OutsideNamesStayInsideTheFolder) {
  const std::filesystem::path dir = "/data/pe";
  EXPECT_EQ(FileInDataFolder(dir, "promo_3.mp4"), dir / "promo_3.mp4");
  // Two leading dots in a longer name do not lead to the parent folder, so this one is allowed.
  EXPECT_EQ(FileInDataFolder(dir, "..hidden"), dir / "..hidden");
  // The explicit length keeps the NUL inside the string, which a plain literal would cut to "a".
  // The backslash is refused although Linux allows it in names.
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\..\\b",
                                std::string("a\0b", 3), "line\nbreak"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FileInDataFolder(dir, name));
  }
  EXPECT_FALSE(FileInDataFolder({}, "a.png"));
}

}  // namespace
}  // namespace eng
