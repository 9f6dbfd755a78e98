#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace eng {

class World;
class ContentPrefetch;

// A content file that cannot be used; the message names the file and the object path.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a JSON content file; a missing, malformed or too deeply nested file is a LoadError
// naming it.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
// The same for content text from elsewhere; `where` names it in messages.
nlohmann::json ParseJson(std::string_view text, const std::string& where);

// Content is refused beyond these. No file of the game nests deeper than a dozen levels or puts
// prefabs more than three deep; anything far beyond is damaged, and walking it would overflow
// the stack.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr size_t kMaxPrefabNesting = 8;
// Positions and scales, of each object and of where it ends up in the world: the chambers span
// a few dozen units, and far beyond a float cannot place bodies that collide.
inline constexpr float kTransformLimit = 1e5f;

// Builds object trees from scene and prefab files (JSON under content/). Nothing it builds
// runs until the whole file has loaded and every reference has resolved.
//
// An object:  {"name", "tag", "layer", "active", "position", "rotation" (z degrees or
//              [x, y, z]), "scale" (number or vector), "components": [{"type": "X", "enabled",
//              field: value...}], "children": [...]}
// A prefab instance: {"prefab": "prefabs/Pin", object keys for its root, "components":
//              {"Type": {field overrides}} or a list of components to add,
//              "overrides": {"Child/Path": {object keys, "components": {...}}}}
// A reference: {"ref": "Path/From/The/File/Root"} or {"asset": "prefabs/Name"}.
class ContentLoader {
 public:
  ContentLoader(World& world, std::filesystem::path contentRoot);
  ~ContentLoader();

  // The roots of a scene file, detached from the world.
  std::vector<std::unique_ptr<Object>> BuildScene(const std::string& file);
  std::vector<std::unique_ptr<Object>> BuildSceneFromJson(const nlohmann::json& doc,
                                                          const std::string& file);
  // The template of a prefab, built once and kept; never active, so it never runs.
  Object& Template(const std::string& prefab);

  const std::filesystem::path& root() const { return root_; }
  nlohmann::json ReadJson(const std::string& file) const;
  // A content file the load under way may have read ahead (animator controllers and clips); as
  // ReadJsonFile otherwise.
  nlohmann::json ReadFile(const std::filesystem::path& file) const;

 struct Build;

 private:
  std::unique_ptr<Object> BuildObject(const nlohmann::json& j, Build& b, Object* scope,
                                      const std::string& path);
  void ApplyObjectKeys(Object& o, const nlohmann::json& j, Build& b, Object* scope,
                       const std::string& path, bool isPrefabInstance);
  struct Keys;
  void ApplyKeys(Object& o, const Keys& k, Build& b, Object* scope, const std::string& path,
                 bool isPrefabInstance);
  void AddComponents(Object& o, const nlohmann::json& list, Build& b, Object* scope,
                     const std::string& path);
  void LoadFields(Component& c, const nlohmann::json& j, Build& b, Object* scope,
                  const std::string& path);
  void Resolve(Build& b, const std::vector<std::unique_ptr<Object>>& roots);

  World& world_;
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Object>> templates_;
  std::vector<std::string> building_;  // prefabs being built, to catch a prefab inside itself
  ContentPrefetch* prefetch_ = nullptr;  // while a scene builds: the files it names, read ahead
};

}  // namespace eng
