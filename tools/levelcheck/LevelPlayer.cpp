/*
 * Plays a fixed list of piece moves in a level that is already running and reads from the game's
 * own state how it ends. The level's pieces are found once, at construction, and a plan is a list
 * of indices into them. Before each frame at most one pointer event goes into the game's input;
 * after the frame the hero is checked for death and victory, and once the level has come to rest
 * the next move is queued. A witness on the hero logs its contacts, which are matched with the
 * frame of death to name the cause. The state left behind can be asked for the moves still open
 * and for a digest to compare it with others.
 */
#include "tools/levelcheck/LevelPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/input/Collider3D.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "game/hazards/GasPoison.h"
#include "game/level/CharacterHandler.h"
#include "game/level/LevelData.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/level/Pointhandler.h"
#include "game/pieces/DragTheObject.h"
#include "game/pieces/DragThePin.h"
#include "game/hazards/Interactableobj.h"
#include "game/pieces/MouseDetector.h"
#include "game/pieces/MoveThePin.h"
#include "game/pieces/PullAndBackPin.h"

namespace levelcheck {

// The type of the hazard `o` belongs to (a creature, stones, a blade, a plant), or "".
static std::string HazardKind(const eng::Object& o) {
  // Starts at the object itself and climbs, so a collider on a child part still finds its hazard;
  // the nearest one up the tree wins.
  for (const eng::Object* at = &o; at; at = at->parent())
    if (auto* hazard = at->GetComponent<Interactableobj>()) return hazard->type() ? hazard->type()->name : "";
  return "";
}

// Rides on the hero and remembers what touched it, so a death can be told by its cause.
class HeroWitness : public eng::Component {
 public:
  struct Touch {
    long frame;
    std::string tag;
    std::string kind;  // the hazard's own type when the toucher is one
    bool gas;
  };
  std::vector<Touch> touches;

  void TriggerEnter(eng::Collider2D& other) override { Saw(other.object(), false); }
  void CollisionEnter(const eng::Collision2D& c) override { Saw(c.object(), false); }
  void ParticleCollision(eng::Object& other) override { Saw(other, true); }

 private:
  void Saw(eng::Object& o, bool particle) {
    std::string kind = HazardKind(o);
    bool gas = particle && o.GetComponentInParent<GasPoison>() != nullptr;
    // Stamped with the frame so that DeathCause can tell the fatal contact from earlier ones. New
    // touches go to the end, which is why readers walk the list backwards.
    touches.push_back({world().time().frameCount, o.tag, kind, gas});
    // Keeps the newest 64: the 65th touch drops the first, so a hero resting on something for a
    // long time does not grow the list without end.
    if (touches.size() > 64) touches.erase(touches.begin());
  }
};

PE_COMPONENT(HeroWitness, eng::Component) {}

namespace {

constexpr float kSwipeLength = 1.5f;  // world units
// BeforeFrame feeds one event a frame, so a swipe takes six frames: press, four moves, release.
constexpr int kSwipeSteps = 4;
constexpr int kTurnSteps = 6;
// Not scaled by the frame time: at 60 frames a second this lets through a drift of 0.06 units per
// second.
constexpr float kStillDistance = 1e-3f;  // per frame
constexpr float kStillSpeed = 0.05f;     // units per second
constexpr float kKillerReach = 2.5f;     // world units from the hero

const char* DirectionName(MoveThePin::MoveType type) {
  switch (type) {
    case MoveThePin::MoveType::up: return "up";
    case MoveThePin::MoveType::down: return "down";
    case MoveThePin::MoveType::left: return "left";
    case MoveThePin::MoveType::right: return "right";
  }
  return "?";
}

// Names from below `root` down to `o`, the root left out: for level/A/B it gives "A/B", and for
// the root itself an empty string.
std::string RelativePath(const eng::Object& o, const eng::Object& root) {
  std::string path;
  for (const eng::Object* at = &o; at && at != &root; at = at->parent())
    path = path.empty() ? at->name : at->name + "/" + path;
  return path;
}

// Looks at the object's own 3D colliders only, not at those of its children.
bool HasEnabledArea(const eng::Object& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto* c : o.GetComponents<eng::Collider3D>())
    if (c->IsActiveAndEnabled()) return true;
  return false;
}

template <class F>
void Walk(eng::Object& o, const F& visit) {
  // Parent before children, children in their order, switched-off objects included. FindPieces
  // takes its indices from this order and Fingerprint its digest, so changing it changes both.
  visit(o);
  for (auto& child : o.children()) Walk(*child, visit);
}

// As Walk, but only through what is switched on: below an inactive object nothing is active,
// and the level scene keeps every level it does not play switched off.
template <class F>
void WalkActive(eng::Object& o, const F& visit) {
  if (!o.activeInHierarchy()) return;
  visit(o);
  for (auto& child : o.children()) WalkActive(*child, visit);
}

// FNV-1a over plain values.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  // Feeds the eight bytes lowest first by shifting, so the result does not depend on the machine's
  // byte order.
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  // Rounds down to a cell, so near-equal positions read the same: with a cell of 0.5, 1.2 and 1.4
  // both give 2 and 1.6 gives 3. Floor, unlike a plain cast, keeps -0.3 (cell -1) apart from 0.3
  // (cell 0).
  void Add(float v, float cell) { Add(uint64_t(int64_t(std::floor(v / cell)))); }
  void Add(const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // The length closes the string, so "ab" then "c" does not read as "a" then "bc".
    Add(uint64_t(s.size()));
  }
};

}  // namespace

