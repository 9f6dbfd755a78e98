/*
 * Plays clips through the sound manager's music, voice and effects channels and reads back the
 * play and stop calls that reached the recording backend. A request is followed by a step before
 * the backend is looked at, while a source's own isPlaying can be asked at once. The switches live
 * in the preferences and silence a channel only when they hold exactly "On"; they are read at each
 * request, so changing one does not touch a sound that is already playing. The last test needs no
 * scene and follows the vibration calls to the platform.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "tests/game/core/SoundScene.h"

using eng::RecordingVibration;

namespace {

class Sounds : public test::SoundScene {
 protected:
  void SetUp() override {
    SoundScene::SetUp();
    Load();
  }
  // The hero's death, as the hero decides it: vibrate unless the switch turned it off.
  void Die() {
    // GetVibration is true when "On" is stored, which means no vibration, hence the negation.
    if (!Settingspagehandler::GetVibration()) Vibration::Vibrate(1000);
  }
};

TEST_F(Sounds, FreshInstallLoopsTheMusicAndPlaysVoiceAndEffects) {
  sound->PlayBgSound(sound->InGame, true);
  sound->PlayCharacterSound(sound->Scream, 0.75f);
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  ASSERT_EQ(Plays(Music()).size(), 1u);
  EXPECT_EQ(Plays(Music())[0].clip, "InGame");
  EXPECT_TRUE(Plays(Music())[0].loop);
  EXPECT_EQ(Playing(Voice()), "Scream");
  EXPECT_FLOAT_EQ(Plays(Voice())[0].volume, 0.75f);
  EXPECT_EQ(Playing(Effects()), "PinSound");
  EXPECT_FALSE(Plays(Effects())[0].loop);

  Run(sound->InGame->length + 1);  // past the end of the tune: it goes round again
  EXPECT_EQ(Playing(Music()), "InGame");
  // One second past the end puts a looping tune about 1 s into its second round. The single play
  // call shows that the loop flag did this and not a second request.
  EXPECT_LT(Music().time(), 1.5f);
  EXPECT_EQ(Plays(Music()).size(), 1u);
  EXPECT_EQ(Playing(Effects()), "");  // the pin sound played once and ended
}

TEST_F(Sounds, FreshInstallDeathVibratesForOneSecond) {
  Die();
  ASSERT_EQ(platform.vibration.Calls().size(), 1u);
  EXPECT_EQ(platform.vibration.Calls()[0].kind, RecordingVibration::Kind::Once);
  EXPECT_EQ(platform.vibration.Calls()[0].milliseconds, 1000);

  store->SetString("Vibratestatus", "On");
  Die();
  // The count is still the one from the first death, so the second added no call.
  EXPECT_EQ(platform.vibration.Calls().size(), 1u);
}

TEST_F(Sounds, OnlyAStoredOnSilencesAChannel) {
  struct Case {
    const char* stored;  // nullptr: never stored
    bool silent;
  };
  // The comparison is exact: a lower-case "on" and an empty string both leave the channel audible,
  // just like a key that was never stored.
  for (Case c : {Case{nullptr, false}, Case{"Off", false}, Case{"on", false}, Case{"", false},
                 Case{"On", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    for (const char* key : {"Musicstatus", "Soundstatus", "Vibratestatus"}) {
      // Deleted first, or the nullptr case would still see a value from an earlier round or test
      // step.
      store->DeleteKey(key);
      if (c.stored) store->SetString(key, c.stored);
    }
    // Starts the call log again, so the counts below belong to this case alone.
    rec->Clear();
    sound->PlayBgSound(sound->InGame, true);
    sound->PlayCharacterSound(sound->Happy, 1);
    sound->PlayOtherSound(sound->Coins, false, 1);
    rt.Step();
    EXPECT_EQ(Plays(Music()).size(), c.silent ? 0u : 1u);
    EXPECT_EQ(Plays(Voice()).size(), c.silent ? 0u : 1u);
    EXPECT_EQ(Plays(Effects()).size(), c.silent ? 0u : 1u);
    EXPECT_EQ(Settingspagehandler::GetVibration(), c.silent);
  }
}

TEST_F(Sounds, SoundsOffStarSequenceIsSilentAndStopsTheEffectAtEachStar) {
  sound->PlayBgSound(sound->InGame, true);
  rt.Step();
  store->SetString("Soundstatus", "On");
  // Drops the music's play call from the log; the loop at the end expects every logged play to be
  // Coins.
  rec->Clear();
  for (int star = 0; star < 3; ++star) {
    SCOPED_TRACE(star);
    // Something is sounding on the effects channel when the star comes.
    Effects().clip = sound->Coins;
    // Set on the source directly because the manager would refuse it with the sounds off, and
    // looped so that it cannot end before the star comes.
    Effects().loop = true;
    Effects().Play();
    Run(0.3f);
    ASSERT_EQ(Playing(Effects()), "Coins");
    sound->PlayOtherSound(sound->StarClip(star), false, 1);
    // The source stops inside the call, before any step; the backend is checked after the run that
    // follows.
    EXPECT_FALSE(Effects().isPlaying());
    Run(0.2f);
    EXPECT_EQ(Playing(Effects()), "");
    // The log is not cleared between stars, so the total must read 1, 2 and 3. That is one stop
    // for each star, and starting Coins again adds none.
    EXPECT_EQ(Stops(Effects()), size_t(star + 1));
  }
  for (const auto& call : rec->CallsOf(eng::AudioCallKind::Play))
    EXPECT_EQ(call.clip, "Coins");
  // The switch is read per call: the music that was already playing goes on.
  EXPECT_EQ(Playing(Music()), "InGame");
}

TEST_F(Sounds, MusicOffPlaysNoCompleteMusicAndStopsTheTuneAtTheHudStart) {
  sound->PlayBgSound(sound->InGame, true);
  rt.Step();
  store->SetString("Musicstatus", "On");
  // With the music off this request does more than stay silent: it stops the tune that was started
  // earlier.
  sound->PlayBgSound(sound->InGame, true);  // the HUD starting the level
  EXPECT_FALSE(Music().isPlaying());
  rt.Step();
  EXPECT_EQ(Playing(Music()), "");
  sound->PlayBgSound(sound->Lc, false);  // the level is won
  rt.Step();
  // The one play is InGame from before the switch was stored; the win music added none.
  EXPECT_EQ(Plays(Music()).size(), 1u);
  EXPECT_EQ(Playing(Music()), "");
  // Music off leaves the effects alone.
  sound->PlayOtherSound(sound->StarClip(0), false, 1);
  rt.Step();
  EXPECT_EQ(Playing(Effects()), "StarSound1");
}

TEST_F(Sounds, SecondPinSoundCutsTheFirst) {
  sound->PlayOtherSound(sound->PinSound, false, 1);
  Run(0.2f);
  // A channel holds one sound at a time, so a new request replaces the one playing even when the
  // clip is the same.
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  EXPECT_EQ(Plays(Effects()).size(), 2u);
  EXPECT_LT(Effects().time(), 0.05f);  // started over
  // The first play would now be at 0.5 s and the second is at 0.3 s, so the check holds only while
  // the clip's length lies between the two.
  Run(0.3f);  // the first would have ended by now; the second has not
  EXPECT_EQ(Playing(Effects()), "PinSound");
  sound->PlayOtherSound(sound->Button, false, 1);
  rt.Step();
  EXPECT_EQ(Playing(Effects()), "Button");
}

TEST_F(Sounds, StarSoundsGoWithTheirStarsAndAMissingStarIsSilent) {
  EXPECT_EQ(sound->StarClip(0)->name, "StarSound1");
  EXPECT_EQ(sound->StarClip(2)->name, "StarSound3");
  // Stars count from 0, and an index outside 0 to 2 gives a null clip and not a neighbouring
  // star's sound.
  EXPECT_EQ(sound->StarClip(3), nullptr);
  EXPECT_EQ(sound->StarClip(-1), nullptr);
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  // A null clip still takes over the channel: the pin sound, started one step ago, is cut and not
  // left to finish.
  sound->PlayOtherSound(sound->StarClip(3), false, 1);  // a star without a clip
  rt.Step();
  EXPECT_EQ(Playing(Effects()), "");
}

TEST_F(Sounds, HazardsOwnSourceFollowsTheSoundSwitch) {
  eng::Object* lava = rt.world().CreateObject("Lava");
  auto* own = lava->AddComponent<eng::AudioSource>();
  // Keeps the source from starting by itself, so the play counted below can only come from the
  // manager.
  own->playOnAwake = false;
  const eng::AudioClip* sizzle = eng::FindAudioClip("Sizzle");
  ASSERT_NE(sizzle, nullptr);

  sound->PlayOtherSound(own, sizzle, true, 0.5f);
  rt.Step();
  ASSERT_EQ(Plays(*own).size(), 1u);
  EXPECT_TRUE(Plays(*own)[0].loop);
  EXPECT_FLOAT_EQ(Plays(*own)[0].volume, 0.5f);
  EXPECT_EQ(Plays(Effects()).size(), 0u);  // the manager's own channel is not used

  store->SetString("Soundstatus", "On");
  sound->PlayOtherSound(own, sizzle, true, 0.5f);
  rt.Step();
  // Asking again with the switch stored stops the looping sizzle, so a hazard's own source obeys
  // the same rule as the manager's channel.
  EXPECT_EQ(Playing(*own), "");
  EXPECT_EQ(Plays(*own).size(), 1u);

  // Nothing is expected of the backend here; the call just has to return with a null source.
  sound->PlayOtherSound(nullptr, sizzle, true, 1);  // a hazard without a source of its own
  rt.Step();
}

TEST_F(Sounds, ChannelsLeftUnsetInTheSceneAreSkipped) {
  sound->BgSource = nullptr;
  sound->CharacterSource = nullptr;
  sound->OtherSource = nullptr;
  sound->PlayBgSound(sound->InGame, true);
  sound->PlayCharacterSound(sound->Scare, 1);
  sound->PlayOtherSound(sound->PinSound, false, 1);
  rt.Step();
  EXPECT_TRUE(rec->CallsOf(eng::AudioCallKind::Play).empty());
}

TEST_F(Sounds, ManagerIsReachableUntilItsSceneGoes) {
  EXPECT_EQ(SoundManager::Obj.get(), sound);
  // From here on the fixture's sound pointer must not be used, because the new scene has no
  // manager; Obj can still be asked and reads as empty.
  rt.LoadSceneJson(R"({"objects": []})");
  rt.Step();
  EXPECT_FALSE(SoundManager::Obj);
}

TEST(VibrationForms, EachFormReachesThePlatformVibrator) {
  eng::StandInServices platform;
  eng::ScopedLogCapture log;
  Vibration::Vibrate(int64_t{1000});
  Vibration::Vibrate();
  Vibration::Vibrate({0, 200, 100, 200}, 1);
  // Two steps have the indexes 0 and 1, so a repeat from 2 is replaced by -1, which plays the
  // pattern once, and a message is logged.
  Vibration::Vibrate({300, 300}, 2);  // no step 2: played once instead
  // 2 to the power of 40 does not fit an int and its low 32 bits are all zero, so plain truncation
  // would give 0 ms; the length is capped at INT_MAX.
  Vibration::Vibrate(int64_t{1} << 40);
  Vibration::Cancel();
  EXPECT_TRUE(Vibration::HasVibrator());

  const auto& calls = platform.vibration.Calls();
  // Seven calls were made but six are recorded: asking HasVibrator leaves no entry.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].milliseconds, 1000);
  EXPECT_EQ(calls[1].kind, RecordingVibration::Kind::Once);
  EXPECT_EQ(calls[1].milliseconds, Vibration::kDefaultMilliseconds);
  EXPECT_EQ(calls[2].kind, RecordingVibration::Kind::Pattern);
  EXPECT_EQ(calls[2].pattern, (std::vector<int>{0, 200, 100, 200}));
  EXPECT_EQ(calls[2].repeat, 1);
  EXPECT_EQ(calls[3].repeat, -1);
  EXPECT_TRUE(log.Contains("repeat index 2 is outside the 2-step pattern"));
  EXPECT_EQ(calls[4].milliseconds, INT_MAX);
  EXPECT_EQ(calls[5].kind, RecordingVibration::Kind::Cancel);
}

}  // namespace
