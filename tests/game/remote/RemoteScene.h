/*
 * Gives tests a configuration reader whose hosts are folders on disk or servers of their choice. A
 * test writes documents with Write, often built from a CommonDocument, and then calls Launch,
 * which builds the scene and runs two frames. Ads, All and Reader reach the components through
 * their static instances, so they are valid only after a Launch. Prefs and the data folder outlive
 * a launch, so a second one acts as a restart.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/remote/RemoteFetch.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/session/AdManager.h"
#include "game/session/AllAdsHandler.h"

namespace test {

// A session manager, its video adapter and the configuration reader over documents a test
// writes into a folder of its own (file addresses), with a data folder and progress in memory.
class RemoteConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPrefs(store.get());
    // Clears what an earlier run may have left if it ended before TearDown.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
  }
  void TearDown() override {
    // The runtime goes first, while the prefs and the files its components may use are still
    // there.
    rt.reset();
    eng::SetCurrentPrefs(nullptr);
    std::filesystem::remove_all(root);
  }

  // Folders in the name are created as needed. The temporary stream closes at the end of its
  // statement, so the file is complete on return.
  void Write(const std::string& name, const std::string& text) {
    const auto path = root / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Url(const std::string& name) const { return "file://" + (root / name).string(); }

  // Hosts default to folders under the test's own; `hosts` may name others (the local server).
  void Launch(const std::string& configurationHost = "", const std::string& storageHost = "",
              const std::string& location = "") {
    // The old scene is destroyed before the new one exists, so two sets of components never
    // compete for the static instances.
    rt.reset();
    rt = std::make_unique<eng::Runtime>();
    const std::string config = configurationHost.empty() ? Url("host/") : configurationHost;
    const std::string storage = storageHost.empty() ? Url("storage/") : storageHost;
    const std::string where = location.empty() ? Url("location/json") : location;
    rt->LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
        {"type": "AdManager", "ConfigurationHost": ")" + config + R"(", "Game_Category": 4, "Game_Resolution": 1},
        {"type": "AllAdsHandler", "TovraGameID": "base-id"},
        {"type": "XMLLoadHandler", "StorageHost": ")" + storage + R"(", "LocationUrl": ")" + where + R"(",
         "PackageId": "com.quorbel.pinescape"}]}]})");
    rt->Step(2);
  }

  AdManager& Ads() { return *AdManager::instance; }
  AllAdsHandler& All() { return *AllAdsHandler::instance; }
  XMLLoadHandler& Reader() { return *XMLLoadHandler::instance; }

  // Named after the test so that tests running side by side keep apart. It must stay above
  // platform, which is built from it.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("pe-remote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform{root / "data"};
  std::unique_ptr<eng::Runtime> rt;
};

// A common document whose pieces a case replaces one at a time.
struct CommonDocument {
  std::string popUps = R"(<PopUpLvls RateInLvls="3_8" ShareInLvls="5" Unlockupgradevideo="4"/>)";
  std::string coins = R"(<Coins RateCoins="200" ShareCoins="150"/>)";
  // Empty by default, so it adds nothing to the text until a case fills it.
  std::string fb;
  std::string tovra;
  std::string review = R"(<AppReview On="1"/>)";
  std::string adType = R"(<AdType RotationType="2_3" RotationRewardType="3_2"/>)";
  std::string desc = R"(<Desc RateDesc="Rate us" ShareDesc="Share us"/>)";
  std::string delays =
      R"(<Addelay lcaddelay="0.5" lfaddelay="0.5" prelfdelay="0.5" upldelay="0.5" Addelay="30" AdStartdelay="2"/>)";
  std::string share = R"(<shareLink urlFB="https://example.org/share"/>)";
  std::string adIn = R"(<AdIn pages="0" startFrom="1" moregames="1" IsMenuAdOnlyOnce="0" MenuAdInPages="0_1"/>)";
  std::string rest;

  // Pieces are joined as they are, without checks or escaping. Setting coins alone changes that
  // one element and leaves the others at their defaults.
  std::string Text() const {
    return "<GameData>" + popUps + coins + fb + tovra + review + adType + desc + delays + share + adIn + rest +
           "</GameData>";
  }
};

}  // namespace test