// Levelnumber counts from 1, so level 3 is entry 2 of Alllevels. Null when there is no level
// handler or the number is out of range.
eng::Object* RunningLevel() {
  Levelshandler* levels = Levelshandler::Obj.get();
  if (!levels) return nullptr;
  int i = Levelshandler::Levelnumber - 1;
  return i >= 0 && i < levels->NumberOfLevels() ? levels->Alllevels[i].get() : nullptr;
}

// The position in the result is the piece's index in plans and in Usable. Switched-off pieces are
// listed too, so an index does not depend on what is active at the moment. An object with two of
// the piece components gives two pieces.
std::vector<Piece> FindPieces(eng::Object& level) {
  std::vector<Piece> pieces;
  std::map<const DragTheObject*, size_t> turns;
  // Collected first and matched after the walk, since a detector may be visited before the piece
  // it serves.
  std::vector<MouseDetector*> detectors;
  Walk(level, [&](eng::Object& o) {
    auto add = [&](PieceKind kind) {
      pieces.push_back({RelativePath(o, level), kind, &o, {&o}});
    };
    if (o.GetComponent<MoveThePin>()) add(PieceKind::Slide);
    if (o.GetComponent<PullAndBackPin>()) add(PieceKind::SpringBack);
    if (o.GetComponent<DragThePin>()) add(PieceKind::Tap);
    if (auto* turn = o.GetComponent<DragTheObject>()) {
      // An index and not a pointer, because the vector may move its elements as it grows.
      turns[turn] = pieces.size();
      // Has no touch area of its own: it is held by the detectors whose `main` points at it.
      // Without one, PressPoint finds nowhere to press.
      pieces.push_back({RelativePath(o, level), PieceKind::Turn, &o, {}});
    }
    for (auto* d : o.GetComponents<MouseDetector>()) detectors.push_back(d);
  });
  for (auto* d : detectors)
    if (auto it = turns.find(d->main.get()); it != turns.end())
      pieces[it->second].touchAreas.push_back(&d->object());
  // Two pieces of one name would read the same in a solution; the later ones get a number.
  std::map<std::string, int> seen;
  // Counts by the name before the suffix: three pieces called "Pin" become "Pin", "Pin#2" and
  // "Pin#3".
  for (auto& p : pieces)
    if (int n = seen[p.name]++; n > 0) p.name += "#" + std::to_string(n + 1);
  return pieces;
}

// The level must already be running, as the pieces are looked up here and not again.
LevelPlayer::LevelPlayer(eng::Runtime& rt, std::vector<int> plan, Settle settle)
    : rt_(rt), plan_(std::move(plan)), settle_(settle) {
  level_ = RunningLevel();
  if (level_) pieces_ = FindPieces(*level_);
  startTime_ = float(rt_.time().time);
  // Checked before anything is played, so StartMove can index pieces_ without a test. Index 7 in a
  // level of 5 pieces ends the run at once with an error.
  for (int p : plan_)
    if (p < 0 || p >= int(pieces_.size())) {
      error_ = "the plan names piece " + std::to_string(p) + " of " + std::to_string(pieces_.size());
      Finish(Outcome::Undecided);
    }
  // Reached with no error set only for an empty plan: without a level there are no pieces, so any
  // index has already failed above, and that message is kept.
  if (!level_ && !finished_) {
    error_ = "the scene has no running level";
    Finish(Outcome::Undecided);
  }
}

