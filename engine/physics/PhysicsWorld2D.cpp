/*
 * Puts the public physics interface in front of Impl, which holds the Box2D world, the layer
 * table, the body records and the tap that records changes. An installer registered during static
 * initialisation gives a World its physics service, which Of then finds.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/runtime/Runtime.h"

namespace eng {

using namespace physics_detail;

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(100, [](World& w) { w.Install<PhysicsWorld2D>(w); });
  return true;
}();

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

PhysicsWorld2D* PhysicsWorld2D::Of(World& world) { return world.Get<PhysicsWorld2D>(); }

Vec2 PhysicsWorld2D::gravity() const { return V(impl_->b2.GetGravity()); }

void PhysicsWorld2D::SetGravity(Vec2 g) {
  if (impl_->tap.trace) impl_->tap.trace->Add(PhysicsTrace::Op::SetGravity, nullptr, {.v = B(g)});
  impl_->b2.SetGravity(B(g));
  // Box2D does not apply gravity to sleeping bodies, so resting ones would ignore the new value.
  for (auto& rec : impl_->bodies) impl_->tap.SetAwake(rec->body, true);
}

const LayerTable& PhysicsWorld2D::layers() { return impl_->Layers(); }

void PhysicsWorld2D::SetLayers(const LayerTable& table) {
  impl_->layers = table;
  impl_->layersLoaded = true;
  impl_->Refilter();
}

bool PhysicsWorld2D::LoadLayersFile(const std::filesystem::path& file) {
  return impl_->LoadLayersFile(file);
}

void PhysicsWorld2D::PhysicsStep(float dt) {
  // Copied at each step, so a change to the public counts takes effect from the next step.
  impl_->velocityIterations = velocityIterations;
  impl_->positionIterations = positionIterations;
  impl_->Step(dt);
}

void PhysicsWorld2D::SetTrace(PhysicsTrace* trace) { impl_->tap.trace = trace; }

std::vector<Vec2> PhysicsWorld2D::BodyPlaces() const {
  std::vector<Vec2> out;
  // The eng:: is needed: inside the class the bare name finds this member instead of the free
  // function.
  for (b2Vec2 p : eng::BodyPlaces(impl_->b2)) out.push_back(V(p));
  return out;
}

size_t PhysicsWorld2D::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld2D::TouchingPairCount() const { return impl_->trig.size() + impl_->coll.size(); }

}  // namespace eng
