#pragma once

#include <string>
#include <vector>

#include "tools/levelcheck/LevelChecker.h"

// The rules the game's levels are designed to, as the checker's figures can tell them: every
// level can be won; from level 4 on it can also be lost; from level 16 on at least two orders
// lose for each one that wins, and most levels of a chapter hold a decoy. Each chapter of
// fifteen opens gently, climbs with a breather after each climb, ends with its hardest levels
// and is harder on the whole than the one before.
namespace levelcheck {

constexpr int kLevelsPerChapter = 15;

struct LevelSetRules {
  int losableFrom = 4;          // from this level on, some order loses
  int twoLossesPerWinFrom = 16;  // from this level on, losing orders >= 2 x winning orders
  int decoysFromChapter = 2;    // from this chapter on, at least decoyLevels of its levels
  int decoyLevels = 10;         //   have a piece the shortest win never touches
  int hardestAmongLast = 3;     // the chapter's highest score is one of its last levels
  int comparedAtEachEnd = 5;    // the mean of its last levels is above that of its first
  int longestClimb = 3;         // never more rises in a row than this
};

// Chapter n holds levels (n-1)*15+1 .. n*15.
int ChapterOf(int level);

struct ChapterSummary {
  int chapter = 0;
  double mean = 0;
  bool complete = false;  // all fifteen levels were checked and can be won
};

// What the reports break, one sentence each ("level 17: ..." or "chapter 2: ..."); empty when
// every rule holds. Chapters are judged only when all fifteen of their levels are among the
// reports; the rise from one chapter to the next only when both are.
std::vector<std::string> RuleBreaks(const std::vector<LevelReport>& reports, const LevelSetRules& rules = {});

// The chapters the reports cover, with the mean of their scores.
std::vector<ChapterSummary> Chapters(const std::vector<LevelReport>& reports);

}  // namespace levelcheck
