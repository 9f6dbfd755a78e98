/*
 * Runs delayed method calls and coroutines for components against the clock in Time. Run takes the
 * due calls first and then the routines; each entry carries the frame in which it was added or
 * last ran, so Run leaves it alone until a later frame. Cancelled calls and ended routines are
 * only marked while the lists are in use, and Run erases them after each pass. Entries also hold a
 * life token, which Run checks before it touches the component.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  calls_.clear();
  // Start released these handles from their Routine objects, so nothing else destroys the
  // suspended coroutines.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

void Scheduler::Invoke(Component& target, const MethodInfo& method, float delay, float interval) {
  // A negative delay counts as 0. Even then the call waits for a later frame: one added in frame
  // 10 runs in frame 11 at the earliest.
  calls_.push_back(Call{&target, target.life(), &method, time_->time + std::max(0.f, delay),
                        std::max(0.f, interval), nextSeq_++, time_->frameCount});
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
  for (auto& c : calls_)
    if (c.target == &target && c.method->name == method) c.cancelled = true;
}

void Scheduler::CancelAll(const Component& target) {
  for (auto& c : calls_)
    if (c.target == &target) c.cancelled = true;
}

bool Scheduler::IsPending(const Component& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.life->alive && c.target == &target && c.method->name == method;
  });
}

int Scheduler::Start(Component& owner, Routine routine) {
  Running r{nextRoutine_++, &owner, owner.life(), routine.Release(), time_->frameCount};
  // Ids start at 1, so 0 can stand for an empty routine that was never started.
  if (!r.handle) return 0;
  int id = r.id;
  // A routine runs at once up to its first wait, like a plain call.
  if (Resume(r)) routines_.push_back(r);
  return id;
}

void Scheduler::Kill(Running& r) {
  if (!r.handle) return;
  if (std::find(resuming_.begin(), resuming_.end(), r.id) != resuming_.end()) {
    killed_.push_back(r.id);  // a coroutine cannot be destroyed from inside itself
    return;
  }
  r.handle.destroy();
  r.handle = {};
}

void Scheduler::Stop(int id) {
  for (auto& r : routines_)
    if (r.id == id) Kill(r);
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == &owner) Kill(r);
}

bool Scheduler::Resume(Running& r) {
  auto& p = r.handle.promise();
  resuming_.push_back(r.id);
  r.handle.resume();
  resuming_.pop_back();
  // Kill left this coroutine intact because it was still running; now that it has yielded, it can
  // be destroyed.
  if (auto k = std::find(killed_.begin(), killed_.end(), r.id); k != killed_.end()) {
    killed_.erase(k);
    r.handle.destroy();
    r.handle = {};
    return false;
  }
  if (p.error) {
    // The promise lives inside the coroutine frame, so the exception is copied out before
    // destroy() frees it.
    auto error = p.error;
    r.handle.destroy();
    r.handle = {};
    std::rethrow_exception(error);
  }
  if (r.handle.done()) {
    // The flag is shared with a routine waiting on this one, so it outlives the frame destroyed
    // next.
    p.done->done = true;
    r.handle.destroy();
    r.handle = {};
    return false;
  }
  r.frame = time_->frameCount;
  p.waitTaken = true;
  p.waitStart = std::holds_alternative<WaitRealSeconds>(p.wait) ? time_->unscaledTime : time_->time;
  if (p.child) {
    // The child runs at once to its first wait. Even if it finishes there, the parent resumes in a
    // later frame, because r.frame was just set to this one.
    Routine child = std::move(*p.child);
    p.child.reset();
    Start(*r.owner, std::move(child));
  }
  return true;
}

bool Scheduler::Ready(Running& r) {
  if (r.frame >= time_->frameCount) return false;
  auto& p = r.handle.promise();
  return std::visit(
      [&](auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        // The tolerance absorbs rounding in the clock: a 0.5 second wait begun at 2.0 is over from
        // 2.499999.
        if constexpr (std::is_same_v<W, WaitSeconds>)
          return time_->time - p.waitStart >= w.seconds - kEpsilon;
        else if constexpr (std::is_same_v<W, WaitRealSeconds>)
          return time_->unscaledTime - p.waitStart >= w.seconds - kEpsilon;
        else if constexpr (std::is_same_v<W, WaitUntil>)
          return !w.condition || w.condition();
        else if constexpr (std::is_same_v<W, std::shared_ptr<Routine::Done>>)
          return !w || w->done;
        else
          return true;
      },
      p.wait);
}

void Scheduler::Run() {
  // Due calls in the order they fall due; calls scheduled while these run wait for their turn.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && c.frame < time_->frameCount && time_->time >= c.due - kEpsilon)
      due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                          : calls_[a].seq < calls_[b].seq;
  });
  // A called method may add calls and reallocate the list, or clear it, so each due call is looked
  // up again by its sequence number.
  std::vector<uint64_t> seqs;
  for (size_t i : due) seqs.push_back(calls_[i].seq);
  for (uint64_t seq : seqs) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == seq; });
    if (it == calls_.end() || it->cancelled || !it->life->alive) continue;
    // Copied out because the iterator may be invalid once the method runs.
    Component* target = it->target;
    const MethodInfo* method = it->method;
    if (it->interval > 0) {
      // Counts from the previous due time, not from now, so late frames cause no drift. A call due
      // at 1.0 with interval 0.1 that runs at 1.25 is next due at 1.1, and catches up by one run
      // per frame.
      it->due += it->interval;
      it->frame = time_->frameCount;
    } else {
      // Marked before the call, so the method may schedule itself again and IsPending no longer
      // reports this entry.
      it->cancelled = true;
    }
    method->call(*target, {});
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.life->alive; });

  // Routines started during the loop have already run to their first wait, so the fixed count
  // leaves them for the next frame.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!routines_[i].handle) continue;
    // An inactive owner ends its routines for good; they do not resume on reactivation. The life
    // token is tested first because the owner pointer may no longer be valid.
    if (!routines_[i].life->alive || !routines_[i].owner->object().activeInHierarchy()) {
      Kill(routines_[i]);
      continue;
    }
    if (!Ready(routines_[i])) continue;
    // The list may grow while the routine runs, so it runs on a copy that is written back.
    Running r = routines_[i];
    Resume(r);
    routines_[i].handle = r.handle;
    routines_[i].frame = r.frame;
  }
  std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

}  // namespace eng
