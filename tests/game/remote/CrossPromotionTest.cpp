#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/remote/MenuAdPageHandler.h"
#include "game/remote/MoreGamesHandler.h"
#include "game/session/AdManager.h"

namespace {

// A session manager with the menu-ad popup and a more-games panel of four tiles; the pictures
// are handed in by the test as the downloads would.
class CrossPromotion : public ::testing::Test {
 protected:
  // The in-memory prefs become current before the scene loads, so components starting up read this
  // test's empty store. The step gives them one frame before the test body reaches for their
  // static instances.
  void SetUp() override {
    eng::SetCurrentPrefs(store.get());
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdManager", "ConfigurationHost": "none:"}]},
      {"name": "MenuAd", "components": [{"type": "MenuAdPageHandler", "MenuAdImgNew": {"ref": "MenuAd/Picture"},
                                          "CloseBtn": {"ref": "MenuAd/Close"}}],
       "children": [{"name": "Picture", "components": [{"type": "RawImage"}]}, {"name": "Close"}]},
      {"name": "More", "components": [{"type": "MoreGamesHandler", "MGList": [
         {"ref": "More/T0"}, {"ref": "More/T1"}, {"ref": "More/T2"}, {"ref": "More/T3"}]}],
       "children": [
         {"name": "T0", "components": [{"type": "RawImage"}, {"type": "Button"}]},
         {"name": "T1", "components": [{"type": "RawImage"}, {"type": "Button"}]},
         {"name": "T2", "components": [{"type": "RawImage"}, {"type": "Button"}]},
         {"name": "T3", "components": [{"type": "RawImage"}, {"type": "Button"}]}]}]})");
    rt.Step();
  }
  // Runs before the members are destroyed, so the global no longer points at the store when the
  // store goes.
  void TearDown() override { eng::SetCurrentPrefs(nullptr); }

  static std::shared_ptr<eng::Texture> Picture() { return eng::Texture::FromFile("promo.png"); }
  AdManager& Ads() { return *AdManager::instance; }
  MenuAdPageHandler& Page() { return *MenuAdPageHandler::instance; }
  MoreGamesHandler& Panel() { return *MoreGamesHandler::instance; }
  int ShownTile() {
    for (int i = 0; i < int(Panel().MGList.size()); ++i)
      if (Panel().MGList[std::size_t(i)]->activeSelf()) return i;
    return -1;
  }

  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform;
  eng::Runtime rt;
};

// Which pictures arrived, and the index after the first arrival and after each closing.
struct RotationCase {
  const char* name;
  std::vector<bool> arrived;
  // Five values: one from SetCurrentMenuAdIndex, then one for each of the four open-and-close
  // rounds; -1 stands for no picture at all.
  std::vector<int> indices;
};

class MenuAdRotation : public CrossPromotion, public ::testing::WithParamInterface<RotationCase> {};

