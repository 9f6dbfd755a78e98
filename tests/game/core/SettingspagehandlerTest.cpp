/*
 * Checks the in-level settings page in a small scene with just the sound manager and the page, and
 * again over a real level that has to stand still while it is open. Taps go through the pointer at
 * the place where a control is drawn, so a page must be open and its panel settled before a
 * control is tapped. The stored switches read backwards: "On" means silenced. The button whose
 * name ends in On shows while a channel is audible, and tapping it stores "On" and swaps in its
 * Off partner.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/UiPointer.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/SoundManager.h"
#include "game/level/Playercontroller.h"
#include "tests/game/core/SoundScene.h"
#include "tests/support/GameSession.h"

namespace {

constexpr eng::Vec2 kScreen{1080, 1920};

// The in-level settings page prefab on a canvas, after the level's sound manager.
class SettingsPage : public test::SoundScene {
 protected:
  void SetUp() override {
    SoundScene::SetUp();
    // These callbacks are static, so they are emptied on both sides of a test; one test fills them
    // with lambdas that capture its local counters by reference.
    Settingspagehandler::SessionManager = {};
  }
  void TearDown() override {
    Settingspagehandler::SessionManager = {};
    SoundScene::TearDown();
  }
  void LoadPage() {
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
             {"name": "SettingsPage", "prefab": "prefabs/ui/SettingsPage"}]})");
    rt.Step();
    page = &rt.Get<Settingspagehandler>("Canvas/SettingsPage");
  }
  // Opens the page and waits for the panel to settle.
  void OpenPage() {
    page->Open();
    // Half a second covers the slide: the panel test below finds it still on its way after 0.2 s
    // and at rest after 0.5 s.
    Run(0.5f);
  }
  eng::Object& Part(const std::string& path) { return rt.Get("Canvas/SettingsPage/PopUp/" + path); }
  bool Shown(const std::string& path) { return Part(path).activeInHierarchy(); }
  // A finger press and release on a control of the page, where it is drawn.
  void Tap(const std::string& path) {
    eng::Vec3 at = Part(path).position();
    // Positions are measured from the middle of the canvas and the pointer wants them from a
    // corner, so half the screen is added: a control at (100, -200) is pressed at (640, 760).
    eng::Vec2 screen{at.x + kScreen.x / 2, at.y + kScreen.y / 2};
    eng::UiPointer& pointer = eng::UiPointer::Of(rt.world());
    pointer.Press(screen, kScreen);
    pointer.Release(screen, kScreen);
    rt.Step();
  }

  Settingspagehandler* page = nullptr;
};

TEST_F(SettingsPage, ClosedAtSceneStartWithTheMusicStarted) {
  LoadPage();
  EXPECT_EQ(Settingspagehandler::Instance(), page);
  EXPECT_FALSE(page->object().activeSelf());
  EXPECT_EQ(Playing(Music()), "InGame");
  EXPECT_TRUE(Plays(Music()).at(0).loop);
}

TEST_F(SettingsPage, FreshInstallShowsTheThreeOnButtons) {
  LoadPage();
  OpenPage();
  for (const char* row : {"MusicRow/Music", "SoundRow/Sound", "VibrateRow/Vibrate"}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Shown(std::string(row) + "On"));
    EXPECT_FALSE(Shown(std::string(row) + "Off"));
  }
  // False is the audible state here, because the getters answer whether "On" is stored and a fresh
  // store holds nothing.
  EXPECT_FALSE(Settingspagehandler::GetMusic());
  EXPECT_FALSE(Settingspagehandler::GetSound());
  EXPECT_FALSE(Settingspagehandler::GetVibration());
}

TEST_F(SettingsPage, MusicButtonsStoreTheSwitchSwapAndStopOrRestartTheMusic) {
  LoadPage();
  OpenPage();
  // Lets the tune get past two seconds, so that the time under 0.05 s at the end proves a restart
  // and not a resume.
  Run(2);
  Tap("MusicRow/MusicOn");
  EXPECT_EQ(store->GetString("Musicstatus"), "On");
  EXPECT_FALSE(Shown("MusicRow/MusicOn"));
  EXPECT_TRUE(Shown("MusicRow/MusicOff"));
  EXPECT_EQ(Playing(Music()), "");

  // Counted after the stop, so the one further play must come from the Off button.
  size_t plays = Plays(Music()).size();
  Run(1);
  Tap("MusicRow/MusicOff");
  EXPECT_EQ(store->GetString("Musicstatus"), "Off");
  EXPECT_TRUE(Shown("MusicRow/MusicOn"));
  EXPECT_FALSE(Shown("MusicRow/MusicOff"));
  ASSERT_EQ(Plays(Music()).size(), plays + 1);
  EXPECT_EQ(Plays(Music()).back().clip, "InGame");
  EXPECT_TRUE(Plays(Music()).back().loop);
  EXPECT_LT(Music().time(), 0.05f);
}

TEST_F(SettingsPage, OpeningThePageRestartsTheMusicFromItsBeginning) {
  LoadPage();
  Run(3);
  // Makes sure the tune had really advanced; otherwise a time near zero after Open would prove
  // nothing.
  ASSERT_GT(Music().time(), 2.5f);
  size_t plays = Plays(Music()).size();
  page->Open();
  rt.Step();
  EXPECT_EQ(Plays(Music()).size(), plays + 1);
  EXPECT_LT(Music().time(), 0.05f);
}

TEST_F(SettingsPage, OpeningWithMusicSilencedStopsIt) {
  LoadPage();
  // Changed behind the page's back once the music is already playing, so Open itself has to read
  // the store and stop the tune.
  store->SetString("Musicstatus", "On");
  page->Open();
  rt.Step();
  EXPECT_EQ(Playing(Music()), "");
  EXPECT_TRUE(Shown("MusicRow/MusicOff"));
}

TEST_F(SettingsPage, SoundOnButtonSilencesLaterEffectsWithoutCuttingOnesPlaying) {
  LoadPage();
  eng::Object* lava = rt.world().CreateObject("Lava");
  auto* own = lava->AddComponent<eng::AudioSource>();
  // Looped, so the sizzle cannot end by itself and only a stop could silence it during the test.
  sound->PlayOtherSound(own, eng::FindAudioClip("Sizzle"), true, 1);
  OpenPage();
  // Taken after the page has opened, because opening restarts the music and adds a play of its
  // own.
  size_t musicPlays = Plays(Music()).size();

  Tap("SoundRow/SoundOn");
  EXPECT_EQ(store->GetString("Soundstatus"), "On");
  EXPECT_TRUE(Shown("SoundRow/SoundOff"));
  EXPECT_EQ(Playing(*own), "Sizzle");  // already playing: not cut
  EXPECT_EQ(Plays(Music()).size(), musicPlays);  // the sound buttons leave the music alone
  // The switch acts when a sound is requested: this request is dropped, while the same request
  // after the Off button goes through.
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  EXPECT_EQ(Playing(Effects()), "");

  Tap("SoundRow/SoundOff");
  EXPECT_EQ(store->GetString("Soundstatus"), "Off");
  EXPECT_TRUE(Shown("SoundRow/SoundOn"));
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  EXPECT_EQ(Playing(Effects()), "PinSound");
}

TEST_F(SettingsPage, VibrationButtonsStoreTheSwitchAndSwap) {
  LoadPage();
  OpenPage();
  Tap("VibrateRow/VibrateOn");
  EXPECT_EQ(store->GetString("Vibratestatus"), "On");
  EXPECT_TRUE(Settingspagehandler::GetVibration());
  EXPECT_TRUE(Shown("VibrateRow/VibrateOff"));
  Tap("VibrateRow/VibrateOff");
  EXPECT_EQ(store->GetString("Vibratestatus"), "Off");
  EXPECT_FALSE(Settingspagehandler::GetVibration());
  EXPECT_TRUE(Shown("VibrateRow/VibrateOn"));
}

TEST_F(SettingsPage, StoredSwitchesAreShownWhenTheLevelLoads) {
  // Music is left out on purpose: a key that was never stored must look the same as a stored
  // "Off", with the On button showing.
  store->SetString("Soundstatus", "On");
  store->SetString("Vibratestatus", "Off");
  LoadPage();
  OpenPage();
  EXPECT_TRUE(Shown("SoundRow/SoundOff"));
  EXPECT_TRUE(Shown("VibrateRow/VibrateOn"));
  EXPECT_TRUE(Shown("MusicRow/MusicOn"));
}

TEST_F(SettingsPage, PanelSlidesInFromAboveAndTheCloseButtonShutsThePage) {
  LoadPage();
  page->Open();
  // An empty part gives the path of PopUp itself, which is the panel that slides.
  eng::Object& panel = Part("");
  // Read before any step, so Open has to put the panel at its starting height at once and not on
  // the next frame.
  EXPECT_FLOAT_EQ(panel.localPosition().y, Settingspagehandler::kSlideFrom);
  Run(0.2f);
  EXPECT_LT(panel.localPosition().y, Settingspagehandler::kSlideFrom);
  Run(0.3f);
  EXPECT_NEAR(panel.localPosition().y, 0.f, 1e-3f);
  Tap("CloseBtn");
  EXPECT_FALSE(page->object().activeSelf());
  page->Open();
  page->Backbuttonfunc();
  EXPECT_FALSE(page->object().activeSelf());
}

TEST_F(SettingsPage, PrivacyAndRateDoNothingWithoutTheSessionManager) {
  LoadPage();
  OpenPage();
  Tap("PrivacyBtn");
  Tap("RateBtn");
  // With no callback to ask, the rate button must not use itself up: it stays pressable and its
  // text stays opaque.
  EXPECT_TRUE(rt.Get<eng::Button>("Canvas/SettingsPage/PopUp/RateBtn").interactable);
  EXPECT_FLOAT_EQ(rt.Get<eng::Text>("Canvas/SettingsPage/PopUp/RateBtn/RateText").color.a, 1.f);
}

TEST_F(SettingsPage, RateButtonAsksOnceAndThenStaysDimmed) {
  int privacy = 0, rate = 0;
  Settingspagehandler::SessionManager.Privacypolicybuttonfunction = [&] { ++privacy; };
  Settingspagehandler::SessionManager.ShowRatePopUp = [&] { ++rate; };
  LoadPage();
  OpenPage();
  Tap("PrivacyBtn");
  EXPECT_EQ(privacy, 1);
  Tap("RateBtn");
  // The second tap lands on a button that the first one made non-interactable, so the count stays
  // at 1.
  Tap("RateBtn");
  EXPECT_EQ(rate, 1);
  EXPECT_FALSE(rt.Get<eng::Button>("Canvas/SettingsPage/PopUp/RateBtn").interactable);
  eng::Color dim = rt.Get<eng::Text>("Canvas/SettingsPage/PopUp/RateBtn/RateText").color;
  EXPECT_EQ(dim, (eng::Color{1, 1, 1, 0.3f}));
}

TEST(SettingsDemoScene, OpensTheSettingsPageWithTheMusicPlaying) {
  auto store = eng::Prefs::OpenInMemory();
  eng::SetCurrentPrefs(store.get());
  eng::StandInServices platform;
  {
    // The inner block destroys the runtime while the store is still the current one; the pointer
    // is cleared only afterwards.
    eng::Runtime rt;
    rt.LoadScene("SettingsDemo");
    // The demo scene opens the page without a tap, and 0.6 s is enough for the slide to finish.
    rt.StepSeconds(0.6f);
    EXPECT_TRUE(rt.Get("Canvas/SettingsPage").activeInHierarchy());
    EXPECT_NEAR(rt.Get("Canvas/SettingsPage/PopUp").localPosition().y, 0.f, 1e-3f);
    auto* rec = eng::AudioService::Of(rt.world())->recording();
    auto* voice = rec->VoiceOf(rt.Get<eng::AudioSource>("SoundManager/Music").id());
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip->name, "InGame");
  }
  eng::SetCurrentPrefs(nullptr);
}

// The page over a running level: the real level scene, the page opened from the HUD's button.
class SettingsOverLevel : public test::GameSession {
 protected:
  // Loads a level and waits until its hero is on its first walk.
  void LoadWalkingHero() {
    rt_.reset();  // one world at a time
    Load(2);
    // The hero pointer is tested first because the condition is polled while the level is still
    // starting up.
    ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2));
    rt().StepSeconds(0.1f);
  }
  void Tap(const std::string& path) {
    eng::Vec3 at = rt().Get(path).position();
    eng::Vec2 screen{at.x + kScreen.x / 2, at.y + kScreen.y / 2};
    eng::UiPointer& pointer = eng::UiPointer::Of(rt().world());
    pointer.Press(screen, kScreen);
    pointer.Release(screen, kScreen);
    rt().Step();
  }
  bool Shown(const std::string& path) { return rt().Get(path).activeInHierarchy(); }
  void OpenFromTheHud() {
    Tap("Canvas/HUD/SettingsBtn");
    // A failed ASSERT in a helper returns from the helper only, so the calling test carries on
    // after it.
    ASSERT_TRUE(Shown(kPage));
  }
  void Close(bool byBackButton) {
    if (byBackButton)
      rt().Get<Settingspagehandler>(kPage).Backbuttonfunc();
    else
      Tap(kPage + "/PopUp/CloseBtn");
    ASSERT_FALSE(Shown(kPage));
  }

  const std::string kPage = "Canvas/SettingsPage";
};

TEST_F(SettingsOverLevel, LevelWaitsWhileThePageIsOpenAndGoesOnFromWhereItWas) {
  // Each round loads the level afresh, so both ways of closing are tried on a hero in the middle
  // of a walk.
  for (bool byBackButton : {false, true}) {
    SCOPED_TRACE(byBackButton ? "closed by the back button" : "closed by its close button");
    LoadWalkingHero();
    OpenFromTheHud();
    const eng::Vec3 at = hero()->object().position();
    const double levelTime = rt().time().time;
    rt().StepSeconds(5);
    EXPECT_EQ(rt().time().timeScale, 0.f);
    // Compared exactly: at a time scale of 0, five seconds of stepping must add nothing to the
    // level's clock.
    EXPECT_EQ(rt().time().time, levelTime);
    EXPECT_EQ(hero()->object().position(), at);
    // The walk is held and not cancelled, which is what lets the hero go on after closing without
    // a new order.
    EXPECT_TRUE(hero()->Movetonextpoint);
    // The page itself is not held: its panel has slid in.
    EXPECT_NEAR(rt().Get(kPage + "/PopUp").localPosition().y, 0.f, 1e-3f);

    Close(byBackButton);
    EXPECT_EQ(rt().time().timeScale, 1.f);
    // The close button's Tap takes a step of its own, and even after it the hero must be on the
    // same spot.
    EXPECT_EQ(hero()->object().position(), at);
    rt().StepSeconds(0.1f);
    EXPECT_GT(rt().time().time, levelTime);
    EXPECT_NE(hero()->object().position(), at);
  }
}

TEST_F(SettingsOverLevel, LevelLostJustBeforeThePageOpensShowsItsFailPageOnlyOnceThePageHasClosed) {
  LoadWalkingHero();
  // A hazard kills the hero: the fail page is due two seconds later.
  hero()->SetPlayerAnim("Die");
  hero()->Showlevelfail();
  Playercontroller::Isdead = true;
  rt().StepSeconds(1);
  OpenFromTheHud();
  rt().StepSeconds(10);
  EXPECT_FALSE(Shown("Canvas/LevelFail"));

  Close(false);
  // Only time with the page closed counts towards the two seconds: 1 s before opening plus 0.8 s
  // now makes 1.8 s, so the fail page is not due yet. The 0.4 s that follow bring it to 2.2 s. The
  // ten seconds under the open page add nothing.
  rt().StepSeconds(0.8f);
  EXPECT_FALSE(Shown("Canvas/LevelFail"));
  rt().StepSeconds(0.4f);
  EXPECT_TRUE(Shown("Canvas/LevelFail"));
  EXPECT_FALSE(Shown(kPage));
}

}  // namespace
