#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace test {

// Writes every contact its object receives to a shared log, "Floor.collisionEnter Drop", and
// runs an optional action for each, so tests can switch things off from inside a delivery.
class ContactProbe : public eng::Component {
 public:
  std::string label = "?";
  bool logSteps = false;  // also log "Label.step" at each physics step

  std::function<void(ContactProbe&, eng::Collider2D&)> onTriggerEnter, onTriggerStay, onTriggerExit;
  std::function<void(ContactProbe&, const eng::Collision2D&)> onCollisionEnter, onCollisionExit;
  std::function<void(ContactProbe&, eng::Object&)> onParticle;
  std::vector<eng::Collision2D> collisions;  // as received, valid only during the test step

  static std::vector<std::string>& Log();
  // How many lines of the log are exactly `line`.
  static int Count(const std::string& line);

  void TriggerEnter(eng::Collider2D& other) override;
  void TriggerStay(eng::Collider2D& other) override;
  void TriggerExit(eng::Collider2D& other) override;
  void CollisionEnter(const eng::Collision2D& c) override;
  void CollisionExit(const eng::Collision2D& c) override;
  void ParticleCollision(eng::Object& other) override;

 protected:
  void PhysicsStep() override;

 private:
  void Note(const std::string& what, const std::string& other);
};

}  // namespace test
