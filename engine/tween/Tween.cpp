/*
 * Animates objects and plain numbers over time. The functions in Tween fill a shared TweenState
 * and hand it to the world's Tweens service, whose Animate advances it each frame and writes the
 * result to the target. The returned TweenRef points at the same state, so settings chained after
 * the tween was added still take effect when Animate next reads them. Ending and cancelling both
 * work through the `done` flag, and Animate drops finished entries once its pass is over.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

namespace detail {

enum class TweenKind { Move, MoveLocal, Scale, Punch, Value, RotateZ };

// `to` is the goal, except for Punch, where it is the amount added to the starting scale. RotateZ
// keeps its degrees in x. `elapsed` includes the delay.
struct TweenState {
  TweenKind kind;
  Tween::Axis axis = Tween::Axis::All;
  Handle<Object> target;
  Vec3 from, to;  // Value tweens use x
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::linear;
  bool unscaled = false, started = false, done = false, backwards = false;
  TweenRef::Loop loop = TweenRef::Loop::Restart;
  int loops = 1;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

}  // namespace detail

using detail::TweenKind;
using detail::TweenState;

TweenRef& TweenRef::SetEase(Ease e) {
  if (s_) s_->ease = e;
  return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
  if (s_) s_->delay = seconds;
  return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool unscaled) {
  if (s_) s_->unscaled = unscaled;
  return *this;
}
TweenRef& TweenRef::SetLoops(int count, Loop loop) {
  if (s_) {
    s_->loops = count;
    s_->loop = loop;
  }
  return *this;
}
TweenRef& TweenRef::SetOnUpdate(std::function<void(float)> fn) {
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}
TweenRef& TweenRef::SetOnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
bool TweenRef::IsRunning() const { return s_ && !s_->done; }
// Only marks the tween: Animate skips a marked entry when it reaches it, without calling
// onComplete.
void TweenRef::Cancel() {
  if (s_) s_->done = true;
}

namespace {

Vec3 Current(const TweenState& s, const Object& o) {
  switch (s.kind) {
    case TweenKind::Move: return o.position();
    case TweenKind::MoveLocal: return o.localPosition();
    case TweenKind::Scale:
    case TweenKind::Punch: return o.localScale();
    case TweenKind::RotateZ: return {o.localEulerAngles().z, 0, 0};
    case TweenKind::Value: return s.from;
  }
  return {};
}

// Apply passes the live position as `base`, so MoveX and MoveY can run on one object together
// without undoing each other.
Vec3 WithAxis(Tween::Axis axis, Vec3 base, Vec3 v) {
  switch (axis) {
    case Tween::Axis::All: return v;
    case Tween::Axis::X: return {v.x, base.y, base.z};
    case Tween::Axis::Y: return {base.x, v.y, base.z};
    case Tween::Axis::Z: return {base.x, base.y, v.z};
  }
  return v;
}

void Apply(TweenState& s, float t) {
  float k = Evaluate(s.ease, t);
  // Value tweens return before the target is looked up, since their only output is the callback.
  if (s.kind == TweenKind::Value) {
    float v = Lerp(s.from.x, s.to.x, k);
    if (s.onUpdate) s.onUpdate(v);
    return;
  }
  Object* o = s.target.get();
  if (!o) return;
  // The punch curve is 0 at both ends, so the scale finishes at `from`. At t = 0.1 it is 1 * 0.81
  // * 1.6 = 1.296, so an amount of 0.1 on a scale of 1 shows about 1.13.
  Vec3 v = s.kind == TweenKind::Punch ? s.from + s.to * Evaluate(Ease::punch, t)
                                      : s.from + (s.to - s.from) * k;
  switch (s.kind) {
    case TweenKind::Move: o->SetPosition(WithAxis(s.axis, o->position(), v)); break;
    case TweenKind::MoveLocal: o->SetLocalPosition(WithAxis(s.axis, o->localPosition(), v)); break;
    case TweenKind::Scale:
    case TweenKind::Punch: o->SetLocalScale(v); break;
    case TweenKind::RotateZ: {
      Vec3 e = o->localEulerAngles();
      o->SetLocalEulerAngles({e.x, e.y, v.x});
      break;
    }
    case TweenKind::Value: break;
  }
  // Object tweens report eased progress rather than the value written; for a punch this follows
  // `ease`, not the punch curve.
  if (s.onUpdate) s.onUpdate(k);
}

}  // namespace

TweenRef Tweens::Add(std::shared_ptr<TweenState> s) {
  running_.push_back(s);
  return TweenRef(std::move(s));
}

void Tweens::Animate() {
  const Time& time = world_.time();
  // Completion callbacks may start new tweens; those begin next frame.
  auto list = running_;
  for (auto& s : list) {
    if (s->done) continue;
    // A tween whose target is gone ends here without onComplete, and this covers Value tweens too.
    if (!s->target) {
      s->done = true;
      continue;
    }
    s->elapsed += s->unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // Time past the delay counts at once: with a delay of 0.5 and a duration of 1, an elapsed 0.55
    // starts at t = 0.05.
    if (s->elapsed < s->delay) continue;
    if (!s->started) {
      s->started = true;
      if (s->kind != TweenKind::Value) {
        // The start is read when the delay is over, not when the tween was made, so the tween sets
        // off from wherever the object is by then.
        Vec3 cur = Current(*s, *s->target);
        s->from = cur;
        // `to` is an amount here, so it must not be filled in from the current scale; the first
        // change to the object comes a frame later.
        if (s->kind == TweenKind::Punch) continue;
        // One-axis tweens keep the other axes where they are at the start.
        if (s->axis == Tween::Axis::X) s->to = {s->to.x, cur.y, cur.z};
        if (s->axis == Tween::Axis::Y) s->to = {cur.x, s->to.y, cur.z};
        if (s->axis == Tween::Axis::Z) s->to = {cur.x, cur.y, s->to.z};
      }
    }
    // A duration of zero or less jumps straight to the end instead of dividing by it.
    float t = s->duration > 0 ? (s->elapsed - s->delay) / s->duration : 1.f;
    bool end = t >= 1.f;
    float shown = std::min(t, 1.f);
    // Going backwards retraces the same eased curve from its end.
    Apply(*s, s->backwards ? 1.f - shown : shown);
    if (!end) continue;
    // A negative count is never lowered and so runs for ever; 3 goes to 2, then 1, and the third
    // play falls through to completion. The overshoot carries over: with delay 0.5 and duration 1,
    // an elapsed 1.7 becomes 0.7.
    if (s->loops < 0 || s->loops > 1) {
      if (s->loops > 1) --s->loops;
      // The time past the end belongs to the next time round, so loops do not drift.
      s->elapsed = s->duration > 0 ? s->delay + std::fmod(s->elapsed - s->delay - s->duration, s->duration)
                                   : s->delay;
      if (s->loop == TweenRef::Loop::Yoyo) s->backwards = !s->backwards;
      // Both ends shift by the same change: 0 to 2 is followed by 2 to 4. A punch is left out
      // because its `to` is not a goal.
      if (s->loop == TweenRef::Loop::Incremental && s->kind != TweenKind::Punch) {
        Vec3 change = s->to - s->from;
        s->from = s->to;
        s->to = s->to + change;
      }
      continue;
    }
    // Marked before the callback, so IsRunning and IsTweening already leave this tween out when
    // onComplete asks.
    s->done = true;
    if (s->onComplete) s->onComplete();
  }
  // Entries leave `running_` only here; until then Count includes cancelled ones.
  std::erase_if(running_, [](auto& s) { return s->done; });
}

void Tweens::Cancel(const Object& target) {
  for (auto& s : running_)
    if (s->target.get() == &target) s->done = true;
}

// A tween still waiting out its delay counts as tweening.
bool Tweens::IsTweening(const Object& target) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](auto& s) { return !s->done && s->target.get() == &target; });
}

namespace Tween {

namespace {
// Installs the service in the object's world on first need, which even a Cancel or IsTweening call
// can trigger.
Tweens& Service(const Object& o) {
  Tweens* t = o.world().Get<Tweens>();
  if (!t) t = &o.world().Install<Tweens>(o.world());
  return *t;
}

TweenRef Make(Object& target, TweenKind kind, Axis axis, Vec3 to, float seconds) {
  auto s = std::make_shared<TweenState>();
  s->kind = kind;
  s->axis = axis;
  s->target = &target;
  s->to = to;
  s->duration = seconds;
  return Service(target).Add(std::move(s));
}
}  // namespace

TweenRef Move(Object& t, Vec3 to, float s) { return Make(t, TweenKind::Move, Axis::All, to, s); }
// The zeros are placeholders: Animate replaces them with the object's own coordinates when the
// tween starts.
TweenRef MoveX(Object& t, float to, float s) { return Make(t, TweenKind::Move, Axis::X, {to, 0, 0}, s); }
TweenRef MoveY(Object& t, float to, float s) { return Make(t, TweenKind::Move, Axis::Y, {0, to, 0}, s); }
TweenRef MoveZ(Object& t, float to, float s) { return Make(t, TweenKind::Move, Axis::Z, {0, 0, to}, s); }
TweenRef MoveLocal(Object& t, Vec3 to, float s) { return Make(t, TweenKind::MoveLocal, Axis::All, to, s); }
TweenRef MoveLocalX(Object& t, float to, float s) {
  return Make(t, TweenKind::MoveLocal, Axis::X, {to, 0, 0}, s);
}
TweenRef MoveLocalY(Object& t, float to, float s) {
  return Make(t, TweenKind::MoveLocal, Axis::Y, {0, to, 0}, s);
}
TweenRef MoveLocalZ(Object& t, float to, float s) {
  return Make(t, TweenKind::MoveLocal, Axis::Z, {0, 0, to}, s);
}
TweenRef Scale(Object& t, Vec3 to, float s) { return Make(t, TweenKind::Scale, Axis::All, to, s); }
TweenRef PunchScale(Object& t, Vec3 amount, float s) {
  return Make(t, TweenKind::Punch, Axis::All, amount, s);
}
TweenRef RotateZ(Object& t, float toDegrees, float s) {
  return Make(t, TweenKind::RotateZ, Axis::All, {toDegrees, 0, 0}, s);
}
// `t` is not changed by the tween; it picks the world and bounds the tween's life. `from` is set
// here because Animate does not read a start for this kind.
TweenRef Value(Object& t, float from, float to, float s, std::function<void(float)> onUpdate) {
  auto st = std::make_shared<TweenState>();
  st->kind = TweenKind::Value;
  st->target = &t;
  st->from = {from, 0, 0};
  st->to = {to, 0, 0};
  st->duration = s;
  st->onUpdate = std::move(onUpdate);
  return Service(t).Add(std::move(st));
}
void Cancel(const Object& target) { Service(target).Cancel(target); }
bool IsTweening(const Object& target) { return Service(target).IsTweening(target); }

}  // namespace Tween

}  // namespace eng
