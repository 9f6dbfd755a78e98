// The first time the player meets a kind of piece, a hint says how it works; what the player
// has met is kept in the saved preferences, so each hint shows once and a level shows at most one.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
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

}  // namespace
