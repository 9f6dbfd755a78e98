/*
 * Runs the level-set rules over made-up level reports and compares the sentences they return,
 * joined into one text, with the expected ones. Checked builds one report whose score is easy to
 * work out by hand, and Chapter strings fifteen of them into a chapter. The tests then change one
 * thing at a time in a chapter that breaks no rule, so a failure points at a single rule. Since
 * the expected texts quote scores and level numbers, a change to the difficulty formula or to the
 * wording shows up here too.
 */
#include "tools/levelcheck/LevelSetRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using levelcheck::LevelReport;
using levelcheck::RuleBreaks;

// A checked level with one winning and two losing orders to one cause, won in `moves` moves,
// with `decoys` pieces the win leaves alone: it scores moves + 0.5 decoys + 3.2.
LevelReport Checked(int level, int moves, int decoys = 1, long long wins = 1, long long losses = 2) {
  // The first `moves` pieces make up the win and the last `decoys` pieces stay out of it. With 1
  // win in 3 orders and one cause, the score adds 4 x 2/3 + 0.5 = 3.17 to the moves and decoys,
  // which the rounding to one decimal shows as 3.2.
  LevelReport r;
  r.level = level;
  r.wins = wins;
  r.losses = losses;
  for (int i = 0; i < moves + decoys; ++i) r.pieces.push_back("Pin" + std::to_string(i));
  for (int i = 0; i < moves; ++i) {
    r.shortestWin.push_back(i);
    r.shortestWinMoves.push_back("swipe Pin" + std::to_string(i) + " up");
  }
  // A level without losses must have no cause at all, or a cause would still add to its score.
  if (losses > 0) r.lossCauses["lava"] = losses;
  return r;
}

// A chapter whose shortest wins take these many moves, in level order.
std::vector<LevelReport> Chapter(int chapter, const std::vector<int>& moves, int decoyLevels = 15) {
  std::vector<LevelReport> out;
  // Chapter 2 starts at (2 - 1) * 15 + 1 = level 16. The first `decoyLevels` levels get one decoy
  // and the rest none.
  for (size_t i = 0; i < moves.size(); ++i)
    out.push_back(Checked((chapter - 1) * 15 + int(i) + 1, moves[i], int(i) < decoyLevels ? 1 : 0));
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += l + "\n";
  return all;
}

// Groups of three climb two steps and then fall back by one, so no climb is longer than two. The
// median and the mean are both 4 moves, and the single hardest level is the last.
const std::vector<int> kRising = {1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7};

TEST(LevelSetRules, EachLevelIsWonLostFromLevelFourAndLostTwiceForEachWinFromLevelSixteen) {
  struct Case {
    LevelReport report;
    std::string broken;  // empty: no rule broken
  };
  // Here `wins` is 0, although the helper still fills in a one-move shortest win.
  LevelReport unsolvable = Checked(2, 1, 0, 0, 2);
  for (const Case& c : std::vector<Case>{
           {Checked(3, 1, 0, 1, 0), ""},
           {Checked(4, 2, 0, 1, 0), "level 4: no order loses; from level 4 on one should"},
           {Checked(15, 2, 0, 1, 1), ""},
           {Checked(16, 2, 0, 1, 1), "level 16: 1 winning and 1 losing sequences; from level 16 on at least two"},
           {Checked(16, 2, 0, 2, 4), ""},
           {Checked(40, 2, 0, 3, 5), "level 40: 3 winning and 5 losing"},
           {unsolvable, "level 2: cannot be won"},
       }) {
    // A list of one report holds no whole chapter, so just the rules for single levels can speak.
    std::string said = Joined(RuleBreaks({c.report}));
    if (c.broken.empty())
      EXPECT_EQ(said, "") << "level " << c.report.level;
    else
      EXPECT_NE(said.find(c.broken), std::string::npos) << said;
  }
}

TEST(LevelSetRules, AChapterOpensGentlyClimbsWithBreathersAndEndsWithItsHardest) {
  EXPECT_EQ(Joined(RuleBreaks(Chapter(2, kRising))), "");

  struct Case {
    std::vector<int> moves;
    std::string broken;
  };
  // With one decoy a level scores its moves + 3.7: 7 moves give the 10.7 of the first case, and 8
  // moves in seventh place give level 22 its 11.7. In the third case the first five levels average
  // 5.8 moves and the last five 4.2. A case may break other rules as well, so the test searches
  // for its sentence instead of comparing the whole text.
  for (const Case& c : std::vector<Case>{
           {{7, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7}, "chapter 2: it opens at 10.7, above its median"},
           {{1, 2, 3, 2, 3, 4, 8, 4, 5, 4, 5, 6, 5, 6, 7}, "chapter 2: its hardest level (22, 11.7) should be one of its last 3"},
           {{5, 6, 5, 6, 7, 4, 5, 4, 3, 4, 3, 4, 3, 4, 7}, "chapter 2: its last 5 levels average"},
           {{1, 2, 3, 4, 5, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7}, "chapter 2: levels 16 to 20 climb 4 times in a row"},
       }) {
    std::string said = Joined(RuleBreaks(Chapter(2, c.moves)));
    EXPECT_NE(said.find(c.broken), std::string::npos) << c.broken << "\n" << said;
  }
}

TEST(LevelSetRules, FromTheSecondChapterMostLevelsHoldADecoy) {
  EXPECT_EQ(Joined(RuleBreaks(Chapter(1, kRising, 0))), "") << "the first chapter teaches: no decoys needed";
  EXPECT_EQ(Joined(RuleBreaks(Chapter(2, kRising, 10))), "");
  // Nine is one short of the limit, and the exact comparison also proves that losing the decoys
  // breaks no other rule.
  EXPECT_EQ(Joined(RuleBreaks(Chapter(3, kRising, 9))),
            "chapter 3: 9 of its levels have a decoy; at least 10 should\n");
}

TEST(LevelSetRules, EachChapterIsHarderThanTheOneBeforeAndOnlyWholeChaptersAreJudged) {
  std::vector<LevelReport> two = Chapter(1, kRising);
  for (const LevelReport& r : Chapter(2, kRising)) two.push_back(r);
  // Equal means count as a break: both chapters average 4 + 3.7 = 7.7, and the later one has to be
  // above that.
  EXPECT_NE(Joined(RuleBreaks(two)).find("chapter 2: its mean score 7.7 is not above chapter 1's 7.7"),
            std::string::npos)
      << Joined(RuleBreaks(two));

  std::vector<int> harder = kRising;
  // One more move in each level lifts the mean to 8.7 and leaves the shape of the chapter as it
  // was.
  for (int& m : harder) ++m;
  two = Chapter(1, kRising);
  for (const LevelReport& r : Chapter(2, harder)) two.push_back(r);
  EXPECT_EQ(Joined(RuleBreaks(two)), "");

  // Ten levels of a chapter being built are judged one by one only.
  std::vector<int> partial(kRising.begin(), kRising.begin() + 10);
  // Nine moves at the start would be far above the median if these ten levels were judged as a
  // chapter.
  partial[0] = 9;
  EXPECT_EQ(Joined(RuleBreaks(Chapter(3, partial))), "");
}

}  // namespace
