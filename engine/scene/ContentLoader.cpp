#include "engine/scene/ContentLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"

namespace eng {

using nlohmann::json;

namespace {

std::string WithJson(const std::string& name) {
  return name.size() > 5 && name.ends_with(".json") ? name : name + ".json";
}

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

Quat ReadRotation(const json& j) {
  if (j.is_number()) return Quat::AngleZ(j.get<float>());
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    return Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  throw FieldError("expected z degrees or [x, y, z] degrees, got " + j.dump());
}

Vec3 ReadScale(const json& j) {
  if (j.is_number()) return {j.get<float>(), j.get<float>(), j.get<float>()};
  Vec3 v{1, 1, 1};
  NoReferences none;
  FieldTraits<Vec3>::Load(v, j, none);
  if (j.is_array() && j.size() == 2) v.z = 1;
  return v;
}

// Lets every component of a finished tree check what only the whole tree can tell.
void RunContentLoaded(const std::string& file, Object& o, const std::string& path) {
  for (auto& c : o.components()) {
    try {
      c->ContentLoaded();
    } catch (const FieldError& e) {
      throw LoadError(file + ": " + path + ": " + (c->type() ? c->type()->name : "component") +
                      ": " + e.what());
    }
  }
  for (auto& ch : o.children()) RunContentLoaded(file, *ch, Join(path, ch->name));
}

}  // namespace

struct ContentLoader::Build {
  std::string file;
  struct Ref {
    Object* scope;  // null: the file's roots
    const json* ref;  // inside the document, which outlives the build
    std::string wanted;
    std::function<bool(Object*)> bind;
    std::string where;
  };
  std::vector<Ref> refs;
};

namespace {

// The description of a field is only put together when a reference needs it.
class Fields : public FieldLoader {
 public:
  Fields(std::vector<ContentLoader::Build::Ref>& refs, Object* scope, const std::string& path,
         const std::string& type, const std::string& key)
      : refs_(refs), scope_(scope), path_(path), type_(type), key_(key) {}
  void DeferRef(const json& ref, std::string wanted, std::function<bool(Object*)> bind) override {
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

json ContentLoader::ReadJson(const std::string& file) const { return ReadJsonFile(root_ / WithJson(file)); }

json ReadJsonFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw LoadError(p.string() + ": cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    throw LoadError(p.string() + ": malformed JSON: " + e.what());
  }
}

std::vector<std::unique_ptr<Object>> ContentLoader::BuildScene(const std::string& file) {
  return BuildSceneFromJson(ReadJson(file), (root_ / WithJson(file)).string());
}

std::vector<std::unique_ptr<Object>> ContentLoader::BuildSceneFromJson(const json& doc,
                                                                        const std::string& file) {
  Build b;
  b.file = file;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw LoadError(file + ": a scene is {\"objects\": [...]}");
  for (auto& [key, v] : doc.items())
    if (key != "objects" && key != "name")
      throw LoadError(file + ": unknown scene key \"" + key + "\"");
  std::vector<std::unique_ptr<Object>> roots;
  for (auto& o : doc["objects"]) roots.push_back(BuildObject(o, b, nullptr, ""));
  Resolve(b, roots);
  for (auto& r : roots) RunContentLoaded(file, *r, r->name);
  return roots;
}

Object& ContentLoader::Template(const std::string& prefab) {
  auto it = templates_.find(prefab);
  if (it != templates_.end()) return *it->second;
  for (auto& p : building_)
    if (p == prefab) throw LoadError(prefab + ": the prefab contains itself");
  building_.push_back(prefab);
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{building_};
  Build b;
  b.file = (root_ / WithJson(prefab)).string();
  json doc = ReadJson(prefab);
  auto obj = BuildObject(doc, b, nullptr, "");
  std::vector<std::unique_ptr<Object>> roots;
  Object* raw = obj.get();
  roots.push_back(std::move(obj));
  // Inside a prefab, paths start at its root: "" or "." is the root itself.
  for (auto& r : b.refs)
    if (!r.scope) r.scope = raw;
  Resolve(b, roots);
  RunContentLoaded(b.file, *raw, raw->name);
  Object& ref = *roots.front();
  templates_[prefab] = std::move(roots.front());
  return ref;
}

std::unique_ptr<Object> ContentLoader::BuildObject(const json& j, Build& b, Object* scope,
                                                   const std::string& parentPath) {
  if (!j.is_object()) throw LoadError(b.file + ": " + (parentPath.empty() ? "<root>" : parentPath) +
                                      ": an object must be a JSON object");
  std::unique_ptr<Object> o;
  std::string name = j.value("name", std::string());
  if (j.contains("prefab")) {
    std::string prefab = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
    std::string path = Join(parentPath, name.empty() ? prefab : name);
    if (prefab.empty()) throw LoadError(b.file + ": " + path + ": \"prefab\" must name a file");
    Object* tmpl;
    try {
      tmpl = &Template(prefab);
    } catch (const LoadError& e) {
      throw LoadError(std::string(e.what()) + " (used by " + b.file + ": " + path + ")");
    }
    o = world_.CloneDetached(*tmpl);
    if (!name.empty()) o->name = name;
    ApplyObjectKeys(*o, j, b, scope, Join(parentPath, o->name), true);
    return o;
  }
  if (name.empty()) throw LoadError(b.file + ": " + Join(parentPath, "?") + ": object without a name");
  o = std::make_unique<Object>(world_, name);
  ApplyObjectKeys(*o, j, b, scope, Join(parentPath, name), false);
  return o;
}

void ContentLoader::ApplyObjectKeys(Object& o, const json& j, Build& b, Object* scope,
                                    const std::string& path, bool isPrefabInstance) {
  static const std::set<std::string> kKeys = {"name",  "tag",        "layer",    "active",
                                              "position", "rotation", "scale",    "components",
                                              "children", "prefab",   "overrides"};
  auto fail = [&](const std::string& msg) { throw LoadError(b.file + ": " + path + ": " + msg); };
  for (auto& [key, v] : j.items())
    if (!kKeys.count(key)) fail("unknown object key \"" + key + "\"");
  try {
    if (j.contains("tag")) o.tag = j["tag"].get<std::string>();
    if (j.contains("layer")) {
      int layer = j["layer"].get<int>();
      if (layer < 0 || layer > 31) fail("layer must be 0 to 31");
      o.layer = layer;
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) fail("\"active\" must be true or false");
      o.SetActive(j["active"].get<bool>());
    }
    if (j.contains("position")) {
      Vec3 p;
      NoReferences none;
      FieldTraits<Vec3>::Load(p, j["position"], none);
      o.SetLocalPosition(p);
    }
    if (j.contains("rotation")) o.SetLocalRotation(ReadRotation(j["rotation"]));
    if (j.contains("scale")) o.SetLocalScale(ReadScale(j["scale"]));
  } catch (const FieldError& e) {
    fail(e.what());
  } catch (const json::exception& e) {
    fail(e.what());
  }