LevelPlayer::~LevelPlayer() = default;

void LevelPlayer::Finish(Outcome outcome) {
  finished_ = true;
  outcome_ = outcome;
  // A duration since construction, not a clock time.
  endTime_ = float(rt_.time().time) - startTime_;
}

void LevelPlayer::BeforeFrame() {
  // Events are queued by StartMove and flow only in the Moving phase; while the level settles no
  // pointer input is fed.
  if (finished_ || phase_ != Phase::Moving || eventAt_ >= events_.size()) return;
  eng::Input* input = rt_.world().Get<eng::Input>();
  eng::Camera* cam = eng::Camera::main();
  if (!input || !cam) {
    error_ = "the scene has no pointer input or no main camera";
    Finish(Outcome::Undecided);
    return;
  }
  const Event& e = events_[eventAt_++];
  // Events are kept in world space and projected only when fed, so a camera that has moved since
  // the press still gets the finger to the intended spot.
  eng::Vec2 at = cam->WorldToScreenPoint(e.at).xy();
  switch (e.kind) {
    case Event::Down: input->FeedPointerDown(at, true); break;
    case Event::Move: input->FeedPointerMove(at); break;
    case Event::Up: input->FeedPointerUp(at); break;
  }
}

void LevelPlayer::AfterFrame() {
  if (finished_) return;
  float dt = rt_.time().deltaTime;
  Playercontroller* hero = Playercontroller::Obj.get();
  // Taken up when a hero first appears, or when another object has taken its place; the new one
  // gets its own witness with an empty log.
  if (hero && hero_.get() != &hero->object()) {
    hero_ = &hero->object();
    witness_ = hero->object().AddComponent<HeroWitness>();
  }
  // The dead flag outlives the hero of the last level played until the new one starts.
  if (hero && !Playercontroller::Isdead) heroAlive_ = true;
  // Tested before the win, so a frame that sets both flags counts as a loss.
  if (hero && heroAlive_ && Playercontroller::Isdead) {
    deathFrame_ = rt_.time().frameCount;
    cause_ = DeathCause();
    Finish(Outcome::Lost);
    return;
  }
  if (hero && hero->Stopnow) {
    Finish(Outcome::Won);
    return;
  }
  if (phase_ == Phase::Moving) {
    // The frame that takes the last event falls through to settling, and the rest is measured from
    // the next frame on.
    if (eventAt_ < events_.size()) return;
    phase_ = Phase::Settling;
    quiet_ = settling_ = 0;
    // With no positions to compare against, the first settling frame with a hero counts as
    // movement, so old positions cannot pass for rest.
    lastPositions_.clear();
    return;
  }
  settling_ += dt;
  // Quiet time must be unbroken: one frame of movement starts it again from 0.
  quiet_ = LevelMoves() ? 0 : quiet_ + dt;
  // The upper limit ends the wait for things that never rest, such as a patrolling hazard; the
  // next move is then made while they still move.
  if (quiet_ < settle_.quietSeconds && settling_ < settle_.maxSeconds) return;
  // Every move is made and the level has settled or run out of time without a win or a death.
  if (next_ >= plan_.size()) {
    Finish(Outcome::Undecided);
    return;
  }
  StartMove(plan_[next_++]);
}

