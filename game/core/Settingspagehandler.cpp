/*
 * Runs the in-level settings page: three stored switches, a hold on the level's time, and two
 * buttons that call out through the SessionManager hooks. A switch function writes its key and
 * then calls the matching Check function, which picks the visible button from the store, so the
 * page keeps no copy of the settings. Open takes the hold on time and Disabled gives it back.
 */
#include "game/core/Settingspagehandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundManager.h"

namespace {

// The match is exact: "Off", "on" or any other text counts as not on.
bool StoredOn(const std::string& key) { return eng::prefs().GetString(key) == Settingspagehandler::kOn; }

void SetShown(const eng::Handle<eng::Object>& button, bool shown) {
  if (eng::Object* o = button.get()) o->SetActive(shown);
}

}  // namespace

PE_COMPONENT(Settingspagehandler, eng::Component) {
  t.Field("Musiconbutton", &Settingspagehandler::Musiconbutton);
  t.Field("Musicoffbutton", &Settingspagehandler::Musicoffbutton);
  t.Field("Soundonbutton", &Settingspagehandler::Soundonbutton);
  t.Field("Soundoffbutton", &Settingspagehandler::Soundoffbutton);
  t.Field("Vibrateonbutton", &Settingspagehandler::Vibrateonbutton);
  t.Field("Vibrateoffbutton", &Settingspagehandler::Vibrateoffbutton);
  t.Field("RateBtn", &Settingspagehandler::RateBtn);
  t.Field("RateText", &Settingspagehandler::RateText);
  t.Field("PopUp", &Settingspagehandler::PopUp);
  t.Field("OpenOnLoad", &Settingspagehandler::OpenOnLoad);
  t.Method("Open", &Settingspagehandler::Open);
  t.Method("Close", &Settingspagehandler::Close);
  t.Method("Backbuttonfunc", &Settingspagehandler::Backbuttonfunc);
  t.Method("CheckMusicstatus", &Settingspagehandler::CheckMusicstatus);
  t.Method("CheckSoundstatus", &Settingspagehandler::CheckSoundstatus);
  t.Method("CheckVibratestatus", &Settingspagehandler::CheckVibratestatus);
  t.Method("MusicOnbuttonfunc", &Settingspagehandler::MusicOnbuttonfunc);
  t.Method("MusicOffbuttonfunc", &Settingspagehandler::MusicOffbuttonfunc);
  t.Method("SoundOnbuttonfunc", &Settingspagehandler::SoundOnbuttonfunc);
  t.Method("SoundOffbuttonfunc", &Settingspagehandler::SoundOffbuttonfunc);
  t.Method("VibrateOnbuttonfunc", &Settingspagehandler::VibrateOnbuttonfunc);
  t.Method("VibrateOffbuttonfunc", &Settingspagehandler::VibrateOffbuttonfunc);
  t.Method("Privacybuttonfunc", &Settingspagehandler::Privacybuttonfunc);
  t.Method("Ratebuttonfunc", &Settingspagehandler::Ratebuttonfunc);
}

void Settingspagehandler::Created() {
  _instance = this;
  CheckAll();
  // Hidden before OpenOnLoad is looked at, so a page shown on load still goes through Open, with
  // its hold and slide. No hold exists yet, so a Disabled that follows from this leaves the time
  // scale alone.
  object().SetActive(false);
  if (OpenOnLoad) Invoke("Open", 0);
}

void Settingspagehandler::Enabled() { CheckAll(); }

// However the page goes (its close button, the back button, the scene unloading), the level
// goes on.
void Settingspagehandler::Disabled() { ReleaseTheLevel(); }

// The flag keeps a second Open from saving the page's own 0 as the scale to return to. Without it,
// opening twice at scale 1 would save 1, then 0, and closing would leave the level frozen.
void Settingspagehandler::HoldTheLevel() {
  if (holdingTheLevel_) return;
  eng::Time& time = world().time();
  timeScaleBefore_ = time.timeScale;
  time.timeScale = 0;
  holdingTheLevel_ = true;
}

// Does nothing without a hold, so timeScaleBefore_ is written back only after HoldTheLevel has
// filled it. A level that ran at 0.5 goes on at 0.5, not at 1.
void Settingspagehandler::ReleaseTheLevel() {
  if (!holdingTheLevel_) return;
  holdingTheLevel_ = false;
  world().time().timeScale = timeScaleBefore_;
}

