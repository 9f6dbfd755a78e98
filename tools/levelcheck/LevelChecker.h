#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/levelcheck/LevelPlayer.h"

// The level checker: tries the orders in which a player can move a level's pieces, each played
// from a fresh load of the level scene through real pointer input, and tells which of them win,
// which lose and how.
namespace levelcheck {

// Where the levels come from: a scene of the game's content by name, or a scene written inline
// (test fixtures) in the format of Runtime::LoadSceneJson.
struct Source {
  std::string scene = "Game";
  std::string json;
};

// The worker processes could not be started, or were lost: nothing was checked.
class WorkerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CheckSettings {
  Settle settle;
  int jobs = 0;        // worker processes playing side by side; 0: all in this process
  int maxToggles = 2;  // times one spring-back or dragged pin is moved in one sequence
  int maxMoves = 12;   // a sequence that has not ended after this many moves stands still
};

// One sequence of moves played from the load.
struct Play {
  std::vector<int> plan;
  Outcome outcome = Outcome::Undecided;
  std::string cause;  // of a loss
  std::string error;  // the level could not be loaded or a move could not be made
  float seconds = 0;  // game time from the load to the end
  uint64_t fingerprint = 0;
  std::vector<int> usable;
  std::vector<std::string> moves;
  std::vector<std::string> pieces;  // the level's pieces, as plan indices name them
};

void LoadScene(eng::Runtime& rt, const Source& source);

// Plays `plan` from a fresh load of the level; `scene` (from LevelScenes), when not null, is the
// level scene to load instead of the whole one.
Play Simulate(const Source& source, int level, const std::vector<int>& plan, const Settle& settle,
              const nlohmann::json* scene = nullptr);

// The level scene of `source` made for playing one level in it: the levels not played stay
// switched off and never run, so each is left as an empty switched-off object of its name and a
// load builds only the level played. A level that something else in the scene refers into, or
// whose object cannot be told for sure, is kept whole.
class LevelScenes {
 public:
  explicit LevelScenes(Source source);
  ~LevelScenes();
  // Null when there is nothing to leave out (or the scene does not read: its own load tells).
  const nlohmann::json* For(int level);

 private:
  void Read();
  Source source_;
  bool read_ = false;
  std::unique_ptr<nlohmann::json> whole_;
  std::vector<std::pair<std::string, std::string>> levels_;  // where each level stands, its name
  std::map<int, std::unique_ptr<nlohmann::json>> made_;
};

struct LevelReport {
  int level = 0;
  std::string error;  // set when the level could not be checked
  std::vector<std::string> pieces;
  long long wins = 0, losses = 0, still = 0;
  std::map<std::string, long long> lossCauses;
  std::vector<int> shortestWin;  // piece indices, for autoplay
  std::vector<std::string> shortestWinMoves;
  float shortestWinSeconds = 0;
  int simulations = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;

  bool solvable() const { return error.empty() && wins > 0; }

  // The figures a designer reads a level by.
  int pieceCount() const { return int(pieces.size()); }
  long long orders() const { return wins + losses + still; }  // every order played to its end
  double winShare() const { return orders() > 0 ? double(wins) / double(orders()) : 0.0; }
  int shortestWinLength() const { return int(shortestWinMoves.size()); }
  int lossCauseCount() const { return int(lossCauses.size()); }
  // Pieces the shortest win never touches: the decoys a player has to see through.
  int decoys() const;
  // moves of the shortest win + 0.5 per decoy + 4 x the share of orders that do not win + 0.5 per
  // distinct way to lose, to one decimal; 0 for a level that cannot be won.
  double difficulty() const;
};

// A score as the checker prints it: "7.5".
std::string OneDecimal(double v);

// "level 3: solvable, ..." or "level 3: UNSOLVABLE, ...".
std::string Describe(const LevelReport& report);
nlohmann::json ToJson(const std::vector<LevelReport>& reports);

class LevelChecker {
 public:
  explicit LevelChecker(Source source = {}, CheckSettings settings = {});
  ~LevelChecker();

  // The number of levels of the scene; 0, with `error` set, when it does not load.
  int CountLevels(std::string& error) const;
  // Searches every level asked, side by side when there are workers. Throws WorkerError when
  // the workers cannot be started (too many processes or open files, say).
  std::vector<LevelReport> Check(const std::vector<int>& levels);

 private:
  class Pool;
  Source source_;
  CheckSettings settings_;
};

// The option lines of `check-levels`, for its own usage and the game's.
const char* CheckLevelsOptions();

// `check-levels [LEVEL...] [--json FILE] [--jobs N] [--sheet FILE]`: one line per level on
// `out`; 0 when every level has a winning sequence, 1 when one has none, 2 on bad arguments or
// when the levels could not be checked. More jobs than processors are cut to one per processor.
int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Source& source = {});

}  // namespace levelcheck
