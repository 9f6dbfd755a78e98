/*
 * Builds a canvas with the HUD and the pages around it, and gives tests the means to drive it and
 * read the outcome. Load stores the level, writes the scene as JSON, starts a new runtime and runs
 * one frame. Tap and EndVideo then feed in presses and video results, and Loading, Sent and
 * EffectPlays report what the game did with them. The `ads` pointer belongs to the current runtime
 * and is renewed by each Load.
 */
#include "tests/game/level/PagesScene.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTypes.h"
#include "engine/ui/UiPointer.h"
#include "game/core/LoadingPage.h"
#include "game/core/StoreManager.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelfailhandler.h"

using test::StandInAdManager;
// Registration lets the scene name this type; RotationVideoAdsList, set there, comes from the
// AdManager base.
PE_COMPONENT(StandInAdManager, AdManager) {}

namespace test {

void StandInAdManager::RunActions(int CurrentPage, int LvlNo, int score) {
  // Noted first and then passed on, so the manager still acts as usual while Sent can look the
  // event up.
  events.emplace_back(CurrentPage, LvlNo);
  AdManager::RunActions(CurrentPage, LvlNo, score);
}

// The selection is static, so it is set before each test and again after the runtime is gone.
void PagesTest::SetUp() { StoreManager::Characterselected = -1; }

void PagesTest::TearDown() {
  rt.reset();
  StoreManager::Characterselected = -1;
}

void PagesTest::Load(int level, int levels, bool withSessionManager) {
  // Has to come before the scene, which reads the stored level while starting up.
  Store("LEVELSUNLOCK", level);
  std::string refs, objects;
  for (int i = 1; i <= levels; ++i) {
    // The comma operator puts both appends under the one if. Separators go before each entry but
    // the first: two levels give L1, L2 in both lists.
    if (i > 1) refs += ", ", objects += ", ";
    refs += R"({"ref": "Levels/L)" + std::to_string(i) + R"("})";
    objects += R"({"name": "L)" + std::to_string(i) + R"(", "active": false})";
  }
  std::string scene = R"({"objects": [
    {"name": "SoundManager", "prefab": "prefabs/SoundManager"},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [)" + refs + R"(]}],
     "children": [)" + objects + R"(]},)";
  if (withSessionManager)
    scene += R"({"name": "Ads", "components": [{"type": "StandInAdManager", "RotationVideoAdsList": [2]},
      {"type": "AllAdsHandler", "AdmobRewardID": "rewarded"}, {"type": "FacebookAdHandler"},
      {"type": "RewardCallbacksHandler"}],
     "children": [{"prefab": "prefabs/ui/SessionPopups"}]},)";
  scene += R"(
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "HUD", "prefab": "prefabs/ui/Hud"},
      {"name": "LevelComplete", "prefab": "prefabs/ui/LevelComplete"},
      {"name": "LevelFail", "prefab": "prefabs/ui/LevelFail"},
      {"name": "SkipPage", "prefab": "prefabs/ui/SkipPage"},
      {"name": "NewCharacter", "prefab": "prefabs/ui/NewCharacter"},
      {"name": "RosterPage", "prefab": "prefabs/ui/RosterPage"},
      {"name": "ChestRound", "prefab": "prefabs/ui/ChestRound"},
      {"name": "BossFight", "prefab": "prefabs/ui/BossFight"},
      {"name": "Loading", "components": [{"type": "UIRect", "size": [1080, 1920]}, {"type": "LoadingPage"}]}]}]})";
  rt.reset();
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(scene);
  rt->Step(1);
  ads = withSessionManager ? &rt->Get<StandInAdManager>("Ads") : nullptr;
}

IngameUIhandler& PagesTest::Hud() { return rt->Get<IngameUIhandler>("Canvas/HUD"); }
Levelcompletehandler& PagesTest::Complete() { return rt->Get<Levelcompletehandler>("Canvas/LevelComplete"); }
Levelfailhandler& PagesTest::Fail() { return rt->Get<Levelfailhandler>("Canvas/LevelFail"); }

void PagesTest::Tap(const std::string& path) {
  constexpr eng::Vec2 kScreen{1080, 1920};
  eng::Vec3 at = rt->Get(path).position();
  // Canvas positions count from the middle of the screen and the pointer from its corner, so an
  // object at (0, 0) is pressed at (540, 960).
  eng::Vec2 screen{at.x + kScreen.x / 2, at.y + kScreen.y / 2};
  eng::UiPointer& pointer = eng::UiPointer::Of(rt->world());
  pointer.Press(screen, kScreen);
  pointer.Release(screen, kScreen);
  // Press and release fall in one frame; this step lets the click take effect before the test
  // looks.
  rt->Step(1);
}

void PagesTest::WinAndOpenPage() {
  Hud().ShowLevelCompletePage();
  // Long enough for three stars or the flying key, after which the page opens at about 1.55 s.
  Run(1.6f);
  ASSERT_TRUE(Shown("Canvas/LevelComplete"));
  Run(3);  // the panel has settled and the stars are in
}

std::string PagesTest::Loading() {
  LoadingPage* page = LoadingPage::Instance();
  // An empty result means that no load has been started; a hidden loading page counts the same.
  if (!page || !page->object().activeSelf() || !page->_async) return "";
  return page->_async->scene();
}

bool PagesTest::Sent(int page, int level) const {
  if (!ads) return false;
  for (const auto& e : ads->events)
    if (e == std::pair<int, int>{page, level}) return true;
  return false;
}

void PagesTest::EndVideo(bool watched) {
  network2->EndVideo(watched);
  // Hands the result to the game without running a frame, so tests can tell what happens at once
  // from what waits for the next update.
  eng::PollServices();
}

void PagesTest::NoVideoReady() {
  network2->SetLoaded(false);
  // Taking the loaded video away is not enough: later requests must stay waiting too, or a new
  // video could become ready.
  network2->loads = eng::ScriptedAdNetwork::Answer::Wait;
}

int PagesTest::EffectPlays(const std::string& clip) {
  auto* rec = eng::AudioService::Of(rt->world())->recording();
  // Counts only the shared effects source; the same clip on another source is left out.
  int id = rt->Get<eng::AudioSource>("SoundManager/Effects").id();
  int n = 0;
  for (const auto& call : rec->CallsOf(eng::AudioCallKind::Play, id))
    if (call.clip == clip) ++n;
  return n;
}

}  // namespace test