// Not a pure question: it stores positions and the particle count for the next comparison, so it
// must run once per settling frame. For the same reason it does not return at the first sign of
// movement.
bool LevelPlayer::LevelMoves() {
  bool moving = false;
  Playercontroller* hero = Playercontroller::Obj.get();
  if (!hero) {
    moving = true;  // not spawned yet
  } else {
    moving = hero->Movetonextpoint || hero->IsInvoking("MovePlayer") || hero->burnStarted;
  }
  if (CharacterHandler::instance && CharacterHandler::instance->IsInvoking("CreatePlayer")) moving = true;

  // Pieces whose move has not taken effect yet.
  for (const Piece& p : pieces_) {
    if (!p.object) continue;
    eng::Object& o = *p.object;
    // These calls are delayed: nothing may move on screen yet, but the pin's effect is still to
    // come, and resting here would start the next move too early.
    if (auto* c = o.GetComponent<MoveThePin>();
        c && (c->IsInvoking("PinMoved") || c->IsInvoking("Disablepins") || c->IsInvoking("Disableobj") ||
              c->IsInvoking("ShowAnimation")))
      moving = true;
    if (auto* c = o.GetComponent<PullAndBackPin>(); c && c->IsInvoking("PinMoved")) moving = true;
    if (auto* c = o.GetComponent<DragThePin>();
        c && (c->IsInvoking("MoveThePlayer") || (c->Isdrag && !c->isMove && c->IsActiveAndEnabled())))
      moving = true;
    if (auto* c = o.GetComponent<DragTheObject>(); c && c->IsInvoking("Moveplayernow")) moving = true;
  }

  // Falling, flowing and walking things: dynamic bodies by their speed, the hero and the
  // hazards (often moved by code) by how far they went since the last frame.
  std::vector<eng::Vec3> positions;
  int particles = 0;
  if (hero) positions.push_back(hero->object().position());
  for (const Piece& p : pieces_) {
    if (!p.object) continue;
    if (auto* c = p.object->GetComponent<PullAndBackPin>(); c && c->MoveObject)
      positions.push_back(c->MoveObject->position());
    if (auto* c = p.object->GetComponent<DragThePin>(); c && c->Pin) positions.push_back(c->Pin->position());
    // The up direction and not the position, since a piece can turn on the spot. For a unit vector
    // the limit of 0.001 is about 0.06 degrees a frame.
    if (p.kind == PieceKind::Turn) positions.push_back(p.object->up());
  }
  for (auto& root : rt_.world().roots())
    WalkActive(*root, [&](eng::Object& o) {
      // A quick filter: objects with none of the three kinds are left before any component lookup.
      unsigned kinds = 0;
      for (auto& c : o.components()) kinds |= KindsOf(*c);
      if (!kinds) return;
      if (auto* body = kinds & kBody ? o.GetComponent<eng::Rigidbody2D>() : nullptr;
          body && body->inWorld() && body->bodyType == eng::BodyType::Dynamic && body->IsAwake() &&
          body->velocity().Length() > kStillSpeed)
        moving = true;
      if (kinds & kHazard && o.GetComponent<Interactableobj>()) positions.push_back(o.position());
      if (kinds & kParticles)
        for (auto* ps : o.GetComponents<eng::ParticleSystem>()) particles += ps->particleCount();
    });
  // Gas and sprays: a cloud that still grows or drains is not at rest.
  if (particles != lastParticles_) moving = true;
  lastParticles_ = particles;
  // Something appeared or went away, so the entries no longer pair up by index and the change
  // itself counts as movement.
  if (positions.size() != lastPositions_.size()) {
    moving = true;
  } else {
    for (size_t i = 0; i < positions.size(); ++i)
      if (eng::Distance(positions[i], lastPositions_[i]) > kStillDistance) moving = true;
  }
  lastPositions_ = std::move(positions);
  return moving;
}

// What a component is, by its class alone, for the settle check: told once per class, as a cast
// through the class tree for every component of every frame was most of the check's time.
unsigned LevelPlayer::KindsOf(const eng::Component& c) {
  // The reference makes typeid give the object's real class, not eng::Component.
  const std::type_info* type = &typeid(c);
  if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
  // A set of bits and not one value, as a class may be of several kinds; the casts also catch
  // derived classes.
  unsigned kinds = 0;
  if (dynamic_cast<const eng::Rigidbody2D*>(&c)) kinds |= kBody;
  if (dynamic_cast<const Interactableobj*>(&c)) kinds |= kHazard;
  if (dynamic_cast<const eng::ParticleSystem*>(&c)) kinds |= kParticles;
  kinds_.emplace(type, kinds);
  return kinds;
}

