/*
 * Turns each contact callback into one line of a log shared by the whole process, then runs the
 * matching hook if a test has set one. The line is written before the hook runs, so whatever the
 * hook sets off is logged after it. Lines pile up until someone clears the log.
 */
#include "tests/engine/physics/ContactProbe.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"

namespace test {

std::vector<std::string>& ContactProbe::Log() {
  static std::vector<std::string> log;
  return log;
}

int ContactProbe::Count(const std::string& line) {
  return int(std::count(Log().begin(), Log().end(), line));
}

// With label "Zone", "triggerEnter" and "Drop" this gives "Zone.triggerEnter Drop"; an empty
// `other` drops the space too, as in "Zone.step".
void ContactProbe::Note(const std::string& what, const std::string& other) {
  Log().push_back(label + "." + what + (other.empty() ? "" : " " + other));
}

void ContactProbe::PhysicsStep() {
  if (logSteps) Note("step", "");
}

void ContactProbe::TriggerEnter(eng::Collider2D& other) {
  Note("triggerEnter", other.object().name);
  if (onTriggerEnter) onTriggerEnter(*this, other);
}

void ContactProbe::TriggerStay(eng::Collider2D& other) {
  Note("triggerStay", other.object().name);
  if (onTriggerStay) onTriggerStay(*this, other);
}

void ContactProbe::TriggerExit(eng::Collider2D& other) {
  Note("triggerExit", other.object().name);
  if (onTriggerExit) onTriggerExit(*this, other);
}

void ContactProbe::CollisionEnter(const eng::Collision2D& c) {
  Note("collisionEnter", c.object().name);
  // Stored ahead of the hook, which can find this contact at the back.
  collisions.push_back(c);
  if (onCollisionEnter) onCollisionEnter(*this, c);
}

void ContactProbe::CollisionExit(const eng::Collision2D& c) {
  Note("collisionExit", c.object().name);
  if (onCollisionExit) onCollisionExit(*this, c);
}

void ContactProbe::ParticleCollision(eng::Object& other) {
  Note("particle", other.name);
  if (onParticle) onParticle(*this, other);
}

}  // namespace test

using test::ContactProbe;
PE_COMPONENT(ContactProbe, eng::Component) {
  t.Field("label", &ContactProbe::label);
  t.Field("logSteps", &ContactProbe::logSteps);
}