void Settingspagehandler::CheckAll() {
  CheckMusicstatus();
  CheckSoundstatus();
  CheckVibratestatus();
}

void Settingspagehandler::Open() {
  object().SetActive(true);
  HoldTheLevel();
  if (eng::Object* panel = PopUp.get()) {
    // A slide still running from an earlier Open would go on moving the panel against the new one,
    // which starts again from kSlideFrom.
    eng::Tween::Cancel(*panel);
    panel->SetLocalPosition({0, kSlideFrom, 0});
    // The level's time stands still; the page's own does not.
    eng::Tween::MoveLocalY(*panel, 0, kSlideSeconds).SetEase(eng::Ease::spring).SetIgnoreTimeScale();
  }
}

void Settingspagehandler::Close() { object().SetActive(false); }

void Settingspagehandler::Backbuttonfunc() { Close(); }

// The button shown is the one for the opposite state: a stored "On" shows the off button, anything
// else the on button. Hiding both first leaves just one visible whatever the scene had set, and an
// empty handle is skipped.
void Settingspagehandler::ShowSwitch(const std::string& key, const eng::Handle<eng::Object>& on,
                                     const eng::Handle<eng::Object>& off) {
  SetShown(on, false);
  SetShown(off, false);
  SetShown(StoredOn(key) ? off : on, true);
}

// Also acts on the music itself: PlayBgSound stops it when "On" is stored and otherwise starts the
// InGame clip from its beginning, so each call restarts music that is playing. Without a
// SoundManager only the buttons change.
void Settingspagehandler::CheckMusicstatus() {
  ShowSwitch(Musicstatus, Musiconbutton, Musicoffbutton);
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayBgSound(sound->InGame, true);
}

// Touches no audio source; SoundManager asks GetSound at its next character or other sound, and
// the new setting takes effect then.
void Settingspagehandler::CheckSoundstatus() {
  ShowSwitch(Soundstatus, Soundonbutton, Soundoffbutton);
}

void Settingspagehandler::CheckVibratestatus() {
  ShowSwitch(Vibratestatus, Vibrateonbutton, Vibrateoffbutton);
}

// Storing "On" silences: the pair changes to Musicoffbutton and PlayBgSound stops the music. The
// write has to come first, since both steps read the store.
void Settingspagehandler::MusicOnbuttonfunc() {
  eng::prefs().SetString(Musicstatus, kOn);
  CheckMusicstatus();
}

void Settingspagehandler::MusicOffbuttonfunc() {
  eng::prefs().SetString(Musicstatus, kOff);
  CheckMusicstatus();
}

void Settingspagehandler::SoundOnbuttonfunc() {
  eng::prefs().SetString(Soundstatus, kOn);
  CheckSoundstatus();
}

void Settingspagehandler::SoundOffbuttonfunc() {
  eng::prefs().SetString(Soundstatus, kOff);
  CheckSoundstatus();
}

void Settingspagehandler::VibrateOnbuttonfunc() {
  eng::prefs().SetString(Vibratestatus, kOn);
  CheckVibratestatus();
}

void Settingspagehandler::VibrateOffbuttonfunc() {
  eng::prefs().SetString(Vibratestatus, kOff);
  CheckVibratestatus();
}

// Static and read straight from the store, so SoundManager can ask without a settings page in the
// scene.
bool Settingspagehandler::GetMusic() { return StoredOn(Musicstatus); }
bool Settingspagehandler::GetSound() { return StoredOn(Soundstatus); }
bool Settingspagehandler::GetVibration() { return StoredOn(Vibratestatus); }

void Settingspagehandler::Privacybuttonfunc() {
  if (SessionManager.Privacypolicybuttonfunction) SessionManager.Privacypolicybuttonfunction();
}

void Settingspagehandler::Ratebuttonfunc() {
  // With no hook set nothing was shown, so the button stays usable.
  if (!SessionManager.ShowRatePopUp) return;
  SessionManager.ShowRatePopUp();
  // One rating prompt per visit: the button stays dead until the level is loaded again.
  if (eng::Button* rate = RateBtn.get()) rate->interactable = false;
  if (eng::Text* caption = RateText.get()) caption->color = eng::Color{1, 1, 1, 0.3f};
}