// Finds a world point where a press really lands on the piece. Up to 25 points are tried on each
// collider, centre first, and each is put through the game's own picking, so a piece half hidden
// behind another can still be pressed at its free side.
bool LevelPlayer::PressPoint(const Piece& piece, eng::Vec3& at) const {
  eng::Input* input = rt_.world().Get<eng::Input>();
  eng::Camera* cam = eng::Camera::main();
  if (!input || !cam) return false;
  static constexpr float kAcross[] = {0, 0.4f, -0.4f, 0.8f, -0.8f};
  for (const auto& area : piece.touchAreas) {
    if (!area || !HasEnabledArea(*area)) continue;
    for (auto* c : area->GetComponents<eng::Collider3D>()) {
      if (!c->IsActiveAndEnabled()) continue;
      eng::Shape3D shape = c->WorldShape();
      for (float u : kAcross)
        for (float v : kAcross) {
          // A box is sampled along its own axes, so a rotated one is covered too. On round shapes
          // the offsets shrink by 0.7: the corner point 0.8, 0.8 becomes 0.56, 0.56, which is 0.79
          // of the radius from the centre, where it would otherwise lie outside at 1.13.
          eng::Vec3 p = shape.center;
          if (shape.kind == eng::Shape3D::Kind::Box)
            p = p + shape.axis[0] * (shape.half.x * u) + shape.axis[1] * (shape.half.y * v);
          else
            p = p + eng::Vec3{shape.radius * u, shape.radius * v, 0} * 0.7f;
          eng::Vec2 s = cam->WorldToScreenPoint(p).xy();
          if (s.x < 0 || s.y < 0 || s.x >= float(eng::Screen::width) || s.y >= float(eng::Screen::height))
            continue;
          eng::Collider3D* hit = input->Pick(s);
          // Objects are compared, not colliders, so a hit on another collider of the same object
          // is as good.
          if (hit && &hit->object() == area.get()) {
            at = p;
            return true;
          }
        }
    }
  }
  return false;
}

// Queues the whole gesture at once; BeforeFrame plays it out over the next frames. A piece that
// cannot be pressed ends the run undecided, with an error.
void LevelPlayer::StartMove(int index) {
  const Piece& piece = pieces_[index];
  eng::Vec3 at;
  if (!piece.object || !PressPoint(piece, at)) {
    error_ = "no finger can reach " + piece.name;
    Finish(Outcome::Undecided);
    return;
  }
  events_.clear();
  eventAt_ = 0;
  eng::Object& o = *piece.object;
  auto swipe = [&](MoveThePin::MoveType type, const char* verb) {
    eng::Vec3 to = at + MoveThePin::Direction(type) * kSwipeLength;
    events_.push_back({Event::Down, at});
    // Even steps along the line: 0.375, 0.75, 1.125 and 1.5 units from the press.
    for (int i = 1; i <= kSwipeSteps; ++i) events_.push_back({Event::Move, at + (to - at) * (float(i) / kSwipeSteps)});
    events_.push_back({Event::Up, to});
    moves_.push_back(std::string(verb) + " " + piece.name + " " + DirectionName(type));
  };
  switch (piece.kind) {
    // The direction is read when the move is made, not at load, so a piece whose direction has
    // changed since is swiped the way it now goes.
    case PieceKind::Slide: swipe(o.GetComponent<MoveThePin>()->CurrentMoveType, "swipe"); break;
    case PieceKind::SpringBack: swipe(o.GetComponent<PullAndBackPin>()->CurrentMoveType, "swipe"); break;
    case PieceKind::Tap:
      events_.push_back({Event::Down, at});
      events_.push_back({Event::Up, at});
      moves_.push_back("tap " + piece.name);
      break;
    case PieceKind::Turn: {
      auto* turn = o.GetComponent<DragTheObject>();
      eng::Vec3 pivot = o.position();
      // Without a target point the piece is dragged towards where it already points.
      eng::Vec3 target = turn->targetpoint ? turn->targetpoint->position() : pivot + o.up();
      eng::Vec3 dir = target - pivot;
      // The turn happens in the plane of the level, so a difference in depth must not shorten the
      // direction.
      dir.z = 0;
      dir = dir.Normalized();
      // The finger ends as far from the pivot as it pressed, but at least a swipe away: pressed at
      // 2 units it ends at 2, pressed at 0.4 it ends at 1.5.
      eng::Vec3 to = pivot + dir * std::max(kSwipeLength, eng::Distance(at, pivot));
      to.z = at.z;
      events_.push_back({Event::Down, at});
      for (int i = 1; i <= kTurnSteps; ++i) events_.push_back({Event::Move, at + (to - at) * (float(i) / kTurnSteps)});
      // The last step is already at the end; holding there one more frame keeps the final move
      // apart from the release.
      events_.push_back({Event::Move, to});
      events_.push_back({Event::Up, to});
      moves_.push_back("turn " + piece.name);
      break;
    }
  }
  phase_ = Phase::Moving;
}