// With pictures 0 and 2 in, the index starts at 0, a closing passes over the null at 1 to reach 2,
// and the next wraps to 0. A lone picture follows itself. With none in, the index stays -1 through
// opening and closing.
TEST_P(MenuAdRotation, SkipsTheMissingPicturesAndWraps) {
  // A null keeps the place of a picture that failed, so the ones after it keep their index.
  for (bool in : GetParam().arrived) Ads().MenuAdTextures.push_back(in ? Picture() : nullptr);
  Ads().SetCurrentMenuAdIndex();
  std::vector<int> seen = {Ads().CurrentMenuAdIndex};
  for (int i = 0; i < 4; ++i) {
    Page().Open();
    Page().Close();
    seen.push_back(Ads().CurrentMenuAdIndex);
  }
  EXPECT_EQ(seen, GetParam().indices);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuAdRotation,
                         ::testing::Values(RotationCase{"SecondFailed", {true, false, true}, {0, 2, 0, 2, 0}},
                                           RotationCase{"OnlyOne", {true}, {0, 0, 0, 0, 0}},
                                           RotationCase{"NoneArrived", {false, false}, {-1, -1, -1, -1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// RunActions sets the loaded flag at once, but the popup stays off until the delay has passed. The
// tap then opens the link at index 0, closes the popup, clears the flag and moves the index on to
// 1.
TEST_F(CrossPromotion, TheMenuAdAppearsAfterItsDelayAndATapOpensItsStoreLinkAndClosesIt) {
  Ads().MenuAdTextures = {Picture(), Picture()};
  Ads().MenuAdLinkTo = {"market://details?id=org.example.a", "market://details?id=org.example.b"};
  Ads().MenuAdInPages = {1, 0, 0, 0, 0};
  Ads().SetCurrentMenuAdIndex();
  Ads().RunActions(AdManager::Menu, 1, 0);
  EXPECT_TRUE(Ads().IsMenuadloaded);
  EXPECT_FALSE(Page().object().activeSelf());
  rt.StepSeconds(1.1f);
  ASSERT_TRUE(Page().object().activeSelf());
  Page().MenuAdClick();
  EXPECT_EQ(platform.links.Opened(), (std::vector<std::string>{"market://details?id=org.example.a"}));
  EXPECT_FALSE(Page().object().activeSelf());
  EXPECT_FALSE(Ads().IsMenuadloaded);
  EXPECT_EQ(Ads().CurrentMenuAdIndex, 1);
  // Shown once on the menu page while the configuration says once.
  Ads().RunActions(AdManager::Menu, 1, 0);
  EXPECT_FALSE(Ads().IsMenuadloaded);
}

// Open is called directly, without RunActions, so there is no delay to wait for. The popup still
// closes on the tap, as it does after a link that opens.
TEST_F(CrossPromotion, AMenuAdLinkThatIsNoStoreOrWebLinkIsNotOpened) {
  Ads().MenuAdTextures = {Picture()};
  Ads().MenuAdLinkTo = {"file:///etc/passwd"};
  Ads().SetCurrentMenuAdIndex();
  Page().Open();
  Page().MenuAdClick();
  EXPECT_TRUE(platform.links.Opened().empty());
  EXPECT_FALSE(Page().object().activeSelf());
}

struct TileCase {
  const char* name;
  int stored;  // "LastShownMGIndex" before the opening; -2: absent
  int shown;
};

class MoreGamesRotation : public CrossPromotion, public ::testing::WithParamInterface<TileCase> {};

// From a stored 1 the panel goes to tile 2; from 3, the last of four, it wraps to 0, and with
// nothing stored it starts at 0. The shown index is written back, so the next opening goes on from
// there.
TEST_P(MoreGamesRotation, ShowsTheTileAfterTheLastShownOne) {
  if (GetParam().stored != -2) store->SetInt(MoreGamesHandler::kLastShownMGIndex, GetParam().stored);
  Ads().MgImgList = {Picture(), Picture(), Picture(), Picture()};
  Ads().MgLinkToList = {"market://a", "market://b", "market://c", "market://d"};
  // Comes after the lists are filled, because it puts their pictures into the tiles.
  Panel().CreateMGList(4);
  Ads().ShowLCMoreGames();
  EXPECT_TRUE(Panel().object().activeSelf());
  EXPECT_EQ(ShownTile(), GetParam().shown);
  EXPECT_EQ(store->GetInt(MoreGamesHandler::kLastShownMGIndex), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoreGamesRotation,
                         ::testing::Values(TileCase{"AfterTheLast", 3, 0}, TileCase{"Absent", -2, 0},
                                           TileCase{"Next", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotion, AMoreGamesTileOpensItsStoreLinkAndThePanelStaysShutWithoutPictures) {
  Ads().ShowLCMoreGames();
  EXPECT_FALSE(Panel().object().activeSelf());
  Ads().MgImgList = {Picture(), Picture()};
  Ads().MgLinkToList = {"market://a", "market://b"};
  Panel().CreateMGList(2);
  for (int i = 0; i < 2; ++i) {
    auto* raw = Panel().MGList[std::size_t(i)]->GetComponent<eng::RawImage>();
    EXPECT_EQ(raw->texture, Ads().MgImgList[std::size_t(i)]);
  }
  Ads().ShowLCMoreGames();
  // Invoked on tile 1 whether or not it is the one on display: the link goes by the tile's
  // position, so this opens b.
  Panel().MGList[1]->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(platform.links.Opened(), (std::vector<std::string>{"market://b"}));
  Ads().HideLCMoreGames();
  EXPECT_FALSE(Panel().object().activeSelf());
}

}  // namespace
