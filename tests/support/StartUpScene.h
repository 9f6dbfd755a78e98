#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/StoreManager.h"
#include "game/engagement/WelcomePageHandler.h"
#include "game/session/AdManager.h"

namespace test {

// The shipped start-up scene over progress kept in memory; every scene it loads is counted.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPrefs(store.get());
    StoreManager::Characterselected = 1;
  }
  void TearDown() override {
    rt.reset();
    eng::SetCurrentPrefs(nullptr);
  }

  // A launch after another closes the first game before the next one starts, as a player's would.
  void Launch() {
    rt.reset();
    rt = std::make_unique<eng::Runtime>();
    rt->scenes().OnSceneLoaded([this](const std::string& scene) { loaded.push_back(scene); });
    rt->LoadScene("Startup");
    rt->Step();
  }
  void Returning() { store->SetString(AdManager::kIsGotWelcomeGift, "true"); }

  AdManager& Ads() { return *AdManager::instance; }
  bool OverlayShown() { return Ads().Loading && Ads().Loading->activeInHierarchy(); }
  bool WelcomeShown() {
    return WelcomePageHandler::instance && WelcomePageHandler::instance->object().activeInHierarchy();
  }
  int GameLoads() const { return int(std::count(loaded.begin(), loaded.end(), "Game")); }
  int AdManagersInWorld() {
    int n = 0;
    for (auto& root : rt->world().roots()) n += int(root->GetComponentsInChildren<AdManager>(true).size());
    return n;
  }

  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform;
  std::unique_ptr<eng::Runtime> rt;
  std::vector<std::string> loaded;
};

}  // namespace test