// Goes from the strongest evidence to the weakest: a touch in the frame of death, a killer with
// its collider off nearby, the hero's own burning or shock state, then earlier touches by hazard
// type and last by tag.
std::string LevelPlayer::DeathCause() const {
  const Playercontroller* hero = Playercontroller::Obj.get();
  std::string liquid = "lava";
  if (level_)
    if (auto* data = level_->GetComponent<LevelData>()) {
      if (data->ChangeAcidColor == LevelData::AccidColor::geen) liquid = "acid";
      if (data->ChangeAcidColor == LevelData::AccidColor::water) liquid = "water";
    }
  // An empty string means the tag does not explain a death, and the caller looks further.
  auto byTag = [&](const HeroWitness::Touch& t) -> std::string {
    if (t.tag == "Lava") return liquid;
    if (t.tag == "Bomb") return "bomb";
    if (t.tag == "stones") return "stone";
    // Blades, fans and the acid plant kill as obstacles do; they are named for what they are.
    if (t.tag == "Obstacle" && t.kind == "Rotatebladeobj") return "blade";
    if (t.tag == "Obstacle" && t.kind == "TreeController") return "plant";
    if (t.tag == "Obstacle") return "obstacle";
    return "";
  };
  auto byKind = [](const HeroWitness::Touch& t) -> std::string {
    if (t.kind == "FallingStones") return "stone";
    if (t.kind == "Rotatebladeobj") return "blade";
    if (t.kind == "TreeController") return "plant";
    if (t.kind == "SharkControler") return "shark";
    if (t.kind == "AngryFishControler") return "angry fish";
    if (t.kind == "CrocodileControler") return "crocodile";
    // Comes after the named types, so it takes in only the hazards not listed above.
    if (!t.kind.empty() || t.tag == "Shark") return "creature";
    if (t.tag == "Arrow") return "arrow";
    return "";
  };
  std::vector<HeroWitness::Touch> touches;
  if (witness_) touches = witness_->touches;
  // The touch of the fatal step decides; the hero's own contact rules give the tags.
  for (auto it = touches.rbegin(); it != touches.rend(); ++it)
    if (it->frame == deathFrame_)
      if (std::string c = byTag(*it); !c.empty()) return c;
  // The hero switches off the collider of a bomb, obstacle or stone that kills it, and a switched
  // off collider tells no one else of the contact: the nearest such one is the killer.
  if (hero) {
    eng::Vec3 at = hero->object().position();
    std::string nearest;
    // Starting at the reach makes it the cut-off as well: something 3 units away is never chosen.
    float best = kKillerReach;
    for (auto& root : rt_.world().roots())
      WalkActive(*root, [&](eng::Object& o) {
        if (o.tag != "Bomb" && o.tag != "Obstacle" && o.tag != "stones") return;
        bool off = false;
        for (auto* c : o.GetComponents<eng::Collider2D>()) off = off || !c->enabled();
        if (float d = eng::Distance(o.position(), at); off && d < best) {
          best = d;
          nearest = byTag({0, o.tag, HazardKind(o), false});
        }
      });
    if (!nearest.empty()) return nearest;
  }
  if (hero && hero->burnStarted) return "gas";
  if (hero && hero->ShockEffect && hero->ShockEffect->activeSelf()) return "laser";
  if (hero && hero->Playeranim && hero->Playeranim->currentState() == "Scare") return "laser";
  for (auto it = touches.rbegin(); it != touches.rend(); ++it)
    if (std::string c = byKind(*it); !c.empty()) return c;
  for (auto it = touches.rbegin(); it != touches.rend(); ++it)
    if (std::string c = byTag(*it); !c.empty()) return c;
  return "unknown";
}

// Indices, in rising order, of the pieces a player could move right now; none once the hero is
// dead.
std::vector<int> LevelPlayer::Usable() const {
  std::vector<int> usable;
  if (Playercontroller::Isdead) return usable;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.object || !p.object->activeInHierarchy()) continue;
    eng::Object& o = *p.object;
    bool can = false;
    switch (p.kind) {
      case PieceKind::Slide: {
        // A moved pin has no touch area left; a locked one only shakes.
        auto* pin = o.GetComponent<MoveThePin>();
        can = !pin->isLock && !pin->Lockedbyotherpin && !pin->isLastMove && HasEnabledArea(o);
        break;
      }
      case PieceKind::SpringBack:
      case PieceKind::Tap: can = HasEnabledArea(o); break;
      // Its touch areas sit on other objects, so they are left to PressPoint below.
      case PieceKind::Turn: can = !o.GetComponent<DragTheObject>()->Issucess; break;
    }
    eng::Vec3 at;
    // The same test StartMove makes, so a piece listed here can be pressed in the present state.
    if (can && PressPoint(p, at)) usable.push_back(int(i));
  }
  return usable;
}

