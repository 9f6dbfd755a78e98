#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Registry.h"

namespace eng {

class Object;
class ContentLoader;

struct AnimKey {
  float time = 0;
  AnimValue value;
};

// One property of one object below the animator: `path` is relative to the animator's object
// ("" is the object itself).
struct AnimTrack {
  std::string path;
  std::string property;
  AnimValueKind kind = AnimValueKind::Number;
  std::vector<AnimKey> keys;  // at least one, in increasing time

  // Before the first key the first value holds, after the last the last one.
  AnimValue Sample(float time) const;
};

// Calls `method` on the components of the animator's object when the clip passes `time`.
struct AnimEvent {
  float time = 0;
  std::string method;
  MethodArg arg;
};

// Clip file (content/animations/clips/<name>.json, or inline in a controller):
//   {"duration": 0.5, "loop": false,
//    "tracks": [{"path": "Bar", "property": "position.x", "keys": [[0, 0], [0.5, 3]]}],
//    "events": [{"time": 0.5, "method": "AfterDieAnim", "arg": 1}]}
// A key is [time, value]: a number, [x, y, z], a colour ([r, g, b, a] or "#rrggbb"), true or
// false, or a picture name, as the property wants.
struct AnimationClip {
  std::string name;
  std::string file;  // what messages name
  float duration = 1;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // in increasing time
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  std::string next;  // entered when a clip that does not loop has played to its end
};

// Taken when its trigger is set while the animator is in `from` (empty: in any state).
struct AnimatorTransition {
  std::string from;
  std::string trigger;
  std::string to;
};

// Controller file (content/animations/<name>.json):
//   {"default": "idle",
//    "states": [{"name": "idle", "clip": "pin_idle"},
//               {"name": "lock", "clip": {inline clip}, "next": "idle", "speed": 1}],
//    "transitions": [{"trigger": "lock", "to": "lock"},
//                    {"from": "lock", "trigger": "idle", "to": "idle"}]}
struct AnimatorController {
  std::string name;
  std::string file;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // those from any state are tried first

  const AnimatorState* FindState(const std::string& state) const;
  bool HasTrigger(const std::string& trigger) const;
  // Checks the controller against the tree it animates: every track's path and property,
  // every event's method. Throws LoadError naming the clip's file.
  void CheckAgainst(const Object& root) const;
};

// Reads controllers and clips from one content folder, each file once. Throws LoadError naming
// the file for anything malformed.
class AnimationLibrary {
 public:
  // `loader`, when given, reads the files (those its load under way read ahead are ready).
  explicit AnimationLibrary(std::filesystem::path contentRoot, const ContentLoader* loader = nullptr)
      : root_(std::move(contentRoot)), loader_(loader) {}
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);
  std::shared_ptr<const AnimationClip> Clip(const std::string& name);
  const std::filesystem::path& root() const { return root_; }

 private:
  nlohmann::json Read(const std::filesystem::path& file) const;
  std::filesystem::path root_;
  const ContentLoader* loader_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace eng
