/*
 * Turns scene and prefab JSON into trees of detached objects. Both kinds of file take the same
 * path: BuildObject creates the objects and loads their fields, CheckWorldPlaces tests the
 * combined transforms, Resolve binds the references that were put aside while loading, and
 * RunContentLoaded gives components their final check. A prefab is built once as a template, kept
 * in templates_ and cloned for each instance. Problems in the content end as a LoadError that
 * names the file and, where one is known, the object. The JSON document must stay alive until
 * Resolve is done, because the pending references point into it.
 */
#include "engine/scene/ContentLoader.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/World.h"
#include "engine/scene/ContentPrefetch.h"

namespace eng {

using nlohmann::json;

namespace {

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

Vec3 Bounded(Vec3 v, const json& j) {
  // Written as a negated "within" test so that NaN, which fails every comparison, is refused too.
  for (float c : {v.x, v.y, v.z})
    if (!(std::fabs(c) <= kTransformLimit))
      throw FieldError("expected values within -100000 to 100000, got " + j.dump());
  return v;
}

Vec3 ReadPosition(const json& j) {
  Vec3 p;
  NoReferences none;
  FieldTraits<Vec3>::Load(p, j, none);
  return Bounded(p, j);
}

Quat ReadRotation(const json& j) {
  // A bare number turns about z, the usual case in a flat scene; three numbers are Euler angles.
  if (j.is_number()) return Quat::AngleZ(detail::Num(j));
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    return Quat::Euler(detail::Num(j[0]), detail::Num(j[1]), detail::Num(j[2]));
  throw FieldError("expected z degrees or [x, y, z] degrees, got " + j.dump());
}

Vec3 ReadScale(const json& j) {
  if (j.is_number()) {
    float s = detail::Num(j);
    return Bounded({s, s, s}, j);
  }
  Vec3 v{1, 1, 1};
  NoReferences none;
  FieldTraits<Vec3>::Load(v, j, none);
  // A list of two scales only x and y; z is set to 1 here whatever the vector reader left in it.
  if (j.is_array() && j.size() == 2) v.z = 1;
  return Bounded(v, j);
}

std::string Shown(Vec3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// The path of `o` from the root of its tree, put together only for a message.
std::string PathOf(const Object& o, const Object& root) {
  std::string path = o.name;
  for (const Object* at = &o; at != &root && at->parent();) {
    at = at->parent();
    path = at->name + "/" + path;
  }
  return path;
}

// Each object may keep within the limit and still, through the scales and places of its parents,
// end up where no float reaches; the tree is walked once, from the roots down.
void CheckWorldPlaces(const std::string& file, const Object& o, const Object& root, const Object* parent,
                      Vec3 parentPos, Quat parentRot, Vec3 parentScale) {
  // A child's place is scaled and turned by its parent before the parent's place is added. A
  // parent at x = 10 with scale 2 and no turn puts a child at local x = 3 at 16. With a parent
  // scale of 1000, a child at 200 lies at 200000 and is refused, though both numbers pass on their
  // own.
  Vec3 pos = parent ? parentPos + parentRot * Scale(parentScale, o.localPosition()) : o.localPosition();
  Quat rot = parent ? parentRot * o.localRotation() : o.localRotation();
  Vec3 scale = parent ? Scale(parentScale, o.localScale()) : o.localScale();
  auto beyond = [](Vec3 v) {
    // Negated for the same reason as in Bounded: a NaN or infinite result counts as beyond.
    return !(std::fabs(v.x) <= kTransformLimit && std::fabs(v.y) <= kTransformLimit &&
             std::fabs(v.z) <= kTransformLimit);
  };
  if (beyond(pos))
    throw LoadError(file + ": " + PathOf(o, root) + ": lies at " + Shown(pos) +
                    " after its parents' places and scales, beyond -100000 to 100000");
  if (beyond(scale))
    throw LoadError(file + ": " + PathOf(o, root) + ": is scaled by " + Shown(scale) +
                    " after its parents' scales, beyond -100000 to 100000");
  for (auto& ch : o.children()) CheckWorldPlaces(file, *ch, root, &o, pos, rot, scale);
}

// Lets every component of a finished tree check what only the whole tree can tell.
void RunContentLoaded(const std::string& file, Object& o, const Object& root) {
  // An object's own components are told before those of its children. This runs after Resolve, so
  // ContentLoaded can use bound references.
  for (auto& c : o.components()) {
    try {
      c->ContentLoaded();
    } catch (const std::exception& e) {
      throw LoadError(file + ": " + PathOf(o, root) + ": " + (c->type() ? c->type()->name : "component") +
                      ": " + e.what());
    }
  }
  for (auto& ch : o.children()) RunContentLoaded(file, *ch, root);
}

}  // namespace

// The state of building one file: its name for messages and the references still to be bound. Each
// prefab gets a Build of its own, even when it is built in the middle of another file.
struct ContentLoader::Build {
  std::string file;
  struct Ref {
    Object* scope;  // null: the file's roots
    const json* ref;  // inside the document, which outlives the build
    std::string wanted;
    // Gives the target to the waiting field; false means the object does not have what the field
    // wants.
    std::function<bool(Object*)> bind;
    std::string where;
  };
  std::vector<Ref> refs;
};

namespace {

// The description of a field is only put together when a reference needs it.
class Fields : public FieldLoader {
 public:
  // Keeps references to the caller's strings, so it must not outlive the single field load it is
  // made for. What has to last longer is copied into Ref::where by DeferRef.
  Fields(std::vector<ContentLoader::Build::Ref>& refs, Object* scope, const std::string& path,
         const std::string& type, const std::string& key)
      : refs_(refs), scope_(scope), path_(path), type_(type), key_(key) {}
  void DeferRef(const json& ref, std::string wanted, std::function<bool(Object*)> bind) override {
    // Every reference passes here, whoever read it: Resolve relies on its shape.
    auto text = [&](const char* key) { return ref.contains(key) && ref[key].is_string(); };
    // Exactly one of "ref" and "asset" must be a string, "path" may only go with "asset", and no
    // other key is allowed. {"asset": "prefabs/Pin", "path": "tip"} passes, while {"ref": "a",
    // "path": "b"} fails.
    bool shaped = ref.is_object() && (text("ref") != text("asset")) && ref.size() == (ref.contains("path") ? 2u : 1u) &&
                  (!ref.contains("path") || (text("asset") && text("path")));
    if (!shaped)
      throw FieldError("expected {\"ref\": \"path\"} or {\"asset\": \"prefabs/Name\"} (with a \"path\" inside it), got " +
                       ref.dump());
    // Only noted, not looked up: the target may be an object further down the file that does not
    // exist yet.
    refs_.push_back({scope_, &ref, std::move(wanted), std::move(bind), Where()});
  }
  std::string Where() const override { return path_ + ": " + type_ + "." + key_; }

