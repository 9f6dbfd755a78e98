/*
 * Checks the component that writes a stored count into the text on its own object. Each case
 * stores a session count of 7 and a level-selection count of 3, builds a scene of one label with
 * the case's settings, and reads the text before and after the half-second wait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/session/AdManager.h"

namespace {

struct LabelCase {
  const char* name;
  bool session;
  int pageType;
  std::string shows;
};

class CountLabel : public ::testing::TestWithParam<LabelCase> {
 protected:
  void SetUp() override { eng::SetCurrentPrefs(store.get()); }
  void TearDown() override {
    rt.reset();
    eng::SetCurrentPrefs(nullptr);
  }
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  std::unique_ptr<eng::Runtime> rt;
};

TEST_P(CountLabel, WritesItsCountHalfASecondAfterItStarts) {
  const LabelCase& c = GetParam();
  store->SetInt(AdManager::kSessionCount, 7);
  store->SetInt(AdManager::kLevelsPageNavigationCount, 3);
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(R"({"objects": [{"name": "Label", "components": [{"type": "Text", "text": "before"},
      {"type": "Session_N_PageNav_CountDisplay", "isSessionNavteCount": )" +
                    std::string(c.session ? "true" : "false") + R"(, "pageType": )" + std::to_string(c.pageType) +
                    "}]}]}");
  rt->Step();
  auto& label = rt->Get<eng::Text>("Label");
  // After 0.4 s the wait is still running and the old text stands; 0.2 s more takes it past the
  // half second.
  rt->StepSeconds(0.4f);
  EXPECT_EQ(label.text, "before");
  rt->StepSeconds(0.2f);
  EXPECT_EQ(label.text, c.shows);
}

// The session switch wins over the page type. Menu and Upgrade have nothing stored and show 0,
// while page type 4 has no count, so its text is left untouched.
INSTANTIATE_TEST_SUITE_P(Labels, CountLabel,
                         ::testing::Values(LabelCase{"Session", true, 0, "SessionCount=7"},
                                           LabelCase{"Menu", false, 0, "PageNavigationCount=0"},
                                           LabelCase{"LevelSelection", false, 1, "PageNavigationCount=3"},
                                           LabelCase{"Upgrade", false, 2, "PageNavigationCount=0"},
                                           LabelCase{"OtherPage", false, 4, "before"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
