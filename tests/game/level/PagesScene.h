#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ScriptedAdNetwork.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/session/AdManager.h"
#include "tests/support/InMemoryPrefs.h"

class IngameUIhandler;
class Levelcompletehandler;
class Levelfailhandler;
class SkipLevel;

namespace test {

// The session manager, keeping the page events it was sent.
class StandInAdManager : public AdManager {
 public:
  std::vector<std::pair<int, int>> events;  // page type, level number

  void RunActions(int CurrentPage, int LvlNo, int score) override;
};

// The level scene's pages on their canvas, with the game's own prefabs: HUD, complete, fail
// and skip pages, the new-character reveal, the roster page, the chest round and the boss card, a loading page, the sound manager, `levels` empty levels and the session
// manager with its video adapters, reward operation and session popups, over scripted networks: network 2 fills every load, so a
// reward video is ready at every level start until a test says otherwise.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh scene playing the stored `level`.
  void Load(int level, int levels = 10, bool withSessionManager = true);
  void Store(const std::string& key, int value) { store->SetInt(key, value); }
  int Stored(const std::string& key, int def = -1) { return store->GetInt(key, def); }

  IngameUIhandler& Hud();
  Levelcompletehandler& Complete();
  Levelfailhandler& Fail();
  eng::Object& Get(const std::string& path) { return rt->Get(path); }
  bool Shown(const std::string& path) { return rt->Get(path).activeInHierarchy(); }
  // Presses the button at `path` as a finger would, where it is drawn.
  void Tap(const std::string& path);
  void Run(float seconds) { rt->StepSeconds(seconds); }
  void Frame() { rt->Step(1); }

  // Wins the level and waits for the complete page and its stars.
  void WinAndOpenPage();
  // The scene the loading page is loading, or "" when none.
  std::string Loading();
  bool Sent(int page, int level) const;
  // How often the effects channel started `clip`.
  int EffectPlays(const std::string& clip);
  // The reward video on screen ends, watched to its end or closed early; the network's answer
  // reaches the session manager from the frame loop, before the next frame.
  void EndVideo(bool watched);
  int VideosShown() const { return int(network2->shows.size()); }
  // Network 2 has nothing to show and loads nothing more.
  void NoVideoReady();

  test::InMemoryPrefs store;
  eng::StandInServices platform;
  std::shared_ptr<eng::ScriptedAdNetwork> network2 =
      std::make_shared<eng::ScriptedAdNetwork>(eng::ScriptedAdNetwork::Style::SharedVideo);
  eng::ScopedAdNetworks networks{network2, std::make_shared<eng::ScriptedAdNetwork>(eng::ScriptedAdNetwork::Style::NoLoad),
                                 std::make_shared<eng::ScriptedAdNetwork>(eng::ScriptedAdNetwork::Style::VideoPerLoad)};
  std::unique_ptr<eng::Runtime> rt;
  StandInAdManager* ads = nullptr;
};

}  // namespace test