 private:
  std::vector<ContentLoader::Build::Ref>& refs_;
  Object* scope_;
  const std::string& path_;
  const std::string& type_;
  const std::string& key_;
};

}  // namespace

ContentLoader::ContentLoader(World& world, std::filesystem::path contentRoot)
    : world_(world), root_(std::move(contentRoot)) {}

ContentLoader::~ContentLoader() = default;

json ContentLoader::ReadJson(const std::string& file) const { return ReadJsonFile(ContentPrefetch::ContentFile(root_, file)); }

json ContentLoader::ReadFile(const std::filesystem::path& file) const {
  // While a scene builds, the file comes from its read-ahead session; otherwise it is read
  // directly.
  return prefetch_ ? prefetch_->Take(file) : ReadJsonFile(file);
}

json ReadJsonFile(const std::filesystem::path& p) {
  // Opened at its end so that tellg gives the size and the text can be read in one go. An empty
  // file leaves the text empty, which ParseJson then reports as malformed.
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) throw LoadError(p.string() + ": cannot open the file");
  std::string text;
  if (auto size = in.tellg(); size > 0) {
    text.resize(std::size_t(size));
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    // Cuts the text to the bytes that really arrived, in case the read came up short.
    text.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
  }
  return ParseJson(text, p.string());
}

json ParseJson(std::string_view text, const std::string& where) {
  // The depth is measured before parsing: what is built from the document, its copies and its
  // messages all walk it recursively.
  int depth = 0, line = 1;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      // Skips the escaped character, so \" does not end the string. Brackets inside strings do not
      // count towards the depth.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        throw LoadError(where + ": line " + std::to_string(line) + ": nested deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
    } else if (c == ']' || c == '}') {
      // May drop below zero on unbalanced input; the parser reports that case below.
      --depth;
    }
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Also a number beyond any double, which the parser reports as out of range.
    throw LoadError(where + ": malformed JSON: " + e.what());
  }
}

