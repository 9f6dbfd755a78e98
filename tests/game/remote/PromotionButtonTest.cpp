/*
 * Checks the promotion button, which picks one more-games entry, shows its picture and opens its
 * link, or switches itself off when it has nothing to show. The first fixture builds a scene with
 * a single button, fills AdManager's lists and turns the button on, since the choice is made when
 * it becomes active. A separate test covers the mini video, which hides itself whenever it is
 * switched on. The last fixture repeats the checks on the shipped complete and fail pages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/level/IngameUIhandler.h"
#include "game/remote/Internaladvertisement.h"
#include "game/remote/MiniVideoAdController.h"
#include "game/session/AdManager.h"
#include "tests/game/level/PagesScene.h"

namespace {

// Cases give their pictures different names, so comparing textures tells which entry the button
// took.
std::shared_ptr<eng::Texture> Picture(const std::string& name) { return eng::Texture::FromFile(name + ".png"); }

// A session manager and one promotion button, switched off until the test shows it as a page
// would.
class PromotionButton : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPrefs(store.get());
    Build("Game1");
  }
  void TearDown() override { eng::SetCurrentPrefs(nullptr); }

  // May be called again within a test to change the entry. The old runtime is destroyed, so
  // references taken from Ads, Button or Promo before the call are dead, and the lists must be
  // filled after it.
  void Build(const std::string& entry) {
    rt = std::make_unique<eng::Runtime>();
    rt->LoadSceneJson(R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdManager", "ConfigurationHost": "none:"}]},
      {"name": "Promo", "active": false, "components": [{"type": "Button"},
        {"type": "Internaladvertisement", "Gameimage": {"ref": "Promo/Picture"}, "Advertisementgames": ")" +
                      entry + R"("}],
       "children": [{"name": "Picture", "components": [{"type": "RawImage"}]}]}]})");
    rt->Step();
  }
  // The lists as the category document and the picture downloads leave them.
  void Promotions(std::vector<std::string> links, std::vector<std::shared_ptr<eng::Texture>> pictures, int on = 1) {
    Ads().MgLinkToList = std::move(links);
    Ads().MgImgList = std::move(pictures);
    Ads().IsMoreGamesOn = on;
  }
  void Show() {
    Button().SetActive(true);
    // The button decides during activation or this frame, and may switch itself off again;
    // activeSelf after Show therefore tells what it decided.
    rt->Step();
  }
  void Hide() {
    Button().SetActive(false);
    rt->Step();
  }
  void Press() { Button().GetComponent<eng::Button>()->onClick.Invoke(); }

  AdManager& Ads() { return *AdManager::instance; }
  eng::Object& Button() { return rt->Get("Promo"); }
  Internaladvertisement& Promo() { return *Button().GetComponent<Internaladvertisement>(); }
  std::shared_ptr<eng::Texture> Shown() { return rt->Get("Promo/Picture").GetComponent<eng::RawImage>()->texture; }

  // Declared before the runtime and so destroyed after it, because components may still use the
  // store while they go.
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform;
  std::unique_ptr<eng::Runtime> rt;
};

struct ButtonCase {
  const char* name;
  // The number in the name is one more than the list index: Game2 means index 1, provided there
  // are enough links.
  const char* entry;
  int on;                  // IsMoreGamesOn
  int links;               // more-games links market://g0, market://g1, ...
  std::vector<bool> arrived;  // which pictures are in
  int shown;               // entry shown, -1: the button hides
  const char* logged;      // a line the log must hold, or ""
};

class PromotionButtonCases : public PromotionButton, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PromotionButtonCases, ShowsItsEntryOrHides) {
  const ButtonCase& c = GetParam();
  Build(c.entry);
  std::vector<std::string> links;
  std::vector<std::shared_ptr<eng::Texture>> pictures;
  for (int i = 0; i < c.links; ++i) links.push_back("market://g" + std::to_string(i));
  for (std::size_t i = 0; i < c.arrived.size(); ++i)
    pictures.push_back(c.arrived[i] ? Picture("p" + std::to_string(i)) : nullptr);
  Promotions(links, pictures, c.on);
  // Capturing starts before the button is shown, because the line is written while it makes its
  // choice.
  eng::ScopedLogCapture log;
  Show();
  if (c.shown < 0) {
    EXPECT_FALSE(Button().activeSelf());
  } else {
    ASSERT_TRUE(Button().activeSelf());
    EXPECT_EQ(Promo().Gameindexvalue, c.shown);
    EXPECT_EQ(Shown(), pictures[std::size_t(c.shown)]);
    Press();
    EXPECT_EQ(platform.links.Opened(), (std::vector<std::string>{links[std::size_t(c.shown)]}));
  }
  if (*c.logged) {
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

// Game5 means index 4: with seven links it keeps that, with three it falls back to 0. Game3 with
// three links and two pictures passes the link count with index 2 but finds no picture there,
// which logs an error. Game2 with a null at index 1 has its place and is reported as not loaded
// yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionButtonCases,
    ::testing::Values(
        ButtonCase{"SwitchedOff", "Game1", 0, 3, {true, true, true}, -1, ""},
        ButtonCase{"NoLinks", "Game1", 1, 0, {true}, -1, ""},
        ButtonCase{"NoPictures", "Game1", 1, 3, {}, -1, ""},
        ButtonCase{"ItsOwnEntry", "Game2", 1, 3, {true, true, true}, 1, ""},
        ButtonCase{"Game5WithThreeLinksShowsTheFirst", "Game5", 1, 3, {true, true, true}, 0, ""},
        ButtonCase{"PictureNotInYet", "Game2", 1, 3, {true, false, true}, -1, "------ MoreGame Image not loaded yet"},
        // More links than pictures: the entry has no picture place at all.
        ButtonCase{"EntryBeyondThePictures", "Game3", 1, 3, {true, true}, -1,
                   "--------- Internal Advertisement Got Error ="},
        ButtonCase{"SevenLinksKeepsFive", "Game5", 1, 7, {true, true, true, true, true, true, true}, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The button is activated four times before the first press. If each activation added a click
// handler without removing the last, that press would open the link four times.
TEST_F(PromotionButton, ShownSeveralTimesItOpensItsLinkOncePerPress) {
  Promotions({"market://a", "https://example.org/b"}, {Picture("a"), Picture("b")});
  for (int i = 0; i < 3; ++i) {
    Show();
    Hide();
  }
  Show();
  Press();
  EXPECT_EQ(platform.links.Opened(), (std::vector<std::string>{"market://a"}));
  Press();
  EXPECT_EQ(platform.links.Opened().size(), 2u);
}

// The picture's arrival does not bring the button back by itself; the page has to activate it
// again, and the choice is then made anew.
TEST_F(PromotionButton, HiddenWhileItsPictureIsMissingItShowsWhenNextActiveAfterItArrives) {
  Promotions({"market://a"}, {nullptr});
  Show();
  EXPECT_FALSE(Button().activeSelf());
  Ads().MgImgList[0] = Picture("a");
  Show();
  EXPECT_TRUE(Button().activeSelf());
  EXPECT_EQ(Shown(), Ads().MgImgList[0]);
}

// The link does not affect whether the button shows. It is turned down at the press, and the
// platform keeps it in its list of refusals.
TEST_F(PromotionButton, ALinkThatIsNoStoreOrWebLinkIsNotOpened) {
  Promotions({"file:///etc/passwd"}, {Picture("a")});
  Show();
  ASSERT_TRUE(Button().activeSelf());
  Press();
  EXPECT_TRUE(platform.links.Opened().empty());
  EXPECT_EQ(platform.links.Refused(), (std::vector<std::string>{"file:///etc/passwd"}));
}

// Both objects switch themselves off, yet the first stays registered. The first round checks the
// state after loading, the second the state after they were turned on again.
TEST(MiniVideoAd, RegistersTheFirstAndNeverShows) {
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [
    {"name": "First", "components": [{"type": "MiniVideoAdController"}]},
    {"name": "Second", "components": [{"type": "MiniVideoAdController"}]}]})");
  rt.Step();
  ASSERT_NE(MiniVideoAdController::Instance(), nullptr);
  EXPECT_EQ(&MiniVideoAdController::Instance()->object(), &rt.Get("First"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(rt.Get("First").activeSelf());
    EXPECT_FALSE(rt.Get("Second").activeSelf());
    rt.Get("First").SetActive(true);
    rt.Get("Second").SetActive(true);
    rt.Step();
  }
}

// The shipped end pages: their promotion button shows a more-games entry and opens its link;
// their mini video stays hidden.
class EndPagePromotion : public test::PagesTest {
 protected:
  // Call it after Load, which provides the manager, and before the page opens, because the button
  // reads the lists when it becomes active.
  void Configure() {
    ads->IsMoreGamesOn = 1;
    ads->MgLinkToList = {"market://details?id=org.example.a", "market://details?id=org.example.b"};
    ads->MgImgList = {Picture("a"), Picture("b")};
  }
  // Which entry a shipped page uses is left open: picture and link are both compared at the index
  // the button reports, so they must belong together.
  void ExpectPromotion(const std::string& page) {
    ASSERT_TRUE(Shown(page + "/PromotionBtn"));
    auto* promo = Get(page + "/PromotionBtn").GetComponent<Internaladvertisement>();
    auto* picture = Get(page + "/PromotionBtn/Picture").GetComponent<eng::RawImage>();
    EXPECT_EQ(picture->texture, ads->MgImgList[std::size_t(promo->Gameindexvalue)]);
    Tap(page + "/PromotionBtn");
    ASSERT_EQ(platform.links.Opened().size(), 1u);
    EXPECT_EQ(platform.links.Opened()[0], ads->MgLinkToList[std::size_t(promo->Gameindexvalue)]);
    EXPECT_FALSE(Shown(page + "/MiniVideoAd"));
    // The controller has registered, so the mini video did start and then hid, and was not merely
    // left off.
    ASSERT_NE(MiniVideoAdController::Instance(), nullptr);
  }
};

TEST_F(EndPagePromotion, TheCompletePageShowsItsPromotion) {
  Load(2);
  Configure();
  WinAndOpenPage();
  ExpectPromotion("Canvas/LevelComplete");
}

TEST_F(EndPagePromotion, TheFailPageShowsItsPromotion) {
  Load(2);
  Configure();
  // The page is requested with a delay of 2, which the 3.5 seconds of running outlast.
  Hud().Invoke("ShowLevelFailPage", 2);
  Run(3.5f);
  ASSERT_TRUE(Shown("Canvas/LevelFail"));
  ExpectPromotion("Canvas/LevelFail");
}

// Configure is left out, so the lists hold no promotions and the button must hide.
TEST_F(EndPagePromotion, WithoutPromotionsTheEndPagesShowNoEmptyButton) {
  Load(2);
  WinAndOpenPage();
  EXPECT_FALSE(Shown("Canvas/LevelComplete/PromotionBtn"));
}

}  // namespace
