// The fifteen hero templates: one rig, each with its own pictures, animated by one controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Collider3D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/level/Playercontroller.h"

namespace {

// Checks the hero prefabs in two ways. One test reads the loaded templates as they are:
// components, animator controller, pictures and the pose active at rest. The others instantiate a
// copy in an empty scene, fire animator triggers, step the runtime and compare the animator's
// state with the poses showing. The names below tie this together, since each is both a child of
// "Body" and, in lower case, the end of a picture name.
const std::vector<std::string> kPoses = {"Idle", "Scare", "Happy", "Finish", "Die"};

class HeroTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = eng::Prefs::OpenInMemory();
    eng::SetCurrentPrefs(store_.get());
    rt_ = std::make_unique<eng::Runtime>();
    rt_->LoadSceneJson(R"({"objects": []})");
  }
  void TearDown() override {
    // The runtime goes first, while the prefs it ran with are still current and alive. The current
    // pointer is then cleared, because store_ dies with the fixture and would leave it dangling.
    rt_.reset();
    eng::SetCurrentPrefs(nullptr);
  }

  // Hands out the loader's own object by reference, so tests that animate a hero instantiate a
  // copy of it first.
  eng::Object& Template(int n) {
    return rt_->scenes().loader().Template("prefabs/heroes/Hero" + std::to_string(n));
  }

  // The poses whose picture shows now.
  std::vector<std::string> Shown(const eng::Object& hero) {
    // The result keeps the order of kPoses. Comparing it with a one-element list therefore fails
    // both when no pose shows and when two show at once.
    std::vector<std::string> out;
    for (auto& p : kPoses)
      if (hero.Find("Body/" + p)->activeSelf()) out.push_back(p);
    return out;
  }

  std::unique_ptr<eng::Prefs> store_;
  eng::StandInServices services_;
  std::unique_ptr<eng::Runtime> rt_;
};

TEST_F(HeroTemplates, EachIsAPlayerWithItsOwnPicturesOnTheSharedRig) {
  for (int n = 1; n <= 15; ++n) {
    // Names the hero in each failure, as a failed ASSERT ends the whole loop and leaves later
    // heroes unchecked.
    SCOPED_TRACE("Hero" + std::to_string(n));
    eng::Object& hero = Template(n);
    EXPECT_EQ(hero.tag, "Player");
    auto* body = hero.GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, eng::BodyType::Kinematic);
    auto* zone = hero.GetComponent<eng::Collider2D>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_NE(hero.Find("TouchArea")->GetComponent<eng::Collider3D>(), nullptr);
    auto* pc = hero.GetComponent<Playercontroller>();
    ASSERT_NE(pc, nullptr);
    ASSERT_TRUE(pc->Playeranim);
    EXPECT_EQ(pc->Playeranim->controller, "Hero");
    for (auto& pose : kPoses) {
      auto* sprite = hero.Find("Body/" + pose)->GetComponent<eng::SpriteRenderer>();
      ASSERT_NE(sprite, nullptr) << pose;
      // For hero 4 and "Scare" the expected picture is "hero/hero4_scare".
      std::string lower = pose;
      for (auto& ch : lower) ch = char(std::tolower(ch));
      EXPECT_EQ(sprite->sprite.picture, "hero/hero" + std::to_string(n) + "_" + lower);
      EXPECT_FLOAT_EQ(sprite->DrawSize().y, 1.5f) << pose;
    }
    EXPECT_EQ(Shown(hero), std::vector<std::string>{"Idle"});
  }
}

struct Reaction {
  const char* trigger;
  float after;            // seconds after the trigger
  const char* state;      // the animator's state then
  const char* shown;      // the one pose shown then
};

void PrintTo(const Reaction& c, std::ostream* os) { *os << c.trigger << " after " << c.after << " s"; }

class HeroReaction : public HeroTemplates, public ::testing::WithParamInterface<Reaction> {};

TEST_P(HeroReaction, ShowsOnePoseForTheTrigger) {
  const Reaction& r = GetParam();
  eng::Object* hero = rt_->world().Instantiate(Template(4));
  rt_->StepSeconds(0.1f);
  auto* anim = hero->GetComponent<eng::Animator>();
  anim->SetTrigger(r.trigger);
  rt_->StepSeconds(r.after);
  EXPECT_EQ(anim->currentState(), r.state);
  EXPECT_EQ(Shown(*hero), std::vector<std::string>{r.shown});
}

// Paired times bracket the return to Idle: Scare still holds at 0.3 s and is over by 1.2 s. Finish
// has no return and still holds at 2 s.
INSTANTIATE_TEST_SUITE_P(
    Hero, HeroReaction,
    ::testing::Values(Reaction{"Scare", 0.3f, "Scare", "Scare"}, Reaction{"Scare", 1.2f, "Idle", "Idle"},
                      Reaction{"Happy", 0.3f, "Happy", "Happy"}, Reaction{"Happy", 1.2f, "Idle", "Idle"},
                      Reaction{"Finish", 2.f, "Finish", "Finish"},
                      Reaction{"Die", 0.1f, "Die", "Scare"},  // still tipping over
                      Reaction{"Die", 1.f, "Die", "Die"}),
    [](const auto& info) {
      // The time keeps names unique where a trigger repeats, and whole milliseconds avoid a dot,
      // which test names may not contain: 0.3 s gives "ScareAfter300ms".
      return std::string(info.param.trigger) + "After" + std::to_string(int(info.param.after * 1000)) + "ms";
    });

TEST_F(HeroTemplates, DeathIsFinalAndLiesFlat) {
  eng::Object* hero = rt_->world().Instantiate(Template(1));
  rt_->StepSeconds(0.1f);
  auto* anim = hero->GetComponent<eng::Animator>();
  anim->SetTrigger("Die");
  rt_->StepSeconds(1.f);
  // The triggers go to the same dead hero one after another, so the pose check below comes after
  // all four.
  for (const char* t : {"Idle", "Scare", "Happy", "Finish"}) {
    anim->SetTrigger(t);
    rt_->StepSeconds(0.5f);
    EXPECT_EQ(anim->currentState(), "Die") << t;
  }
  EXPECT_EQ(Shown(*hero), std::vector<std::string>{"Die"});
  EXPECT_NEAR(hero->Find("Body")->localEulerAngles().z, 0.f, 1e-3f);
}

TEST_F(HeroTemplates, AFinishedHeroCanStillDie) {
  eng::Object* hero = rt_->world().Instantiate(Template(1));
  rt_->StepSeconds(0.1f);
  auto* anim = hero->GetComponent<eng::Animator>();
  anim->SetTrigger("Finish");
  rt_->StepSeconds(0.5f);
  // Finish must ignore Happy yet still give way to Die, so both are tried on one hero in this
  // order.
  anim->SetTrigger("Happy");
  rt_->StepSeconds(0.5f);
  EXPECT_EQ(anim->currentState(), "Finish");
  anim->SetTrigger("Die");
  rt_->StepSeconds(0.1f);
  EXPECT_EQ(anim->currentState(), "Die");
}

}  // namespace