std::vector<std::unique_ptr<Object>> ContentLoader::BuildScene(const std::string& file) {
  return BuildSceneFromJson(ReadJson(file), ContentPrefetch::ContentFile(root_, file).string());
}

std::vector<std::unique_ptr<Object>> ContentLoader::BuildSceneFromJson(const json& doc,
                                                                        const std::string& file) {
  Build b;
  b.file = file;
  // The shape is checked before reading ahead starts, so the session only sees a list of objects.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw LoadError(file + ": a scene is {\"objects\": [...]}");
  for (auto& [key, v] : doc.items())
    if (key != "objects" && key != "name")
      throw LoadError(file + ": unknown scene key \"" + key + "\"");
  // The files the scene names are read ahead while it builds, for as long as it builds.
  std::optional<ContentPrefetch> session;
  // Clears prefetch_ on the way out, also when an exception ends the build. It is declared after
  // `session` and so destroyed before it, which means prefetch_ never points at a dead session. If
  // a session was already running, `mine` is false and that one is used and left in place.
  struct Stop {
    ContentPrefetch*& at;
    bool mine;
    ~Stop() {
      if (mine) at = nullptr;
    }
  } stop{prefetch_, !prefetch_};
  if (stop.mine) {
    // Prefabs already in templates_ are not read from their files again, so the session is given
    // their names.
    std::vector<std::string> built;
    built.reserve(templates_.size());
    for (auto& [name, t] : templates_) built.push_back(name);
    session.emplace(root_, built);
    prefetch_ = &*session;
    session->ReadAheadFrom(doc["objects"]);
  }
  std::vector<std::unique_ptr<Object>> roots;
  // All the roots are built before any reference is resolved, so an object may refer to one that
  // comes later in the list. The order of the following steps matters too: places are checked
  // first, references are bound next, and ContentLoaded comes last, when the trees are complete.
  for (auto& o : doc["objects"]) roots.push_back(BuildObject(o, b, nullptr, ""));
  for (auto& r : roots) CheckWorldPlaces(file, *r, *r, nullptr, {}, {}, {});
  Resolve(b, roots);
  for (auto& r : roots) RunContentLoaded(file, *r, *r);
  return roots;
}

// Returns the one shared tree of a prefab, building it on first use. Callers that want an object
// of their own must clone it. The reference stays valid while templates_ holds the tree.
Object& ContentLoader::Template(const std::string& prefab) {
  auto it = templates_.find(prefab);
  if (it != templates_.end()) return *it->second;
  // building_ is the stack of prefabs now being built. If A uses B and B uses A, the stack is {A,
  // B} when A is asked for again, and the load fails here instead of recursing without end.
  for (auto& p : building_)
    if (p == prefab) throw LoadError(prefab + ": the prefab contains itself");
  // A chain without a cycle can still be long; this bounds the recursion.
  if (building_.size() >= kMaxPrefabNesting)
    throw LoadError(prefab + ": prefabs nest more than " + std::to_string(kMaxPrefabNesting) +
                    " deep, starting at " + building_.front());
  building_.push_back(prefab);
  // Takes the name off on every way out, so a prefab that failed is not mistaken for one still
  // being built.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{building_};
  Build b;
  const std::filesystem::path file = ContentPrefetch::ContentFile(root_, prefab);
  b.file = file.string();
  json doc = ReadFile(file);
  auto obj = BuildObject(doc, b, nullptr, "");
  CheckWorldPlaces(b.file, *obj, *obj, nullptr, {}, {}, {});
  std::vector<std::unique_ptr<Object>> roots;
  Object* raw = obj.get();
  roots.push_back(std::move(obj));
  // Inside a prefab, paths start at its root: "" or "." is the root itself.
  for (auto& r : b.refs)
    if (!r.scope) r.scope = raw;
  // The prefab is still on building_ and not yet in templates_, so an asset reference back to
  // itself is reported as a prefab that contains itself.
  Resolve(b, roots);
  RunContentLoaded(b.file, *raw, *raw);
  // Given away only now, because b.refs points into the document until Resolve has finished.
  ContentPrefetch::Discard(std::move(doc));
  Object& ref = *roots.front();
  // Stored only after every step has passed, so a prefab that fails is not kept and the next use
  // tries again. Moving the pointer does not move the object, so `ref` stays good.
  templates_[prefab] = std::move(roots.front());
  return ref;
}

