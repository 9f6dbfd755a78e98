/*
 * Turns reports on single levels into chapter figures and into sentences about broken design
 * rules. ByChapter groups the reports in level order, and both public functions build on it:
 * Chapters averages the scores and marks complete chapters, while RuleBreaks judges single levels,
 * then complete chapters through JudgeChapter, then each chapter against the one before. The
 * groups hold pointers into the caller's reports, which must stay in place meanwhile.
 */
#include "tools/levelcheck/LevelSetRules.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace levelcheck {

namespace {

// The range must lie inside v; a count of zero gives 0 rather than a division by zero.
double Mean(const std::vector<double>& v, size_t from, size_t count) {
  double sum = std::accumulate(v.begin() + long(from), v.begin() + long(from + count), 0.0);
  return count ? sum / double(count) : 0.0;
}

// Each chapter's reports, in level order (one per level).
std::map<int, std::vector<const LevelReport*>> ByChapter(const std::vector<LevelReport>& reports) {
  // The inner map sorts by level and keeps one report for each: a later duplicate replaces the
  // earlier one.
  std::map<int, std::map<int, const LevelReport*>> byLevel;
  for (const LevelReport& r : reports)
    if (r.level >= 1) byLevel[ChapterOf(r.level)][r.level] = &r;
  std::map<int, std::vector<const LevelReport*>> out;
  for (auto& [chapter, levels] : byLevel)
    for (auto& [level, r] : levels) out[chapter].push_back(r);
  return out;
}

// Expects a complete chapter, so that first + i is the number of the level at index i. The
// unsigned index sums also need hardestAmongLast and comparedAtEachEnd to be no larger than n.
void JudgeChapter(int chapter, const std::vector<const LevelReport*>& levels, const LevelSetRules& rules,
                  std::vector<std::string>& out) {
  std::string name = "chapter " + std::to_string(chapter) + ": ";
  std::vector<double> scores;
  int withDecoys = 0;
  for (const LevelReport* r : levels) {
    scores.push_back(r->difficulty());
    if (r->decoys() > 0) ++withDecoys;
  }
  int first = levels.front()->level;
  size_t n = scores.size();

  if (chapter >= rules.decoysFromChapter && withDecoys < rules.decoyLevels)
    out.push_back(name + std::to_string(withDecoys) + " of its levels have a decoy; at least " +
                  std::to_string(rules.decoyLevels) + " should");

  // Sorts a copy, since the later rules need level order. With 15 levels the median is sorted[7].
  std::vector<double> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[n / 2];
  if (scores.front() > median)
    out.push_back(name + "it opens at " + OneDecimal(scores.front()) + ", above its median " + OneDecimal(median) +
                  "; the first level should be one of the gentler ones");

  double hardest = sorted.back();
  bool hardestAtEnd = false;
  // Exact equality works because hardest is copied from these scores. With 15 levels and a limit
  // of 3 this looks at indices 12 to 14; a tie with an earlier level still passes.
  for (size_t i = n - size_t(rules.hardestAmongLast); i < n; ++i) hardestAtEnd = hardestAtEnd || scores[i] == hardest;
  if (!hardestAtEnd) {
    size_t at = size_t(std::find(scores.begin(), scores.end(), hardest) - scores.begin());
    out.push_back(name + "its hardest level (" + std::to_string(first + int(at)) + ", " + OneDecimal(hardest) +
                  ") should be one of its last " + std::to_string(rules.hardestAmongLast));
  }

  size_t ends = size_t(rules.comparedAtEachEnd);
  double opening = Mean(scores, 0, ends), closing = Mean(scores, n - ends, ends);
  if (closing <= opening)
    out.push_back(name + "its last " + std::to_string(ends) + " levels average " + OneDecimal(closing) +
                  ", not above its first " + std::to_string(ends) + " (" + OneDecimal(opening) + ")");

  int climb = 0;
  for (size_t i = 1; i < n; ++i) {
    // Scores 1, 2, 3, 4, 5 bring climb to 4 at i = 4, which breaks a limit of 3. Testing for
    // equality reports a longer run once, not at each further rise.
    climb = scores[i] > scores[i - 1] ? climb + 1 : 0;
    if (climb == rules.longestClimb + 1)
      out.push_back(name + "levels " + std::to_string(first + int(i) - climb) + " to " + std::to_string(first + int(i)) +
                    " climb " + std::to_string(climb) + " times in a row with no breather; at most " +
                    std::to_string(rules.longestClimb));
  }
}

}  // namespace

// Level 15 gives 14 / 15 + 1 = 1, level 16 gives 2. Level 0 would also land in chapter 1, so
// ByChapter drops levels below 1 first.
int ChapterOf(int level) { return (level - 1) / kLevelsPerChapter + 1; }

std::vector<ChapterSummary> Chapters(const std::vector<LevelReport>& reports) {
  std::vector<ChapterSummary> out;
  for (auto& [chapter, levels] : ByChapter(reports)) {
    ChapterSummary s;
    s.chapter = chapter;
    double sum = 0;
    bool allWon = true;
    for (const LevelReport* r : levels) {
      sum += r->difficulty();
      allWon = allWon && r->solvable();
    }
    s.mean = sum / double(levels.size());
    // ByChapter leaves no duplicates, so a count of fifteen means that the whole chapter is there.
    s.complete = allWon && int(levels.size()) == kLevelsPerChapter;
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> RuleBreaks(const std::vector<LevelReport>& reports, const LevelSetRules& rules) {
  std::vector<std::string> out;
  for (const LevelReport& r : reports) {
    std::string name = "level " + std::to_string(r.level) + ": ";
    if (!r.solvable()) {
      out.push_back(name + "cannot be won");
      continue;
    }
    if (r.level >= rules.losableFrom && r.losses == 0)
      out.push_back(name + "no order loses; from level " + std::to_string(rules.losableFrom) + " on one should");
    else if (r.level >= rules.twoLossesPerWinFrom && r.losses < 2 * r.wins)
      out.push_back(name + std::to_string(r.wins) + " winning and " + std::to_string(r.losses) +
                    " losing sequences; from level " + std::to_string(rules.twoLossesPerWinFrom) +
                    " on at least two should lose for each that wins");
  }

  // A chapter's scores mean nothing while one of its levels has none.
  if (!std::all_of(reports.begin(), reports.end(), [](const LevelReport& r) { return r.solvable(); })) return out;
  // Reached only when every report is solvable: one unwinnable level holds back the judgement of
  // all chapters.
  std::vector<ChapterSummary> summary = Chapters(reports);
  auto byChapter = ByChapter(reports);
  for (const ChapterSummary& c : summary)
    if (c.complete) JudgeChapter(c.chapter, byChapter[c.chapter], rules, out);

  // The summary ascends by chapter but may have gaps: chapters 1 and 3 can be neighbours here and
  // are not compared.
  for (size_t i = 1; i < summary.size(); ++i) {
    const ChapterSummary &before = summary[i - 1], &now = summary[i];
    if (before.complete && now.complete && now.chapter == before.chapter + 1 && now.mean <= before.mean)
      out.push_back("chapter " + std::to_string(now.chapter) + ": its mean score " + OneDecimal(now.mean) +
                    " is not above chapter " + std::to_string(before.chapter) + "'s " + OneDecimal(before.mean));
  }
  return out;
}

}  // namespace levelcheck
