#pragma once

#include <set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/input/PointerClaimer.h"

namespace eng {

class Collider3D;
class Object;
class World;
struct FedInput;

enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Return, Up, Down, Left, Right,
  Escape,
  Back,  // the phone's back button; reads and counts as Escape
};

// One event of the pointer or the keys, as the front end feeds it.
struct FedInput {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  Kind kind;
  Vec2 at;  // screen pixels, for the pointer
  Key key = Key::None;
  bool touch = false;  // a press by finger rather than mouse
};

// The player's pointer and keys. One primary pointer, from the mouse or a finger, in screen
// pixels (origin bottom left, y up). The front end feeds events at any time; they are applied
// in order at the start of the next frame, so "this frame" means exactly one frame.
//
// A press goes to the user-interface claimers first (see PointerClaimer), then to the touch
// area under the pointer: the nearest along the main camera's view (an orthographic camera
// looks straight along its forward axis, +z unturned). Of areas at the same distance the one
// enabled last wins, which for a freshly loaded scene is the one later in the file. Only areas
// on layers the camera draws count. That area's object receives PointerDown in the frame of the
// press, PointerDrag in every later frame while the pointer is held, and PointerUp in the frame
// of the release, wherever the release happens; each goes to every component of the object,
// enabled or not, as long as the object is alive and active.
class Input : public Service {
 public:
  explicit Input(World& world) : world_(world) {}

  // For the front end and the tests.
  void FeedPointerDown(Vec2 screen, bool touch = false);
  void FeedPointerMove(Vec2 screen);
  void FeedPointerUp(Vec2 screen);
  void FeedKeyDown(Key key);
  void FeedKeyUp(Key key);
  void Feed(const FedInput& event);  // any of the above, as a recording holds it

  // Told of every event as it is fed, before it is applied (a recording of the run); nullptr:
  // nobody. The observer outlives its setting.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void Fed(const FedInput& event) = 0;
  };
  void SetObserver(Observer* observer) { observer_ = observer; }

  // Higher priorities are asked first; the touch areas come after every claimer.
  void AddClaimer(PointerClaimer& claimer, int priority = 0);
  void RemoveClaimer(PointerClaimer& claimer);

  Vec2 pointer() const { return pointer_; }
  bool held() const { return held_; }
  bool wentDown() const { return wentDown_; }
  bool wentUp() const { return wentUp_; }
  int touches() const { return held_ && touch_ ? 1 : 0; }
  bool keyHeld(Key key) const { return keysHeld_.count(Normal(key)) > 0; }
  bool keyWentDown(Key key) const { return keysDown_.count(Normal(key)) > 0; }
  bool keyWentUp(Key key) const { return keysUp_.count(Normal(key)) > 0; }
  // The object that owns the current press, if a touch area took it.
  Object* pressedObject() const { return pressed_.get(); }
  // A user-interface claimer owns the current press.
  bool claimed() const { return claimer_ != nullptr; }

  // The touch area under a screen point, as a press there would pick it; nullptr if none.
  Collider3D* Pick(Vec2 screen) const;

  void DeliverInput() override;

  // The game's view of the running world's input.
  static Input* Current();
  static Vec3 mousePosition();
  static bool GetMouseButtonDown(int button);  // went down this frame; only button 0 exists
  static bool GetMouseButton(int button);      // is held
  static bool GetMouseButtonUp(int button);    // went up this frame
  static int touchCount();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);

 private:
  using Event = FedInput;
  struct Claimer {
    PointerClaimer* claimer;
    int priority;
  };

  static Key Normal(Key k) { return k == Key::Back ? Key::Escape : k; }
  void Press(Vec2 at);
  void Release(Vec2 at);

  World& world_;
  Observer* observer_ = nullptr;
  std::vector<Event> queue_;
  std::vector<Claimer> claimers_;
  Vec2 pointer_;
  bool held_ = false, touch_ = false, wentDown_ = false, wentUp_ = false;
  std::set<Key> keysHeld_, keysDown_, keysUp_;
  PointerClaimer* claimer_ = nullptr;
  Handle<Object> pressed_;
};

}  // namespace eng