// Makes an object in one of two ways: a clone of a prefab with the keys applied on top, or a new
// object, which must have a name. Children come back here through ApplyKeys, so a whole tree is
// built depth first.
std::unique_ptr<Object> ContentLoader::BuildObject(const json& j, Build& b, Object* scope,
                                                   const std::string& parentPath) {
  if (!j.is_object()) throw LoadError(b.file + ": " + (parentPath.empty() ? "<root>" : parentPath) +
                                      ": an object must be a JSON object");
  std::unique_ptr<Object> o;
  std::string name;
  if (j.contains("name")) {
    if (!j["name"].is_string())
      throw LoadError(b.file + ": " + Join(parentPath, "?") + ": \"name\" must be a string, got " +
                      j["name"].dump());
    name = j["name"].get<std::string>();
  }
  if (j.contains("prefab")) {
    // A value that is not a string becomes empty and so meets the same error as an empty name.
    std::string prefab = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
    std::string path = Join(parentPath, name.empty() ? prefab : name);
    if (prefab.empty()) throw LoadError(b.file + ": " + path + ": \"prefab\" must name a file");
    Object* tmpl;
    try {
      tmpl = &Template(prefab);
    } catch (const LoadError& e) {
      // Each level adds its user, so the message leads from the damaged file out to the one that
      // asked for it.
      throw LoadError(std::string(e.what()) + " (used by " + b.file + ": " + path + ")");
    }
    // The keys below change this copy; the template stays as it is for other instances.
    o = world_.CloneDetached(*tmpl);
    // Without a name the instance keeps the one of the prefab's root, which then also appears in
    // its path.
    if (!name.empty()) o->name = name;
    ApplyObjectKeys(*o, j, b, scope, Join(parentPath, o->name), true);
    return o;
  }
  if (name.empty()) throw LoadError(b.file + ": " + Join(parentPath, "?") + ": object without a name");
  o = std::make_unique<Object>(world_, name);
  ApplyObjectKeys(*o, j, b, scope, Join(parentPath, name), false);
  return o;
}

// The keys of an object, found in one pass over it; applied in a fixed order below.
struct ContentLoader::Keys {
  // Null means the key is absent, and the object then keeps what it has: the defaults, or the
  // prefab's values.
  const json* tag = nullptr;
  const json* layer = nullptr;
  const json* active = nullptr;
  const json* position = nullptr;
  const json* rotation = nullptr;
  const json* scale = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  const json* overrides = nullptr;
};

void ContentLoader::ApplyObjectKeys(Object& o, const json& j, Build& b, Object* scope,
                                    const std::string& path, bool isPrefabInstance) {
  auto fail = [&](const std::string& msg) { throw LoadError(b.file + ": " + path + ": " + msg); };
  Keys k;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json* v = &*it;
    // Switching on the first letter saves most of the string comparisons. A known key uses
    // `continue` to go on to the next one; a `break` only leaves the switch and so ends at the
    // unknown-key error below.
    switch (key.empty() ? '\0' : key[0]) {
      case 'a': if (key == "active") { k.active = v; continue; } break;
      case 'c':
        if (key == "components") { k.components = v; continue; }
        if (key == "children") { k.children = v; continue; }
        break;
      case 'l': if (key == "layer") { k.layer = v; continue; } break;
      // "name" and "prefab" are accepted without being stored, because BuildObject has already
      // used them.
      case 'n': if (key == "name") continue; break;
      case 'o': if (key == "overrides") { k.overrides = v; continue; } break;
      case 'p':
        if (key == "position") { k.position = v; continue; }
        if (key == "prefab") continue;
        break;
      case 'r': if (key == "rotation") { k.rotation = v; continue; } break;
      case 's': if (key == "scale") { k.scale = v; continue; } break;
      case 't': if (key == "tag") { k.tag = v; continue; } break;
      default: break;
    }
    fail("unknown object key \"" + key + "\"");
  }
  // What the checks below do not foresee still ends as a message naming the file and object.
  try {
    ApplyKeys(o, k, b, scope, path, isPrefabInstance);
  } catch (const json::exception& e) {
    fail(e.what());
  }
}

