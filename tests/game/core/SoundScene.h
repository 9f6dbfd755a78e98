#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/SoundManager.h"
#include "tests/support/InMemoryPrefs.h"

namespace test {

// A level's sound: the game's own sound manager prefab with its three channels, an in-memory
// preferences store, the platform stand-ins and the recording audio backend.
class SoundScene : public ::testing::Test {
 protected:

  // `more` are further objects of the scene, after the sound manager.
  void Load(const std::string& more = "") {
    rt.LoadSceneJson(R"({"objects": [{"name": "SoundManager", "prefab": "prefabs/SoundManager"})" +
                     (more.empty() ? "" : "," + more) + "]}");
    rec = eng::AudioService::Of(rt.world())->recording();
    ASSERT_NE(rec, nullptr);
    sound = &rt.Get<SoundManager>("SoundManager");
  }

  eng::AudioSource& Channel(const char* name) {
    return rt.Get<eng::AudioSource>(std::string("SoundManager/") + name);
  }
  eng::AudioSource& Music() { return Channel("Music"); }
  eng::AudioSource& Voice() { return Channel("Voice"); }
  eng::AudioSource& Effects() { return Channel("Effects"); }

  // The clip the backend is playing on a source, or "" when it plays nothing.
  std::string Playing(const eng::AudioSource& s) const {
    auto* v = rec->VoiceOf(s.id());
    return v && v->clip ? v->clip->name : "";
  }
  std::vector<eng::AudioCall> Plays(const eng::AudioSource& s) const {
    return rec->CallsOf(eng::AudioCallKind::Play, s.id());
  }
  size_t Stops(const eng::AudioSource& s) const {
    return rec->CallsOf(eng::AudioCallKind::Stop, s.id()).size();
  }
  void Run(float seconds) { rt.StepSeconds(seconds); }

  test::InMemoryPrefs store;
  eng::StandInServices platform;
  eng::Runtime rt;
  eng::RecordingAudioBackend* rec = nullptr;
  SoundManager* sound = nullptr;
};

}  // namespace test
