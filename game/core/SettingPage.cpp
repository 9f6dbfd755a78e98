/*
 * Keeps one sound switch as the text "true" or "false" in the preference store and derives the
 * caption and master volume from it. Started first replaces a missing or unknown value, and
 * OnSoundClick flips a known one. Both end in CheckSound, which reads the store again, so a change
 * has to be stored before that call.
 */
#include "game/core/SettingPage.h"

#include "engine/audio/Audio.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"

namespace {

const std::string& Key() { return StoreManager::ISPLAYING_SOUND; }

}  // namespace

PE_COMPONENT(SettingPage, eng::Component) {
  t.Field("SoundTxt", &SettingPage::SoundTxt);
  t.Method("CheckSound", &SettingPage::CheckSound);
  t.Method("Open", &SettingPage::Open);
  t.Method("Close", &SettingPage::Close);
  t.Method("OnSoundClick", &SettingPage::OnSoundClick);
  t.Method("ShowMenu", &SettingPage::ShowMenu);
}

void SettingPage::Started() {
  eng::Prefs& store = eng::prefs();
  if (!store.HasKey(Key())) {
    store.SetString(Key(), kTrue);
  } else if (std::string v = store.GetString(Key()); v != kTrue && v != kFalse) {
    // Left as it is, the sound button could never change it again.
    eng::LogWarning("settings: the stored \"" + Key() + "\" is \"" + v +
                    "\", not \"true\" or \"false\"; sound is switched back on");
    store.SetString(Key(), kTrue);
  }
  CheckSound();
}

void SettingPage::CheckSound() {
  const std::string v = eng::prefs().GetString(Key());
  float volume;
  if (v == kTrue) {
    // The caption is the opposite of the state: with sound on it is kSoundOffCaption, what the
    // next press does.
    if (eng::Text* caption = SoundTxt.get()) caption->text = kSoundOffCaption;
    volume = 1;
  } else if (v == kFalse) {
    if (eng::Text* caption = SoundTxt.get()) caption->text = kSoundOnCaption;
    volume = 0;
  } else {
    // Any other text leaves the caption and volume as they were; returning here also keeps the
    // still unset volume from reaching the audio service.
    return;
  }
  if (eng::AudioService* audio = eng::AudioService::Of(world())) audio->masterVolume = volume;
}

void SettingPage::Open() {
  object().SetActive(true);
  CheckSound();
}

void SettingPage::Close() { object().SetActive(false); }

void SettingPage::OnSoundClick() {
  eng::Prefs& store = eng::prefs();
  const std::string v = store.GetString(Key());
  if (v == kTrue)
    store.SetString(Key(), kFalse);
  else if (v == kFalse)
    store.SetString(Key(), kTrue);
  CheckSound();
}

void SettingPage::ShowMenu() {
  if (ShowMenuPage) ShowMenuPage();
}
