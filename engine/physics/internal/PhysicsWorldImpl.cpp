/*
 * Sets up the Box2D world with this object as its contact listener and filter, and loads the table
 * of layers that collide. Layers reads the table on first use, and ShouldCollide consults it for
 * Box2D's pairs and for KinematicPass. A successful load ends in Refilter, so that existing
 * contacts are judged by the new table.
 */
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace eng {

using namespace physics_detail;

PhysicsWorld2D::Impl::Impl(World& w) : world(w), b2(b2Vec2(0.f, -9.81f)), trig(&pool), coll(&pool) {
  b2.SetContactListener(this);
  b2.SetContactFilter(this);
  slots.resize(1);  // id 0: no collider
  raw.reserve(1024);
  deliveries.reserve(1024);
  touched.reserve(1024);
  trig.reserve(1024);
  coll.reserve(4096);
}

PhysicsWorld2D::Impl::~Impl() {
  b2.SetContactListener(nullptr);
  b2.SetContactFilter(nullptr);
}

bool PhysicsWorld2D::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = slots[fa->GetUserData().pointer].collider;
  Collider2D* b = slots[fb->GetUserData().pointer].collider;
  if (!a || !b) return false;
  return layers.Collide(LayerOf(*a), LayerOf(*b));  // loaded before any step
}

const LayerTable& PhysicsWorld2D::Impl::Layers() {
  if (!layersLoaded) {
    // Set before the file is looked for, so a missing or broken file is not tried again at every
    // step.
    layersLoaded = true;
    std::filesystem::path root = ContentDir();
    // The scene loader's root, where there is a SceneManager, takes the place of ContentDir.
    if (auto* sm = world.Get<SceneManager>()) root = sm->loader().root();
    std::filesystem::path file = root / "physics" / "layers.json";
    if (std::filesystem::exists(file)) LoadLayersFile(file);
  }
  return layers;
}

bool PhysicsWorld2D::Impl::LoadLayersFile(const std::filesystem::path& file) {
  layersLoaded = true;
  std::ifstream in(file);
  if (!in) {
    LogWarning("physics layers: cannot read " + file.string() +
               "; every layer collides with every other");
    layers = LayerTable();
    return false;
  }
  try {
    layers = LayerTable::FromJson(ReadJsonFile(file), file.string());
  } catch (const std::exception& e) {
    std::string what = e.what();
    // Adds the file name only if the message does not already begin with it.
    if (what.rfind(file.string(), 0) != 0) what = file.string() + ": " + what;
    LogWarning("physics layers: " + what + "; every layer collides with every other");
    layers = LayerTable();
    return false;
  }
  Refilter();
  return true;
}

void PhysicsWorld2D::Impl::Refilter() {
  // The trace keeps its own copy of each table and the entry names it by index: the second table
  // loaded is recorded as n = 1.
  if (tap.trace) {
    tap.trace->layerTables.push_back(layers);
    PhysicsTrace::Entry e;
    e.n = int32_t(tap.trace->layerTables.size() - 1);
    tap.trace->Add(PhysicsTrace::Op::Refilter, nullptr, e);
  }
  // Trigger overlaps between kinematic and static bodies depend on the layers too, so the next
  // KinematicPass must look again even if nothing moved.
  kinDirty = true;
  for (b2Body* b = b2.GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    b->SetAwake(true);  // a sleeping pair is filtered again only once a body wakes
  }
}

}  // namespace eng
