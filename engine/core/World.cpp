/*
 * Drives the scene tree and the frame. Adopt attaches a tree, ActivationChanged compares an
 * object's wanted state with its present one, Activate and Deactivate carry a change down the
 * tree, and Refresh turns it into component callbacks. Created components sit in live_, with their
 * hook bits beside them in liveHooks_, and Frame walks both by index. Destroy requests are only
 * queued; RunDestroyQueue tears their targets down late in the frame, after the hook loops, and
 * then closes the gaps in live_.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

namespace {
World* gCurrent = nullptr;
// Slack for rounding in summed times: a remainder a hair under 0.02 still counts as a full physics
// step, and a delayed destroy a hair early counts as due.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

// Worlds nest like a stack: each remembers the one before it and its destructor puts that one
// back, so they must be destroyed in reverse order of construction.
World::World() : scheduler_(time_), previous_(gCurrent) { gCurrent = this; }

World::~World() {
  // Every root is switched off before the first is torn down, so Disabled callbacks still find the
  // other objects and the services.
  for (auto& r : roots_) Deactivate(*r);
  for (auto& r : roots_) Teardown(*r);
  roots_.clear();
  scheduler_.Clear();
  gCurrent = previous_;
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no world is running");
  return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }

Object* World::CreateObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  return Adopt(std::move(o), parent);
}

// Parent and ownership are set before ActivationChanged, which reads them. Under an inactive
// parent the tree is attached but none of its components are created yet.
Object* World::Adopt(std::unique_ptr<Object> root, Object* parent) {
  Object* raw = root.get();
  raw->parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(root));
  } else {
    raw->inScene_ = true;
    roots_.push_back(std::move(root));
  }
  ActivationChanged(*raw);
  return raw;
}

// Hands ownership to the caller and runs no callbacks, so an active object has to be deactivated
// first, as DestroyNow does.
std::unique_ptr<Object> World::Detach(Object& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it == list.end()) throw std::logic_error("object " + o.Path() + " is not in the scene");
  std::unique_ptr<Object> out = std::move(*it);
  list.erase(it);
  o.inScene_ = false;
  o.parent_ = nullptr;
  return out;
}

void World::ActivationChanged(Object& o) {
  // A root needs inScene_, a child needs an active parent. An object waiting in the destroy queue
  // still counts as active; only once it has been killed can it no longer be switched on.
  bool want = o.activeSelf_ && (o.parent_ ? o.parent_->activeInHierarchy_ : o.inScene_) &&
              !(o.pendingDestroy_ && !o.Alive());
  if (want == o.activeInHierarchy_) return;
  if (want)
    Activate(o);
  else
    Deactivate(o);
}

void World::Activate(Object& o) {
  // Set before the callbacks, because Refresh reads it and a nested ActivationChanged compares
  // against it. An object's own components are handled before its children's.
  o.activeInHierarchy_ = true;
  // Callbacks may switch this object off again or add components; indices keep that safe.
  for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
    Refresh(*o.components_[i]);
  for (size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i) {
    Object& child = *o.children_[i];
    if (child.activeSelf_ && !child.activeInHierarchy_) Activate(child);
  }
}

// The mirror of Activate: the loops stop if a callback switches the object back on, since that
// nested Activate has already dealt with the components and children.
void World::Deactivate(Object& o) {
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size() && !o.activeInHierarchy_; ++i)
    Refresh(*o.components_[i]);
  for (size_t i = 0; i < o.children_.size() && !o.activeInHierarchy_; ++i) {
    Object& child = *o.children_[i];
    if (child.activeInHierarchy_) Deactivate(child);
  }
}

// Brings one component in line with its enabled flag and its object's state. Each flag is set
// before its callback, so a nested Refresh finds the step done and does not repeat it.
void World::Refresh(Component& c) {
  if (c.destroying_) return;
  Object& o = *c.object_;
  // Creation waits for the first time the object is active. A component whose object never was
  // active gets neither Created nor, at teardown, Destroyed.
  if (!c.created_ && o.activeInHierarchy_) {
    c.created_ = true;
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    liveHooks_.push_back(c.hooks_);
    c.Created();
    if (c.destroying_) return;
    // Created and enabled run as a pair, even for a page that switched itself off when created:
    // it then gets its disabled call below.
    if (c.enabled_ && !c.on_) {
      c.on_ = true;
      pendingStart_.push_back(&c);
      c.Enabled();
    }
  }
  // Computed only now, because Created and Enabled may have changed the inputs. If Created
  // switched the object off, Enabled has still run above, want is false here, and Disabled
  // follows.
  bool want = c.created_ && c.enabled_ && o.activeInHierarchy_;
  if (want && !c.on_) {
    c.on_ = true;
    // A component switched off before its start was dropped by RunStarts, so it queues again. A
    // double entry is harmless, as started_ is checked there.
    if (!c.started_) pendingStart_.push_back(&c);
    c.Enabled();
  } else if (!want && c.on_) {
    c.on_ = false;
    c.Disabled();
  }
  // Depends on the object, not on enabled_: switching off just the component does not stop what it
  // has running in the scheduler.
  if (!o.activeInHierarchy_) scheduler_.StopAll(c);
}

void World::EnabledChanged(Component& c) { Refresh(c); }

void World::ComponentAdded(Component& c) { Refresh(c); }

size_t World::LiveComponentCount() const { return live_.size() - liveHoles_; }

void World::RunStarts() {
  // Started may enable further components and so append to this list; the index loop picks them up
  // in the same pass. Entries that died or were switched off meanwhile are skipped.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (c && c->on_ && !c->started_ && !c->destroying_) {
      c->started_ = true;
      c->Started();
    }
  }
  pendingStart_.clear();
}

// Only marks and queues: the object stays alive and active until RunDestroyQueue. The mark makes a
// second call do nothing.
void World::Destroy(Object* o) {
  if (!o || o->pendingDestroy_) return;
  o->pendingDestroy_ = true;
  destroyQueue_.push_back(o);
}

void World::Destroy(Object* o, float delay) {
  if (delay <= 0) return Destroy(o);
  // The due time is in scaled seconds, so with timeScale at 0 the delay stands still. The object
  // is not marked as pending until it is due.
  delayedDestroys_.push_back({o, time_.time + delay});
}

void World::Destroy(Component* c) {
  if (!c || c->queuedForDestroy_) return;
  c->queuedForDestroy_ = true;
  componentDestroyQueue_.push_back(c);
}

// The mark goes on the root because UnloadScene looks only at roots; the whole tree around the
// object therefore survives. The pointer must not be null.
void World::DontDestroyOnLoad(Object* o) {
  while (o->parent_) o = o->parent_;
  o->survivesLoad_ = true;
}

void World::TeardownComponent(Component& c) {
  if (c.destroying_) return;
  if (c.on_) {
    c.on_ = false;
    c.Disabled();
  }
  // Set after Disabled and before Destroyed: from here Refresh ignores the component, so Destroyed
  // cannot bring it back on.
  c.destroying_ = true;
  if (c.created_) c.Destroyed();
  scheduler_.CancelAll(c);
  scheduler_.StopAll(c);
  if (c.created_ && c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
    // The slot is emptied rather than erased, since a hook loop in Frame may be walking live_ by
    // index. CompactLive closes the gap later.
    live_[c.liveIndex_] = nullptr;
    liveHooks_[c.liveIndex_] = 0;
    ++liveHoles_;
  }
  c.Kill();
}

// Runs the callbacks and kills the handles' targets, parents before children, but frees nothing;
// the memory goes when the owning pointer does.
void World::Teardown(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) TeardownComponent(*o.components_[i]);
  for (size_t i = 0; i < o.children_.size(); ++i) Teardown(*o.children_[i]);
  o.Kill();
}

void World::DestroyNow(Object& o) {
  // Switches the whole subtree off first, so all its Disabled calls come before the first
  // Destroyed.
  if (o.activeInHierarchy_) Deactivate(o);
  Teardown(o);
  Detach(o);  // the returned owner frees the tree here
}

void World::RunDestroyQueue() {
  double now = time_.time;
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (now >= delayedDestroys_[i].at - kStepEpsilon) {
      Destroy(delayedDestroys_[i].target.get());
      delayedDestroys_.erase(delayedDestroys_.begin() + i);
    } else {
      ++i;
    }
  }
  // Callbacks may queue more objects, which go in this same pass. If a parent and its child are
  // both queued, parent first, the child's handle is empty by its turn and is skipped.
  for (size_t i = 0; i < destroyQueue_.size(); ++i)
    if (Object* o = destroyQueue_[i].get()) DestroyNow(*o);
  destroyQueue_.clear();
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    Component* c = componentDestroyQueue_[i].get();
    if (!c) continue;
    Object& o = *c->object_;
    TeardownComponent(*c);
    // Teardown only ended the component's life; erasing it from its object's list frees it.
    std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
  }
  componentDestroyQueue_.clear();
  CompactLive();
}

// Call it outside Frame's hook loops, for instance through AtEndOfFrame, because CompactLive
// shifts the slots those loops index.
void World::UnloadScene() {
  std::vector<Object*> doomed;
  for (auto& r : roots_)
    if (!r->survivesLoad_) doomed.push_back(r.get());
  for (Object* o : doomed)
    if (o->activeInHierarchy_) Deactivate(*o);
  for (Object* o : doomed) Teardown(*o);
  std::erase_if(roots_, [](auto& r) { return !r->survivesLoad_; });
  destroyQueue_.clear();
  // Delayed destroys aimed at surviving objects keep running; those whose target has just died are
  // dropped.
  std::erase_if(delayedDestroys_, [](auto& d) { return !d.target; });
  CompactLive();
  for (auto& s : serviceList_) s->SceneUnloaded();
}

void World::AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

// Root names may repeat: for "Menu/Play", if the first root "Menu" has no "Play", the next root of
// that name is tried.
Object* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != head || r->pendingDestroy_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Object* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

namespace {
// Depth first, parents before children. An inactive object ends the descent, as nothing below it
// can be active. One pending destruction is left out, yet its children are still searched.
void CollectTagged(const Object& o, std::string_view tag, std::vector<Object*>& out, bool first) {
  if (!o.activeInHierarchy() || (first && !out.empty())) return;
  if (o.tag == tag && !o.IsPendingDestroy()) out.push_back(const_cast<Object*>(&o));
  for (auto& c : o.children()) CollectTagged(*c, tag, out, first);
}
}  // namespace

Object* World::FindWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) CollectTagged(*r, tag, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) CollectTagged(*r, tag, out, false);
  return out;
}

// Builds the objects and bare components and records each source with its copy in the map;
// registered fields are filled in later by CloneDetached. No callbacks of the scene run, since
// parents are linked directly and the tree is not adopted yet.
std::unique_ptr<Object> World::CloneTree(const Object& src, CloneMap& map) {
  auto o = std::make_unique<Object>(*this, src.name);
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  o->Moved();
  map.objects.emplace(&src, o.get());
  o->components_.reserve(src.components_.size());
  o->children_.reserve(src.children_.size());
  for (auto& c : src.components_) {
    if (c->queuedForDestroy_) continue;
    if (!c->type_ || !c->type_->create)
      throw std::logic_error("cannot copy an unregistered component on " + src.Path());
    auto copy = c->type_->create();
    copy->type_ = c->type_;
    copy->object_ = o.get();
    copy->enabled_ = c->enabled_;
    map.components.emplace(c.get(), copy.get());
    o->components_.push_back(std::move(copy));
  }
  for (auto& ch : src.children_) {
    if (ch->pendingDestroy_) continue;
    auto child = CloneTree(*ch, map);
    child->parent_ = o.get();
    o->children_.push_back(std::move(child));
  }
  return o;
}

namespace {
void CountTree(const Object& o, size_t& objects, size_t& components) {
  ++objects;
  components += o.components().size();
  for (auto& ch : o.children()) CountTree(*ch, objects, components);
}
}  // namespace

std::unique_ptr<Object> World::CloneDetached(const Object& original) {
  CloneMap map;
  size_t objects = 0, components = 0;
  // Counts sources that CloneTree skips as well, so the sizes are upper limits.
  CountTree(original, objects, components);  // so the maps are sized once
  map.objects.reserve(objects);
  map.components.reserve(components);
  auto copy = CloneTree(original, map);
  // Fields are copied only once the whole tree exists, so the map already holds every copied
  // component, even one later in the tree. The walk through Base picks up inherited fields: for a
  // BoxCollider3D, size and then Collider3D's isTrigger and center.
  for (auto& [src, dst] : map.components)
    for (const TypeInfo* t = src->type(); t; t = t->Base())
      for (auto& [name, field] : t->fields) field.copy(*dst, *src, map);
  return copy;
}

Object* World::Instantiate(const Object& original, Object* parent) {
  auto copy = CloneDetached(original);
  // Without a parent the copy takes the original's world place: local x 1 under an unturned,
  // unscaled parent at x 5 becomes a root at x 6. With a parent it keeps its local values and so
  // the same offset.
  if (!parent) {
    copy->localPosition_ = original.position();
    copy->localRotation_ = original.rotation();
    copy->localScale_ = original.lossyScale();
    copy->Moved();
  }
  return Adopt(std::move(copy), parent);
}

// Sets only position and rotation; the scale stays the original's local one, even without a
// parent.
Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  auto copy = CloneDetached(original);
  Object* raw = copy.get();
  raw->parent_ = parent;  // so the world place below is taken relative to the new parent
  raw->SetPosition(position);
  raw->SetRotation(rotation);
  raw->parent_ = nullptr;
  return Adopt(std::move(copy), parent);
}

// Keeps creation order and renumbers: [A, null, B] becomes [A, B] and B's liveIndex_ drops from 2
// to 1. Stale indices would make TeardownComponent and DropHook miss their slot.
void World::CompactLive() {
  if (liveHoles_ == 0) return;
  std::erase(live_, nullptr);
  liveHooks_.resize(live_.size());
  for (size_t i = 0; i < live_.size(); ++i) {
    live_[i]->liveIndex_ = i;
    liveHooks_[i] = live_[i]->hooks_;
  }
  liveHoles_ = 0;
}

// Before creation only hooks_ changes, and Refresh copies it into liveHooks_ later. Afterwards the
// copy in the world must change too, because Frame tests that one.
void Component::DropHook(uint8_t hook) {
  hooks_ &= uint8_t(~hook);
  if (!object_ || !created_) return;
  std::vector<Component*>& live = object_->world().live_;
  std::vector<uint8_t>& hooks = object_->world().liveHooks_;
  if (liveIndex_ < live.size() && live[liveIndex_] == this) hooks[liveIndex_] = hooks_;
}

void World::Frame(float realDt) {
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap applies before the scale: a real second at timeScale 2 gives 0.5, while unscaledTime
  // still advances by 1.
  float dt = std::min(realDt, Time::kMaximumDeltaTime) * time_.timeScale;
  time_.deltaTime = dt;
  time_.time += dt;

  RunStarts();
  physicsAccumulator_ += dt;
  // The remainder carries over: a dt of 0.05 runs two steps and leaves 0.01, so the next 0.05
  // makes 0.06 and runs three.
  while (physicsAccumulator_ >= Time::kFixedDeltaTime - kStepEpsilon) {
    physicsAccumulator_ -= Time::kFixedDeltaTime;
    inPhysics_ = true;
    time_.deltaTime = Time::kFixedDeltaTime;
    RunStarts();
    // Fixed before the loop, so components created by a step are not visited in it.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
      if (liveHooks_[i] & Component::kPhysicsStepHook)
        if (Component* c = live_[i]; c && c->on_ && c->started_) c->PhysicsStep();
    for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->PhysicsStep(Time::kFixedDeltaTime);
    time_.fixedTime += Time::kFixedDeltaTime;
    // Restored after each step, so frame code outside the steps reads the frame's own delta.
    time_.deltaTime = dt;
    inPhysics_ = false;
  }

  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->DeliverInput();
  // Starts what the physics steps and input callbacks created, in time for its Frame call below.
  RunStarts();
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (liveHooks_[i] & Component::kFrameHook)
      if (Component* c = live_[i]; c && c->on_ && c->started_) c->Frame();
  scheduler_.Run();
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->Animate();
  n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (liveHooks_[i] & Component::kAfterFrameHook)
      if (Component* c = live_[i]; c && c->on_ && c->started_) c->AfterFrame();
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->Render();
  RunDestroyQueue();
  // Moved out first, so a callback that calls AtEndOfFrame queues for the next frame instead of
  // growing the list being walked.
  auto pending = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& fn : pending) fn();
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->EndOfFrame();
}

}  // namespace eng
