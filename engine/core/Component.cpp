/*
 * Hands a component's named calls and routines to the world's scheduler, and tells the world when
 * the enabled flag flips. Names to be run are resolved to registered methods first, so a misspelt
 * one throws at the call and not when its delay runs out. Cancelling and IsInvoking pass the bare
 * name on without that check.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Throws instead of returning null, so callers use the result unchecked.
const MethodInfo& Method(const Component& c, std::string_view name) {
  const MethodInfo* m = c.type() ? c.type()->FindMethod(name) : nullptr;
  if (!m) {
    std::string type = c.type() ? c.type()->name : "an unregistered component";
    throw std::logic_error("no method \"" + std::string(name) + "\" on " + type + " of " +
                           c.object().Path());
  }
  return *m;
}
}  // namespace

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the world is told, so EnabledChanged already reads the new value.
  enabled_ = on;
  object_->world().EnabledChanged(*this);
}

void Component::Invoke(std::string_view method, float delay) {
  world().scheduler().Invoke(*this, Method(*this, method), delay, 0);
}

// An interval of 0 makes this the same request as Invoke.
void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
  world().scheduler().Invoke(*this, Method(*this, method), delay, interval);
}

void Component::CancelInvoke(std::string_view method) { world().scheduler().Cancel(*this, method); }

void Component::CancelInvoke() { world().scheduler().CancelAll(*this); }

bool Component::IsInvoking(std::string_view method) const {
  return world().scheduler().IsPending(*this, method);
}

void Component::Call(std::string_view method, const MethodArg& arg) {
  Method(*this, method).call(*this, arg);
}

// A return of 0 means nothing was started.
int Component::StartRoutine(Routine routine) {
  // A routine cannot run on an inactive object; like a plain call on one, it does nothing.
  if (!object_->activeInHierarchy()) return 0;
  return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(int id) { world().scheduler().Stop(id); }

void Component::StopAllRoutines() { world().scheduler().StopAll(*this); }

}  // namespace eng