// Applies the keys in a fixed order, whatever their order in the file. Overrides come before
// children, so an override path reaches what the prefab holds and not a child that this instance
// adds.
void ContentLoader::ApplyKeys(Object& o, const Keys& k, Build& b, Object* scope, const std::string& path,
                              bool isPrefabInstance) {
  auto fail = [&](const std::string& msg) { throw LoadError(b.file + ": " + path + ": " + msg); };
  if (k.tag) {
    if (!k.tag->is_string()) fail("\"tag\" must be a string, got " + k.tag->dump());
    o.tag = k.tag->get_ref<const std::string&>();
  }
  if (k.layer) {
    // Layers stop at 31 because RenderList tests them as bits of a 32-bit culling mask.
    std::optional<int> layer = detail::Whole<int>(*k.layer);
    if (!layer || *layer < 0 || *layer > 31) fail("\"layer\" must be 0 to 31, got " + k.layer->dump());
    o.layer = *layer;
  }
  if (k.active) {
    if (!k.active->is_boolean()) fail("\"active\" must be true or false");
    o.SetActive(k.active->get<bool>());
  }
  // The readers know nothing of files or objects; this turns their FieldError into a LoadError
  // that names both and the key.
  auto transform = [&](const char* key, const json* v, auto set) {
    if (!v) return;
    try {
      set(*v);
    } catch (const FieldError& e) {
      fail(std::string("\"") + key + "\": " + e.what());
    }
  };
  transform("position", k.position, [&](const json& v) { o.SetLocalPosition(ReadPosition(v)); });
  transform("rotation", k.rotation, [&](const json& v) { o.SetLocalRotation(ReadRotation(v)); });
  transform("scale", k.scale, [&](const json& v) { o.SetLocalScale(ReadScale(v)); });

  if (k.components) {
    const json& comps = *k.components;
    // On a prefab instance, a map changes components that are already there: {"SpriteRenderer":
    // {"flipX": true}} sets that one field and leaves the others. A list adds new components, as
    // it does on a plain object.
    if (isPrefabInstance && comps.is_object()) {
      for (auto& [type, fields] : comps.items()) {
        const TypeInfo* t = Registry::Get().Find(type);
        if (!t) fail("unknown component \"" + type + "\"");
        Component* c = o.GetComponent(*t);
        if (!c) fail("the prefab has no " + type + " to override");
        LoadFields(*c, fields, b, scope, path);
      }
    } else {
      AddComponents(o, comps, b, scope, path);
    }
  }
  if (k.overrides) {
    if (!isPrefabInstance) fail("\"overrides\" belongs to prefab instances");
    if (!k.overrides->is_object()) fail("\"overrides\" must map child paths to objects");
    for (auto& [childPath, keys] : k.overrides->items()) {
      Object* child = o.Find(childPath);
      if (!child) fail("the prefab has no child \"" + childPath + "\" to override");
      if (!keys.is_object()) fail("the override of \"" + childPath + "\" must be a JSON object");
      // These keys would change the structure or identity of the child; an override may only set
      // values and add components.
      if (keys.contains("children") || keys.contains("prefab") || keys.contains("overrides") ||
          keys.contains("name"))
        fail("an override changes keys and fields only");
      // `scope` is passed on unchanged, so references inside an override are looked up from the
      // top of the file that contains it, not from the overridden child.
      ApplyObjectKeys(*child, keys, b, scope, Join(path, childPath), true);
    }
  }
  if (k.children) {
    if (!k.children->is_array()) fail("\"children\" must be a list");
    for (auto& cj : *k.children) {
      // Under a detached parent nothing activates yet.
      world_.Adopt(BuildObject(cj, b, scope, path), &o);
    }
  }
}