  if (j.contains("components")) {
    const json& comps = j["components"];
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
  if (j.contains("overrides")) {
    if (!isPrefabInstance) fail("\"overrides\" belongs to prefab instances");
    if (!j["overrides"].is_object()) fail("\"overrides\" must map child paths to objects");
    for (auto& [childPath, keys] : j["overrides"].items()) {
      Object* child = o.Find(childPath);
      if (!child) fail("the prefab has no child \"" + childPath + "\" to override");
      if (keys.contains("children") || keys.contains("prefab") || keys.contains("overrides") ||
          keys.contains("name"))
        fail("an override changes keys and fields only");
      ApplyObjectKeys(*child, keys, b, scope, Join(path, childPath), true);
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) fail("\"children\" must be a list");
    for (auto& cj : j["children"]) {
      // Under a detached parent nothing activates yet.
      world_.Adopt(BuildObject(cj, b, scope, path), &o);
    }
  }
}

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

void ContentLoader::LoadFields(Component& c, const json& j, Build& b, Object* scope,
                               const std::string& path) {
  auto fail = [&](const std::string& msg) {
    throw LoadError(b.file + ": " + path + ": " + c.type()->name + ": " + msg);
  };
  if (!j.is_object()) fail("fields must be a JSON object");
  for (auto& [key, v] : j.items()) {
    if (key == "type") continue;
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
    } catch (const FieldError& e) {
      fail(key + ": " + e.what());
    } catch (const json::exception& e) {
      fail(key + ": " + e.what());
    }
  }
}

void ContentLoader::Resolve(Build& b, const std::vector<std::unique_ptr<Object>>& roots) {
  for (auto& r : b.refs) {
    Object* target = nullptr;
    std::string shown;
    const json& ref = *r.ref;
    if (ref.contains("asset")) {
      shown = "asset \"" + ref["asset"].get<std::string>() + "\"";
      try {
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
    if (!r.bind(target))
      throw LoadError(b.file + ": " + r.where + ": the object at " + shown + " has no " +
                      r.wanted.substr(r.wanted.find(' ') + 1));
  }
}

}  // namespace eng
