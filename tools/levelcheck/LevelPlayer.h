#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Runtime;
}

// Plays one level of the level scene as a player would: each move is a swipe, a tap or a turn
// fed through the pointer, one event a frame, and the next move waits until the level has come
// to rest. The checker's simulations and the game's autoplay both play through it.
namespace levelcheck {

class HeroWitness;

enum class PieceKind {
  Slide,       // a sliding pin: one swipe in its direction
  SpringBack,  // a spring-back pin: a swipe in the direction it needs now, out or back in
  Tap,         // a dragged pin: a tap toggles it
  Turn,        // a turning piece: grabbed and turned to its target
};

struct Piece {
  std::string name;  // path under the level's root object
  PieceKind kind;
  eng::Handle<eng::Object> object;
  std::vector<eng::Handle<eng::Object>> touchAreas;  // where a finger takes hold of it
};

enum class Outcome { Won, Lost, Undecided };

struct Settle {
  float quietSeconds = 1.f;  // nothing has moved this long: the level stands still
  float maxSeconds = 5.f;    // a level that never comes to rest (a looping gas cloud) gets this long
};

// Every piece of the running level that a player moves, in the order of the scene tree.
std::vector<Piece> FindPieces(eng::Object& level);
// The running level's root object, or nullptr when the scene has no level handler.
eng::Object* RunningLevel();

class LevelPlayer {
 public:
  // `rt` has just loaded the level scene; `plan` holds indices into pieces(), played in order.
  LevelPlayer(eng::Runtime& rt, std::vector<int> plan, Settle settle = {});
  ~LevelPlayer();
  LevelPlayer(const LevelPlayer&) = delete;
  LevelPlayer& operator=(const LevelPlayer&) = delete;

  // Around each frame of the runtime: the pointer event of the frame goes in before it, the
  // level is watched after it.
  void BeforeFrame();
  void AfterFrame();

  bool finished() const { return finished_; }
  Outcome outcome() const { return outcome_; }
  const std::string& cause() const { return cause_; }  // what killed the hero
  const std::string& error() const { return error_; }  // a planned move that could not be made
  float seconds() const { return endTime_; }            // game time from the load to the end
  const std::vector<Piece>& pieces() const { return pieces_; }
  // What each move of the plan did, in words ("swipe GatePin up").
  const std::vector<std::string>& movesMade() const { return moves_; }

  // Once finished undecided: the pieces a finger can move now, and a digest of the level's
  // state that equal states share.
  std::vector<int> Usable() const;
  uint64_t Fingerprint() const;

 private:
  struct Event {
    enum Kind { Down, Move, Up } kind;
    eng::Vec3 at;  // world point, turned into pixels through the camera of the frame it is fed in
  };
  enum class Phase { Settling, Moving };

  bool LevelMoves();
  enum : unsigned { kBody = 1, kHazard = 2, kParticles = 4 };
  unsigned KindsOf(const eng::Component& c);
  void StartMove(int piece);
  void Finish(Outcome outcome);
  std::string DeathCause() const;
  bool PressPoint(const Piece& piece, eng::Vec3& at) const;

  eng::Runtime& rt_;
  std::vector<int> plan_;
  Settle settle_;
  eng::Object* level_ = nullptr;
  std::vector<Piece> pieces_;
  std::vector<std::string> moves_;
  size_t next_ = 0;
  Phase phase_ = Phase::Settling;
  std::vector<Event> events_;
  size_t eventAt_ = 0;
  float quiet_ = 0, settling_ = 0, startTime_ = 0, endTime_ = 0;
  bool finished_ = false;
  Outcome outcome_ = Outcome::Undecided;
  std::string cause_, error_;
  eng::Handle<eng::Object> hero_;
  eng::Handle<HeroWitness> witness_;
  long deathFrame_ = -1;
  bool heroAlive_ = false;
  std::vector<eng::Vec3> lastPositions_;
  int lastParticles_ = -1;
  std::unordered_map<const std::type_info*, unsigned> kinds_;
};

}  // namespace levelcheck