// Adds the components in list order and loads each one's fields before the next is created. A
// field can still refer to a later component, since references wait for Resolve.
void ContentLoader::AddComponents(Object& o, const json& list, Build& b, Object* scope,
                                  const std::string& path) {
  auto fail = [&](const std::string& msg) { throw LoadError(b.file + ": " + path + ": " + msg); };
  if (!list.is_array()) fail("\"components\" must be a list");
  for (auto& cj : list) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      fail("a component is {\"type\": \"Name\", fields...}");
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* t = Registry::Get().Find(type);
    if (!t) fail("unknown component \"" + type + "\"");
    if (!t->create) fail("component \"" + type + "\" cannot be created");
    Component* c = o.AddComponent(*t);
    LoadFields(*c, cj, b, scope, path);
  }
}

// Sets only the fields that are named, so it serves new components and prefab overrides alike. An
// unknown name fails the load, which brings a misspelled field to light.
void ContentLoader::LoadFields(Component& c, const json& j, Build& b, Object* scope,
                               const std::string& path) {
  auto fail = [&](const std::string& msg) {
    throw LoadError(b.file + ": " + path + ": " + c.type()->name + ": " + msg);
  };
  if (!j.is_object()) fail("fields must be a JSON object");
  for (auto& [key, v] : j.items()) {
    // The type has already been used to choose the component.
    if (key == "type") continue;
    // Handled apart from the registered fields because it has to go through SetEnabled.
    if (key == "enabled") {
      if (!v.is_boolean()) fail("\"enabled\" must be true or false");
      c.SetEnabled(v.get<bool>());
      continue;
    }
    const FieldInfo* f = c.type()->FindField(key);
    if (!f) fail("unknown field \"" + key + "\"");
    Fields loader(b.refs, scope, path, c.type()->name, key);
    try {
      f->load(c, v, loader);
    } catch (const std::exception& e) {
      // FieldError, a file the field names that cannot be used, and whatever a component's own
      // reader lets escape.
      fail(key + ": " + e.what());
    }
  }
}

// Binds the references collected in b.refs once the trees exist. Building a prefab from here
// collects into its own Build, so the list does not grow while it is being walked.
void ContentLoader::Resolve(Build& b, const std::vector<std::unique_ptr<Object>>& roots) {
  for (auto& r : b.refs) {
    Object* target = nullptr;
    std::string shown;
    const json& ref = *r.ref;
    if (ref.contains("asset")) {
      shown = "asset \"" + ref["asset"].get<std::string>() + "\"";
      try {
        // An asset reference binds to the shared template itself, or to an object inside it, and
        // not to a clone.
        target = &Template(ref["asset"].get<std::string>());
      } catch (const LoadError& e) {
        throw LoadError(b.file + ": " + r.where + ": " + e.what());
      }
      if (ref.contains("path") && ref["path"].is_string())
        target = target->Find(ref["path"].get<std::string>());
    } else {
      const std::string& path = ref["ref"].get_ref<const std::string&>();
      shown = "\"" + path + "\"";
      if (r.scope) {
        target = r.scope->Find(path);
      } else {
        // In a scene the first part of the path picks a root and the rest is looked up below it:
        // "board/pins/left" looks for "pins/left" under "board". If several roots share the name,
        // they are tried in order until one has the path.
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (auto& root : roots)
          if (root->name == head) {
            target = slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
            if (target) break;
          }
      }
    }
    if (!target) throw LoadError(b.file + ": " + r.where + ": no object at " + shown);
    // The message drops the first word of `wanted`, so "a Camera" is shown as "Camera". Without a
    // space, find gives npos, and adding 1 wraps it to 0, so the whole text is shown.
    if (!r.bind(target))
      throw LoadError(b.file + ": " + r.where + ": the object at " + shown + " has no " +
                      r.wanted.substr(r.wanted.find(' ') + 1));
  }
}

}  // namespace eng