// Equal states give equal digests only because values are added in a fixed order. Positions are
// rounded to cells, so small differences between two runs mostly vanish.
uint64_t LevelPlayer::Fingerprint() const {
  Digest d;
  const Playercontroller* hero = Playercontroller::Obj.get();
  d.Add(uint64_t(hero != nullptr));
  if (hero) {
    eng::Vec3 p = hero->object().position();
    d.Add(p.x, 0.5f);
    d.Add(p.y, 0.5f);
    // One bit per flag, so each combination has its own value: dead alone is 1, Stopnow alone 2,
    // both 3.
    d.Add(uint64_t(Playercontroller::Isdead) | uint64_t(hero->Stopnow) << 1 | uint64_t(hero->Movetonextpoint) << 2);
    d.Add(hero->object().parent() ? hero->object().parent()->Path() : std::string());
  }
  if (Pointhandler::Obj) d.Add(uint64_t(Pointhandler::Obj->Currentindexvalue));
  for (const Piece& p : pieces_) {
    if (!p.object) {
      // Marks a destroyed piece, so that losing it changes the digest.
      d.Add(uint64_t(0xdead));
      continue;
    }
    eng::Object& o = *p.object;
    // The 1000 keeps a small negative index from turning into a huge unsigned value that would
    // cover the flag bits: -1 becomes 999.
    if (auto* c = o.GetComponent<MoveThePin>())
      d.Add(uint64_t(c->isLastMove) | uint64_t(c->Lockedbyotherpin) << 1 | uint64_t(c->Moveindexvalue + 1000) << 2);
    if (auto* c = o.GetComponent<PullAndBackPin>())
      d.Add(uint64_t(c->isMouseDown) | uint64_t(c->CurrentMoveType) << 1 | uint64_t(c->Moveindexvalue + 1000) << 4 |
            uint64_t(c->SharkPathIndex + 1000) << 20 | uint64_t(c->AngryFishPathIndex + 1000) << 36);
    if (auto* c = o.GetComponent<DragThePin>())
      d.Add(uint64_t(c->Isdrag) | uint64_t(c->isMove) << 1 | uint64_t(c->FishMoveIndex + 1000) << 2 |
            uint64_t(c->SharkMoveIndex + 1000) << 20);
    if (auto* c = o.GetComponent<DragTheObject>()) d.Add(uint64_t(c->Issucess));
  }
  // What is switched on, and where the loose things lie, in coarse cells.
  std::map<std::pair<int, int>, int> cells;
  for (auto& root : rt_.world().roots())
    Walk(*root, [&](eng::Object& o) {
      // The hero is described above, and its parts would only add noise.
      if (&o == hero_.get() || (hero_ && o.IsChildOf(hero_.get()))) return;
      // Switched-off objects add just this zero; their colliders and positions have no effect on
      // play.
      d.Add(uint64_t(o.activeInHierarchy()));
      if (!o.activeInHierarchy()) return;
      for (auto* c : o.GetComponents<eng::Collider2D>()) d.Add(uint64_t(c->enabled()));
      if (auto* body = o.GetComponent<eng::Rigidbody2D>(); body && body->bodyType == eng::BodyType::Dynamic) {
        eng::Vec3 p = o.position();
        cells[{int(std::floor(p.x)), int(std::floor(p.y))}]++;
      }
      if (auto* hazard = o.GetComponent<Interactableobj>()) {
        d.Add(uint64_t(hazard->Startactionnow) | uint64_t(hazard->Isdead) << 1);
        d.Add(o.position().x, 0.5f);
        d.Add(o.position().y, 0.5f);
      }
    });
  for (auto& [cell, count] : cells) {
    // Each coordinate takes 32 bits; going through uint32_t keeps a negative second one from
    // spreading its sign over the first.
    d.Add(uint64_t(uint32_t(cell.first)) << 32 | uint32_t(cell.second));
    // Only the rough size of a heap counts: 4 to 7 bodies all give 3, and 8 gives 4, so one body
    // more or less often changes nothing.
    d.Add(uint64_t(std::bit_width(unsigned(count))));
  }
  return d.h;
}

}  // namespace levelcheck
