/*
 * Turns clip and controller JSON into checked, shared data, samples tracks, and tests a controller
 * against the object tree it will animate. AnimationLibrary looks in its cache, reads the document
 * and hands it to ReadClip, which goes down through ReadTrack and ReadEvent; these throw Bad with
 * the place in the document, and the library rethrows it as LoadError with the file in front. A
 * property must be registered before a clip naming it is read, because its registration decides
 * how key values are parsed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Object.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ContentPrefetch.h"

namespace eng {

using nlohmann::json;

namespace {

// Thrown while reading one file; the caller puts the file name in front.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Unknown keys are refused so that a misspelt optional one, say "lop" for "loop", fails instead of
// quietly leaving the default. The object test also lets callers index `j` by key afterwards.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& what) {
  if (!j.is_object()) throw Bad(what + " must be a JSON object");
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      throw Bad(what + ": unknown key \"" + key + "\"");
  }
}

// The order of the tests matters: indexing a const json object with a key it lacks is undefined,
// so contains() has to come first.
std::string Text(const json& j, const char* key, const std::string& what) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
    throw Bad(what + ": \"" + key + "\" must be a non-empty string");
  return j[key].get<std::string>();
}

float Number(const json& j, const std::string& what) {
  if (!j.is_number()) throw Bad(what + " must be a number, got " + j.dump());
  // Clip() catches Bad but not FieldError, so a FieldError passed on unchanged would get out
  // without the file's name.
  try {
    return detail::Num(j);
  } catch (const FieldError& e) {
    throw Bad(what + ": " + e.what());
  }
}

int Whole(const json& j, const std::string& what) {
  try {
    return detail::Int(j);
  } catch (const FieldError& e) {
    throw Bad(what + ": " + e.what());
  }
}

// Content names are plain paths below their folder.
void CheckName(const std::string& name, const char* what) {
  bool ok = !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-/") ==
                std::string::npos;
  if (!ok) throw LoadError(std::string("\"") + name + "\" is not a valid " + what + " name");
}

// Fills just the members that `kind` uses, so a vector keeps v[3] at 0. A FieldError from the
// vector or colour loader is left for ReadTrack to catch.
AnimValue ReadValue(const json& j, AnimValueKind kind) {
  AnimValue v;
  NoReferences none;
  switch (kind) {
    case AnimValueKind::Number:
      v.v[0] = Number(j, "the value");
      break;
    case AnimValueKind::Vector: {
      Vec3 p;
      FieldTraits<Vec3>::Load(p, j, none);
      v.v[0] = p.x, v.v[1] = p.y, v.v[2] = p.z;
      break;
    }
    case AnimValueKind::Color: {
      Color c;
      FieldTraits<Color>::Load(c, j, none);
      v.v[0] = c.r, v.v[1] = c.g, v.v[2] = c.b, v.v[3] = c.a;
      break;
    }
    case AnimValueKind::Flag:
      if (!j.is_boolean()) throw Bad("the value must be true or false, got " + j.dump());
      v.flag = j.get<bool>();
      break;
    case AnimValueKind::Text:
      if (!j.is_string()) throw Bad("the value must be a name, got " + j.dump());
      v.text = j.get<std::string>();
      break;
  }
  return v;
}

// Leaves a track with at least one key, all inside 0 to `duration` and in strictly increasing
// time; AnimTrack::Sample relies on this and does not test it.
AnimTrack ReadTrack(const json& j, float duration, const std::string& what) {
  CheckKeys(j, {"path", "property", "keys"}, what);
  AnimTrack t;
  if (j.contains("path")) {
    if (!j["path"].is_string()) throw Bad(what + ": \"path\" must be a string");
    t.path = j["path"].get<std::string>();
  }
  t.property = Text(j, "property", what);
  const auto* bindings = FindAnimatedProperty(t.property);
  if (!bindings) {
    std::string known;
    for (auto& n : AnimatedPropertyNames()) known += (known.empty() ? "" : ", ") + n;
    throw Bad(what + ": unknown property \"" + t.property + "\" (known: " + known + ")");
  }
  t.kind = bindings->front().kind;
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    throw Bad(what + ": \"keys\" must be a list of [time, value]");
  for (size_t i = 0; i < j["keys"].size(); ++i) {
    const json& k = j["keys"][i];
    std::string at = what + ": key " + std::to_string(i);
    if (!k.is_array() || k.size() != 2) throw Bad(at + ": a key is [time, value]");
    AnimKey key;
    key.time = Number(k[0], at + ": the time");
    if (key.time < 0 || key.time > duration) throw Bad(at + ": the time lies outside the clip");
    // Equal times are refused too: Sample divides by the gap between neighbouring keys, and two
    // keys at 0.2 would make that gap zero.
    if (!t.keys.empty() && key.time <= t.keys.back().time) throw Bad(at + ": times must increase");
    try {
      key.value = ReadValue(k[1], t.kind);
      // Which registration will bind is not known until there is an object, so the value has to
      // pass the check of each one.
      for (auto& p : *bindings)
        if (p.check) p.check(key.value);
    } catch (const FieldError& e) {
      throw Bad(at + ": " + e.what());
    } catch (const Bad& e) {
      throw Bad(at + ": " + e.what());
    }
    t.keys.push_back(std::move(key));
  }
  return t;
}

AnimEvent ReadEvent(const json& j, float duration, const std::string& what) {
  CheckKeys(j, {"time", "method", "arg"}, what);
  AnimEvent e;
  if (!j.contains("time")) throw Bad(what + ": \"time\" is missing");
  e.time = Number(j["time"], what + ": the time");
  if (e.time < 0 || e.time > duration) throw Bad(what + ": the time lies outside the clip");
  e.method = Text(j, "method", what);
  if (j.contains("arg")) {
    const json& a = j["arg"];
    // Integers must be tried before general numbers, since is_number() holds for both: 1 is stored
    // as an int and 1.0 as a float. Null matches no branch and is refused; leaving the key out is
    // the way to pass no argument.
    if (a.is_boolean()) e.arg = a.get<bool>();
    else if (a.is_number_integer()) e.arg = Whole(a, what + ": \"arg\"");
    else if (a.is_number()) e.arg = Number(a, what + ": \"arg\"");
    else if (a.is_string()) e.arg = a.get<std::string>();
    else throw Bad(what + ": \"arg\" must be a number, a string or true/false");
  }
  return e;
}

std::shared_ptr<AnimationClip> ReadClip(const json& j, const std::string& name) {
  CheckKeys(j, {"duration", "loop", "tracks", "events"}, "the clip");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  if (!j.contains("duration")) throw Bad("the clip needs a \"duration\"");
  clip->duration = Number(j["duration"], "\"duration\"");
  // Written as a negation so that NaN would fail as well. Playback divides by the duration.
  if (!(clip->duration > 0)) throw Bad("\"duration\" must be above 0");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) throw Bad("\"loop\" must be true or false");
    clip->loop = j["loop"].get<bool>();
  }
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) throw Bad("\"tracks\" must be a list");
    for (size_t i = 0; i < j["tracks"].size(); ++i)
      clip->tracks.push_back(ReadTrack(j["tracks"][i], clip->duration, "track " + std::to_string(i)));
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) throw Bad("\"events\" must be a list");
    for (size_t i = 0; i < j["events"].size(); ++i)
      clip->events.push_back(ReadEvent(j["events"][i], clip->duration, "event " + std::to_string(i)));
    // Events, unlike keys, may stand in any order in the file. The stable sort keeps those of
    // equal time as written: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  return clip;
}

std::string ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Bool: return "true or false";
  }
  return "?";
}

// An int is accepted where a float is wanted because JSON 1 was read as an int; the animator
// converts it at the call. The reverse is refused, so 1.5 does not fit an int method.
bool ArgFits(ArgKind want, const MethodArg& arg) {
  switch (want) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Int: return std::holds_alternative<int>(arg);
    case ArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    case ArgKind::String: return std::holds_alternative<std::string>(arg);
    case ArgKind::Bool: return std::holds_alternative<bool>(arg);
  }
  return false;
}

}  // namespace

// Needs at least one key. The two early returns also put `time` strictly between the first and
// last key, so upper_bound can yield neither begin() nor end() and both neighbours exist.
AnimValue AnimTrack::Sample(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  // Stepping kinds hold the earlier value right up to the next key. upper_bound passes over a key
  // at exactly `time`, so a new value shows from its own time on.
  if (kind == AnimValueKind::Flag || kind == AnimValueKind::Text) return a.value;
  // With keys [0, 0] and [0.5, 3], time 0.25 gives f = 0.5 and the value 1.5.
  float f = (time - a.time) / (b.time - a.time);
  AnimValue out;
  for (int i = 0; i < 4; ++i) out.v[i] = Lerp(a.value.v[i], b.value.v[i], f);
  return out;
}

// The pointer goes into `states`, so whoever keeps it must also keep the controller alive and the
// list unchanged.
const AnimatorState* AnimatorController::FindState(const std::string& state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

bool AnimatorController::HasTrigger(const std::string& trigger) const {
  for (auto& t : transitions)
    if (t.trigger == trigger) return true;
  return false;
}

// Goes through the clip of every state, also of those no transition leads to, so a track that
// finds no target is reported here and not when its state is first entered.
void AnimatorController::CheckAgainst(const Object& root) const {
  for (auto& state : states) {
    const AnimationClip& clip = *state.clip;
    auto fail = [&](const std::string& msg) { throw LoadError(clip.file + ": " + msg); };
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
      const AnimTrack& t = clip.tracks[i];
      std::string what = "track " + std::to_string(i) + " (" + t.property + ")";
      // bind() takes a non-const object; the writer it returns is only tested here and then
      // dropped, so no value is written through it.
      Object* target = t.path.empty() ? const_cast<Object*>(&root) : root.Find(t.path);
      if (!target) fail(what + ": no object \"" + t.path + "\" below " + root.name);
      const auto& bindings = *FindAnimatedProperty(t.property);
      bool bound = std::any_of(bindings.begin(), bindings.end(),
                               [&](const AnimatedProperty& p) { return bool(p.bind(*target)); });
      if (!bound) {
        std::string needs;
        for (auto& p : bindings) needs += (needs.empty() ? "" : " or ") + p.needs;
        fail(what + ": " + target->name + " has nothing to animate (it needs " + needs + ")");
      }
    }
    for (auto& e : clip.events) {
      const MethodInfo* found = nullptr;
      // Looks at the root's own components and not at those of its children, as FireEvents calls
      // no others. The first type that has the method decides which argument is wanted.
      for (auto& c : root.components())
        if (c->type())
          if (const MethodInfo* m = c->type()->FindMethod(e.method)) {
            found = m;
            break;
          }
      std::ostringstream what;
      what << "event \"" << e.method << "\" at " << e.time << " s";
      if (!found) fail(what.str() + ": no component of " + root.name + " has that method");
      if (!ArgFits(found->arg, e.arg)) fail(what.str() + ": the method takes " + ArgKindName(found->arg));
    }
  }
}

json AnimationLibrary::Read(const std::filesystem::path& file) const {
  return loader_ ? loader_->ReadFile(file) : ReadJsonFile(file);
}

// An entry is stored only after a complete read, so a clip that failed is tried again at the next
// call, and callers asking for the same name share one object.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  CheckName(name, "clip");
  std::filesystem::path p = ContentPrefetch::ClipFile(root_, name);
  json doc = Read(p);
  std::shared_ptr<AnimationClip> clip;
  try {
    clip = ReadClip(doc, name);
  } catch (const Bad& e) {
    throw LoadError(p.string() + ": " + e.what());
  } catch (const json::exception& e) {  // what the checks do not foresee
    throw LoadError(p.string() + ": " + e.what());
  }
  clip->file = p.string();
  clips_[name] = clip;
  return clip;
}

// Reads all states first and then tests `default`, `next` and the transitions, so these may name a
// state that stands further down. Animator dereferences what FindState returns for them without a
// test.
std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
  auto it = controllers_.find(name);
  if (it != controllers_.end()) return it->second;
  CheckName(name, "animator controller");
  std::filesystem::path p = ContentPrefetch::ControllerFile(root_, name);
  json doc = Read(p);
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  c->file = p.string();
  try {
    CheckKeys(doc, {"default", "states", "transitions"}, "the controller");
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
      throw Bad("\"states\" must be a non-empty list");
    for (auto& sj : doc["states"]) {
      CheckKeys(sj, {"name", "clip", "speed", "next"}, "a state");
      AnimatorState s;
      s.name = Text(sj, "name", "a state");
      std::string what = "state \"" + s.name + "\"";
      if (c->FindState(s.name)) throw Bad(what + " is there twice");
      if (!sj.contains("clip")) throw Bad(what + ": \"clip\" is missing");
      if (sj["clip"].is_string()) {
        try {
          s.clip = Clip(sj["clip"].get<std::string>());
        } catch (const LoadError& e) {
          throw Bad(what + ": " + e.what());
        }
      } else {
        // An inline clip takes its state's name and stays out of clips_, so no other controller
        // can pick it up by name. A value that is neither a string nor an object is refused by
        // CheckKeys in ReadClip.
        std::shared_ptr<AnimationClip> inline_;
        try {
          inline_ = ReadClip(sj["clip"], s.name);
        } catch (const Bad& e) {
          throw Bad(what + ": " + e.what());
        }
        inline_->file = p.string() + " (state \"" + s.name + "\")";
        s.clip = inline_;
      }
      if (sj.contains("speed")) s.speed = Number(sj["speed"], what + ": \"speed\"");
      if (sj.contains("next")) s.next = Text(sj, "next", what);
      c->states.push_back(std::move(s));
    }
    c->defaultState = doc.contains("default") ? Text(doc, "default", "the controller")
                                              : c->states.front().name;
    if (!c->FindState(c->defaultState))
      throw Bad("the default state \"" + c->defaultState + "\" is not a state");
    for (auto& s : c->states)
      if (!s.next.empty() && !c->FindState(s.next))
        throw Bad("state \"" + s.name + "\": the next state \"" + s.next + "\" is not a state");
    if (doc.contains("transitions")) {
      if (!doc["transitions"].is_array()) throw Bad("\"transitions\" must be a list");
      // TakeTransition takes the first match, so list order is priority. File order holds within
      // each group: lock to A, any to B, any to C is stored as B, C, A.
      std::vector<AnimatorTransition> fromAny, fromState;
      for (size_t i = 0; i < doc["transitions"].size(); ++i) {
        const json& tj = doc["transitions"][i];
        std::string what = "transition " + std::to_string(i);
        CheckKeys(tj, {"from", "trigger", "to"}, what);
        AnimatorTransition t;
        if (tj.contains("from")) t.from = Text(tj, "from", what);
        t.trigger = Text(tj, "trigger", what);
        t.to = Text(tj, "to", what);
        if (!t.from.empty() && !c->FindState(t.from))
          throw Bad(what + ": \"" + t.from + "\" is not a state");
        if (!c->FindState(t.to)) throw Bad(what + ": \"" + t.to + "\" is not a state");
        (t.from.empty() ? fromAny : fromState).push_back(std::move(t));
      }
      c->transitions = std::move(fromAny);
      c->transitions.insert(c->transitions.end(), fromState.begin(), fromState.end());
    }
  } catch (const Bad& e) {
    throw LoadError(p.string() + ": " + e.what());
  } catch (const FieldError& e) {
    throw LoadError(p.string() + ": " + e.what());
  } catch (const json::exception& e) {
    throw LoadError(p.string() + ": " + e.what());
  }
  controllers_[name] = c;
  return c;
}

}  // namespace eng
