/*
 * Drives the menu's sound switch and checks every place a press must reach: the stored string, the
 * button caption, the master volume and the volume the backend holds for a music source outside
 * the page. SetUp installs an empty in-memory store before a scene exists, a test may then seed
 * it, and Load builds the scene and steps once so that the page has started. The caption names
 * what the next press will do, so it reads SOUND OFF while the sound is on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/SettingPage.h"

namespace {

// The menu's settings page with its caption, beside a source playing music.
class MenuSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    store = eng::Prefs::OpenInMemory();
    eng::SetCurrentPrefs(store.get());
    SettingPage::ShowMenuPage = nullptr;
  }
  void TearDown() override {
    // The hook is static and outlives the fixture, and one test gives it a lambda that captures a
    // local by reference, so it is emptied after each test as well as before.
    SettingPage::ShowMenuPage = nullptr;
    eng::SetCurrentPrefs(nullptr);
  }
  // The argument is a raw JSON fragment spliced in behind the component's type, hence its leading
  // comma; an empty string leaves SoundTxt unset.
  void Load(const std::string& caption = R"(, "SoundTxt": {"ref": "Settings/SoundBtn/Caption"})") {
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Tune", "components": [{"type": "AudioSource", "clip": "InGame", "loop": true}]},
      {"name": "Settings", "components": [{"type": "SettingPage")" + caption + R"(}], "children": [
        {"name": "SoundBtn", "children": [{"name": "Caption", "components": [{"type": "Text"}]}]}]}]})");
    rt.Step();
    page = &rt.Get<SettingPage>("Settings");
  }
  std::string Caption() { return rt.Get<eng::Text>("Settings/SoundBtn/Caption").text; }
  float Master() { return eng::AudioService::Of(rt.world())->masterVolume; }
  // What the backend was last told for the music source.
  float TuneVolume() {
    auto* rec = eng::AudioService::Of(rt.world())->recording();
    return rec->VoiceOf(rt.Get<eng::AudioSource>("Tune").id())->volume;
  }

  std::unique_ptr<eng::Prefs> store;
  eng::Runtime rt;
  SettingPage* page = nullptr;
};

TEST_F(MenuSettings, FreshInstallOffersSoundOffAtFullVolume) {
  Load();
  EXPECT_EQ(store->GetString("IsPlayingSound"), "true");
  EXPECT_EQ(Caption(), "SOUND OFF");
  EXPECT_FLOAT_EQ(Master(), 1.f);
  EXPECT_FLOAT_EQ(TuneVolume(), 1.f);
}

TEST_F(MenuSettings, EachPressFlipsTheStoredValueCaptionAndMasterVolume) {
  Load();
  struct Step {
    const char* stored;
    const char* caption;
    float master;
  };
  for (Step s : {Step{"false", "SOUND ON", 0}, Step{"true", "SOUND OFF", 1}, Step{"false", "SOUND ON", 0}}) {
    SCOPED_TRACE(s.stored);
    page->OnSoundClick();
    rt.Step();
    EXPECT_EQ(store->GetString("IsPlayingSound"), s.stored);
    EXPECT_EQ(Caption(), s.caption);
    EXPECT_FLOAT_EQ(Master(), s.master);
    EXPECT_FLOAT_EQ(TuneVolume(), s.master);  // everything goes quiet, not only this page
  }
}

TEST_F(MenuSettings, StoredMuteIsAppliedWhenThePageStartsAndWhenItOpens) {
  store->SetString("IsPlayingSound", "false");
  Load();
  EXPECT_EQ(Caption(), "SOUND ON");
  EXPECT_FLOAT_EQ(Master(), 0.f);
  page->Close();
  EXPECT_FALSE(page->object().activeSelf());
  // Raised by hand so that the zero found after Open can only come from Open applying the stored
  // value again.
  eng::AudioService::Of(rt.world())->masterVolume = 1;
  page->Open();
  EXPECT_TRUE(page->object().activeSelf());
  EXPECT_FLOAT_EQ(Master(), 0.f);
}

TEST_F(MenuSettings, DamagedStoredValueIsReportedAndSoundComesBackOn) {
  store->SetString("IsPlayingSound", "maybe");
  // The capture has to be in place before Load, because the damaged value is reported while the
  // page starts.
  eng::ScopedLogCapture log;
  Load();
  EXPECT_TRUE(log.Contains("\"IsPlayingSound\" is \"maybe\""));
  EXPECT_EQ(store->GetString("IsPlayingSound"), "true");
  EXPECT_EQ(Caption(), "SOUND OFF");
  page->OnSoundClick();
  EXPECT_EQ(store->GetString("IsPlayingSound"), "false");
}

TEST_F(MenuSettings, PageWithoutCaptionStillSetsTheVolume) {
  Load("");
  page->OnSoundClick();
  EXPECT_FLOAT_EQ(Master(), 0.f);
  // The Text component is still in the scene, but the page has no reference to it, so its text
  // stays empty.
  EXPECT_EQ(Caption(), "");
}

TEST_F(MenuSettings, BackButtonGoesToTheMenuPageWhenThereIsAPageManager) {
  Load();
  page->ShowMenu();  // no page manager: nothing happens
  int shown = 0;
  SettingPage::ShowMenuPage = [&] { ++shown; };
  page->ShowMenu();
  EXPECT_EQ(shown, 1);
}

}  // namespace
