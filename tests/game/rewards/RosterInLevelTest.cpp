#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiPointer.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"
#include "tests/support/GameSession.h"

namespace {

class RosterInLevel : public test::GameSession {
 protected:
  // Presses the button at `path` as a finger would, where it is drawn.
  void Tap(const std::string& path) {
    constexpr eng::Vec2 kScreen{1080, 1920};
    eng::Vec3 at = rt().Get(path).position();
    eng::Vec2 screen{at.x + kScreen.x / 2, at.y + kScreen.y / 2};
    eng::UiPointer& pointer = eng::UiPointer::Of(rt().world());
    pointer.Press(screen, kScreen);
    pointer.Release(screen, kScreen);
    rt().Step(1);
  }
  bool Shown(const std::string& path) { return rt().Get(path).activeInHierarchy(); }
};

const std::string kRoster = "Canvas/RosterPage";

// The whole way through the shipped level scene: open the roster from the HUD mid-walk, buy
// the second hero, play it, and walk on from where the first one stood.
TEST_F(RosterInLevel, BuyAndPlayTheSecondHeroWhereTheFirstStood) {
  StoreManager::Characterselected = -1;
  store_->SetInt(StoreManager::KEY_COINS, 1500);
  Load(1);
  EXPECT_EQ(StoreManager::Characterselected, 1);  // picked when the scene was built
  ASSERT_TRUE(rt().StepUntil([this] { return hero() && hero()->Movetonextpoint; }, 3));
  rt().StepSeconds(0.2f);

  Tap("Canvas/HUD/RosterBtn");
  ASSERT_TRUE(Shown(kRoster));
  EXPECT_FALSE(hero()->Movetonextpoint);
  rt().StepSeconds(0.5f);
  const eng::Vec3 stood = hero()->object().position();
  eng::Object& camera = rt().Get("Main Camera");

  Tap(kRoster + "/PopUp/Card2");
  EXPECT_EQ(StoreManager::GET_COINS(), 500);
  EXPECT_TRUE(StoreManager::GetcharacterStatus(2));
  EXPECT_EQ(hero()->object().name.rfind("Hero1", 0), 0u);  // an unlock alone keeps the hero

  Tap(kRoster + "/PopUp/Card2");
  rt().Step(1);
  ASSERT_TRUE(hero());
  EXPECT_EQ(hero()->object().name.rfind("Hero2", 0), 0u) << hero()->object().name;
  EXPECT_LT(eng::Distance(hero()->object().position(), stood), 1e-4f);
  EXPECT_EQ(StoreManager::GET_COINS(), 500);

  Tap(kRoster + "/PopUp/CloseBtn");
  EXPECT_FALSE(Shown(kRoster));
  rt().StepSeconds(0.3f);
  EXPECT_GT(eng::Distance(hero()->object().position(), stood), 0.05f);  // walking on

  // The new hero keeps the framing the level gave the old one.
  rt().StepSeconds(6);
  ASSERT_FALSE(hero()->Movetonextpoint);
  const float framed = camera.position().x - hero()->object().position().x;
  EXPECT_NEAR(framed, hero()->Cameraoffsetvalue, 0.3f);
  EXPECT_NE(hero()->Cameraoffsetvalue, 0.f);
}

}  // namespace
