// The first time the player meets a kind of piece, a hint says how it works; what the player
// has met is kept in the saved preferences, so each hint shows once and a level shows at most one.

#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "game/level/Camfollow.h"
#include "game/level/Levelshandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/pieces/PieceHints.h"
#include "tests/support/GameSession.h"

namespace {

class PieceHintsTest : public test::GameSession {
 protected:
  // Opens `level` and waits past the hint's delay; the hint shown, or "" for none.
  std::string HintOn(int level) {
    rt_.reset();
    Load(level);
    rt().StepSeconds(2.f);
    eng::Object& banner = rt().Get("Canvas/HUD/PieceHint");
    if (!banner.activeInHierarchy()) return "";
    return rt().Get<eng::Text>("Canvas/HUD/PieceHint/Text").text;
  }
};

TEST_F(PieceHintsTest, EachNewKindIsExplainedOnceAndOneALevel) {
  using K = PieceHints::Kind;
  EXPECT_EQ(HintOn(1), "") << "level 1 has its own tutorial and only plain pins";
  // Level 8 holds a spring-back pin and a padlocked pin: the spring first, the lock next time.
  EXPECT_EQ(HintOn(8), PieceHints::TextOf(K::SpringPin));
  EXPECT_EQ(eng::prefs().GetInt(PieceHints::KeyOf(K::SpringPin)), 1);
  EXPECT_EQ(eng::prefs().GetInt(PieceHints::KeyOf(K::LockedPin)), 0);
  EXPECT_EQ(HintOn(8), PieceHints::TextOf(K::LockedPin));
  EXPECT_EQ(HintOn(8), "");
  EXPECT_EQ(HintOn(13), "") << "level 13 has nothing new any more";
  EXPECT_EQ(HintOn(10), PieceHints::TextOf(K::TurningPiece));
  // The hint goes away on its own.
  rt().StepSeconds(6.f);
  EXPECT_FALSE(rt().Get("Canvas/HUD/PieceHint").activeInHierarchy());
}

// The hint shows while the camera is still flying in to frame a tall chamber; wherever the
// chamber is on the screen from frame to frame, the banner is never over it, on a 9:16 phone and
// on a taller one.
TEST_F(PieceHintsTest, TheBannerNeverCoversTheChamber) {
  struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  const int savedW = eng::Screen::width, savedH = eng::Screen::height;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2340}}) {
    for (int level : {2, 9, 11}) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(w) + "x" + std::to_string(h));
      eng::Screen::width = w;
      eng::Screen::height = h;
      for (auto kind : {PieceHints::Kind::SpringPin, PieceHints::Kind::TapPin, PieceHints::Kind::TurningPiece,
                        PieceHints::Kind::PressureButton, PieceHints::Kind::LockedPin})
        eng::prefs().DeleteKey(PieceHints::KeyOf(kind));  // a fresh player: the hint shows
      rt_.reset();
      Load(level);
      eng::Object& banner = rt().Get("Canvas/HUD/PieceHint");
      int framesShown = 0;
      for (int frame = 0; frame < 7 * 60; ++frame) {
        rt().Step(1, 1.f / 60);
        if (!banner.activeInHierarchy()) continue;
        ++framesShown;
        eng::Camera* cam = Camfollow::Obj->Thiscamera.get();
        ASSERT_NE(cam, nullptr);
        eng::Object* walls = Levelshandler::Obj->Alllevels[size_t(level - 1)]->Find("Walls");
        ASSERT_NE(walls, nullptr);
        Box chamber{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto* r : walls->GetComponentsInChildren<eng::SpriteRenderer>()) {
          eng::Bounds b = r->WorldBounds();
          eng::Vec3 lo = cam->WorldToScreenPoint({b.min.x, b.min.y, 0});
          eng::Vec3 hi = cam->WorldToScreenPoint({b.max.x, b.max.y, 0});
          chamber = {std::min(chamber.x0, lo.x), std::min(chamber.y0, lo.y), std::max(chamber.x1, hi.x),
                     std::max(chamber.y1, hi.y)};
        }
        eng::ScreenRect r = banner.GetComponent<eng::UIRect>()->CanvasRect();
        eng::Vec2 lo = eng::CanvasToScreen({r.x, r.y}), hi = eng::CanvasToScreen({r.x + r.w, r.y + r.h});
        Box shown{lo.x, lo.y, hi.x, hi.y};
        ASSERT_FALSE(shown.Overlaps(chamber))
            << "frame " << frame << ": banner " << shown.x0 << "," << shown.y0 << " to " << shown.x1 << ","
            << shown.y1 << ", chamber " << chamber.x0 << "," << chamber.y0 << " to " << chamber.x1 << ","
            << chamber.y1;
      }
      EXPECT_GT(framesShown, 0);
    }
  }
  eng::Screen::width = savedW;
  eng::Screen::height = savedH;
}

}  // namespace
