/*
 * Plays a controller's states on an object tree. The animation service calls Advance on each
 * active animator once a frame: it takes at most one triggered transition, moves the state's time,
 * writes the sampled pose, fires the events passed and may run on into the next state. Enter is
 * the one way into a state and counts up `entered_`, by which FireEvents and Advance notice that a
 * called method changed the state under them. Until a controller is adopted, Advance does nothing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentDir.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace eng {

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(300, [](World& w) { w.Install<AnimatorService>(w); });
  return true;
}();

// A chain of states that each end within one update is cut here rather than spun for ever.
constexpr int kMaxStatesPerUpdate = 8;

MethodArg ArgFor(ArgKind want, const MethodArg& arg) {
  if (want == ArgKind::Float && std::holds_alternative<int>(arg)) return float(std::get<int>(arg));
  return arg;
}

}  // namespace

AnimationLibrary& AnimatorService::library() {
  if (!library_) {
    SceneManager* scenes = world_.Get<SceneManager>();
    library_ = std::make_unique<AnimationLibrary>(scenes ? scenes->loader().root() : ContentDir(),
                                                  scenes ? &scenes->loader() : nullptr);
  }
  return *library_;
}

void AnimatorService::Animate() {
  const Time& time = world_.time();
  float scaled = time.deltaTime;
  float unscaled = std::min(time.unscaledDeltaTime, Time::kMaximumDeltaTime);
  // Events may add animators (instantiated objects); those start next frame.
  size_t n = animators_.size();
  // Goes by index because Add() may grow the vector during the loop, which would invalidate
  // iterators. Dead handles are removed afterwards, so that no index shifts on the way.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].get();
    if (a && a->IsActiveAndEnabled())
      a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

void Animator::SetController(const std::string& name) {
  AnimatorService* service = world().Get<AnimatorService>();
  if (!service) throw std::logic_error("no animation service in this world");
  auto c = service->library().Controller(name);
  // The check comes before any change, so when it throws the animator keeps its old controller and
  // state.
  c->CheckAgainst(object());
  controller = name;
  Adopt(std::move(c));
}

void Animator::ContentLoaded() {
  if (controller.empty()) return;
  try {
    SetController(controller);
  } catch (const LoadError& e) {
    throw FieldError(e.what());
  }
}

void Animator::Created() {
  if (AnimatorService* service = world().Get<AnimatorService>()) service->Add(*this);
  // Copies made at run time carry the controller's name only.
  if (!controller_ && !controller.empty()) {
    try {
      SetController(controller);
    } catch (const LoadError& e) {
      LogError(object().Path() + ": animator: " + e.what());
    }
  }
}

void Animator::Adopt(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  // The old pointer led into the controller just let go, which may be gone by now.
  state_ = nullptr;
  Enter(*controller_->FindState(controller_->defaultState));
}

void Animator::Enter(const AnimatorState& state, double time) {
  state_ = &state;
  stateTime_ = time;
  fresh_ = true;
  ++entered_;
  writers_.clear();
  for (auto& track : state.clip->tracks) {
    Object* target = track.path.empty() ? &object() : object().Find(track.path);
    AnimWriter w;
    // A track without a target still gets an empty writer, which keeps writers_ and the clip's
    // tracks on the same indexes for ApplyPose.
    if (target)
      for (auto& p : *FindAnimatedProperty(track.property))
        if ((w = p.bind(*target))) break;
    writers_.push_back(std::move(w));
  }
}

void Animator::WarnOnce(const std::string& what) {
  if (warned_.insert(what).second)
    LogWarning(object().Path() + ": animator" + (controller_ ? " " + controller_->name : "") +
               ": " + what);
}

void Animator::SetTrigger(std::string name) {
  if (!controller_) return WarnOnce("no controller for the trigger \"" + name + "\"");
  if (!controller_->HasTrigger(name)) return WarnOnce("no trigger \"" + name + "\"");
  triggers_.insert(std::move(name));
}

void Animator::ResetTrigger(std::string name) { triggers_.erase(name); }

void Animator::Play(std::string state) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) return WarnOnce("no state \"" + state + "\"");
  Enter(*s);
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

float Animator::normalizedTime() const {
  return state_ ? float(stateTime_ / state_->clip->duration) : 0.f;
}

// The first match in list order wins and uses up its trigger; other set triggers wait for a later
// update.
bool Animator::TakeTransition() {
  for (auto& t : controller_->transitions) {
    if (!t.from.empty() && t.from != state_->name) continue;
    auto it = triggers_.find(t.trigger);
    if (it == triggers_.end()) continue;
    triggers_.erase(it);
    Enter(*controller_->FindState(t.to));
    return true;
  }
  return false;
}

void Animator::ApplyPose(float clipTime) {
  const auto& tracks = state_->clip->tracks;
  for (size_t i = 0; i < tracks.size(); ++i)
    if (writers_[i]) writers_[i](tracks[i].Sample(clipTime));
}

// The window leaves out `from` and includes `to`, so an event on the border of two updates fires
// once; `inclusiveFrom` lets one at 0 fire after entry. In a loop `k` numbers the rounds: for a
// 0.5 s clip going from 0.4 to 1.2, k runs from 0 to 2 and an event at 0.1 falls at 0.1, 0.6 and
// 1.1, of which the last two fire.
void Animator::FireEvents(double from, double to, bool inclusiveFrom) {
  const AnimationClip& clip = *state_->clip;
  if (clip.events.empty()) return;
  unsigned entry = entered_;
  double dur = clip.duration;
  long first = clip.loop ? long(std::floor(from / dur)) : 0;
  long last = clip.loop ? long(std::floor(to / dur)) : 0;
  for (long k = first; k <= last; ++k) {
    for (const AnimEvent& e : clip.events) {
      double at = k * dur + e.time;
      if (at > to || at < from || (at == from && !inclusiveFrom)) continue;
      // Handles, because a called method may destroy components; each is looked up again just
      // before its call.
      std::vector<Handle<Component>> targets;
      for (auto& c : object().components()) targets.emplace_back(c.get());
      for (auto& h : targets) {
        Component* c = h.get();
        if (!c || !c->type()) continue;
        if (const MethodInfo* m = c->type()->FindMethod(e.method)) m->call(*c, ArgFor(m->arg, e.arg));
      }
      // A method that moved the animator to another state ends this clip's events.
      if (entered_ != entry || !controller_) return;
    }
  }
}

void Animator::Advance(float dt) {
  if (!state_ || !(dt > 0)) return;
  TakeTransition();
  double step = double(dt) * speed * state_->speed;
  for (int chained = 0; step > 0 && chained < kMaxStatesPerUpdate; ++chained) {
    const AnimationClip& clip = *state_->clip;
    double from = stateTime_;
    double to = from + step;
    bool fresh = fresh_;
    unsigned entry = entered_;
    // Both are stored before the pose and the events, since a method called there may Play()
    // another state, whose new values must not be overwritten.
    fresh_ = false;
    stateTime_ = to;
    if (clip.loop) {
      ApplyPose(float(std::fmod(to, double(clip.duration))));
      FireEvents(from, to, fresh);
      return;
    }
    double end = clip.duration;
    ApplyPose(float(std::min(to, end)));
    if (from < end || fresh) FireEvents(from, std::min(to, end), fresh);
    if (entered_ != entry || to < end || state_->next.empty()) return;
    Enter(*controller_->FindState(state_->next));
    // The rest of the step passes on: from 0.4 with a step of 0.3 in a 0.5 s clip, 0.2 is left for
    // the next state.
    step = to - end;
  }
}

}  // namespace eng

using eng::Animator;
// Clip events can reach these methods too, since the animator is among its own object's
// components; a clip may thus call Play on the animator that is playing it.
PE_COMPONENT(Animator, eng::Component) {
  t.Field("controller", &Animator::controller);
  t.Field("updateMode", &Animator::updateMode);
  t.Field("speed", &Animator::speed);
  t.Method("SetTrigger", &Animator::SetTrigger);
  t.Method("ResetTrigger", &Animator::ResetTrigger);
  t.Method("Play", &Animator::Play);
}
