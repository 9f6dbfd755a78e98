/*
 * Loads materials from JSON files, shares them by name and keeps an offset and scale per texture
 * slot. A material name in a scene goes through the FieldTraits loader to the current world's
 * Materials, whose Get returns the cached object or has Material::FromJson build it. A material
 * enters the cache only once it has been read in full, so a failed load is tried again on the next
 * request.
 */
#include "engine/render/Material.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/EnumField.h"
#include "engine/scene/ContentLoader.h"

namespace eng {

namespace {

// Subfolders such as "ui/panel" pass; "../x", "/x" and the empty name do not. The dot is not in
// the set, so "lava.json" is refused as well: Get adds the extension itself.
bool PlainName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return false;
  return name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-/ ") ==
         std::string::npos;
}

}  // namespace

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  // The main texture lives in the public fields, not in slots_, so setting it by name and setting
  // the field have the same effect.
  if (property == kMainTexture) {
    mainTextureOffset = offset;
    return;
  }
  auto it = slots_.find(property);
  // The first use of a property makes a slot with offset 0,0 and scale 1,1, so setting one of the
  // two leaves the other at its default.
  if (it == slots_.end()) it = slots_.emplace(std::string(property), Slot{}).first;
  it->second.offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  if (property == kMainTexture) return mainTextureOffset;
  auto it = slots_.find(property);
  return it == slots_.end() ? Vec2{0, 0} : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
  if (property == kMainTexture) {
    mainTextureScale = scale;
    return;
  }
  auto it = slots_.find(property);
  if (it == slots_.end()) it = slots_.emplace(std::string(property), Slot{}).first;
  it->second.scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  if (property == kMainTexture) return mainTextureScale;
  auto it = slots_.find(property);
  // An unknown slot reads as scale 1,1, the same as a fresh one, and reading does not create it.
  return it == slots_.end() ? Vec2{1, 1} : it->second.scale;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  // Cloning an instance keeps its name, so the suffix does not pile up.
  if (!instance_) m->name += " (Instance)";
  m->instance_ = true;
  return m;
}

std::shared_ptr<Material> Material::FromJson(const std::string& name, const nlohmann::json& doc,
                                             const std::string& file) {
  if (!doc.is_object()) throw FieldError(file + ": a material is a JSON object");
  auto m = std::make_shared<Material>();
  m->name = name;
  NoReferences refs;
  for (auto& [key, v] : doc.items()) {
    try {
      if (key == "color") {
        FieldTraits<Color>::Load(m->color, v, refs);
      } else if (key == "texture") {
        if (!v.is_null()) {
          detail::Expect(v.is_string(), v, "a picture name or null");
          m->mainTexture = Texture::FromPicture(v.get<std::string>());
        }
      } else if (key == "offset") {
        FieldTraits<Vec2>::Load(m->mainTextureOffset, v, refs);
      } else if (key == "scale") {
        FieldTraits<Vec2>::Load(m->mainTextureScale, v, refs);
      } else if (key == "liquid") {
        // Read into a local first, so that liquid is set only when the name was recognised.
        LiquidStyle s{};
        FieldTraits<LiquidStyle>::Load(s, v, refs);
        m->liquid = s;
      } else {
        // Thrown inside the try, so the catch below puts the file and the key in front of it.
        throw FieldError("unknown key (expected color, texture, offset, scale or liquid)");
      }
    } catch (const FieldError& e) {
      throw FieldError(file + ": " + key + ": " + e.what());
    }
  }
  return m;
}

Materials& Materials::Of(World& world) {
  if (auto* m = world.Get<Materials>()) return *m;
  return world.Install<Materials>();
}

std::shared_ptr<Material> Materials::Get(const std::string& name) {
  // The cache is asked before the name is checked, so a material passed to Add is found even under
  // a name that PlainName refuses, such as "lava (Instance)".
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  if (!PlainName(name)) throw FieldError("\"" + name + "\" is not a material name");
  std::filesystem::path file = ContentRoot() / "materials" / (name + ".json");
  if (!std::filesystem::exists(file)) throw FieldError("no material \"" + name + "\" (" + file.string() + ")");
  nlohmann::json doc;
  try {
    doc = ReadJsonFile(file);
  } catch (const LoadError& e) {
    // Turned into a FieldError, the one type callers of Get are told to expect.
    throw FieldError(e.what());
  }
  auto m = Material::FromJson(name, doc, file.string());
  loaded_[name] = m;
  return m;
}

void Materials::Add(std::shared_ptr<Material> material) {
  // Replaces what was cached under that name; holders of the earlier material keep it. A null
  // pointer is ignored.
  if (material) loaded_[material->name] = std::move(material);
}

void FieldTraits<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& m, const nlohmann::json& j,
                                                   FieldLoader&) {
  if (j.is_null()) {
    m.reset();
    return;
  }
  detail::Expect(j.is_string(), j, "a material name or null");
  // The cache belongs to a world, so one must be current; a null value was handled above and needs
  // none.
  if (!World::HasCurrent()) throw FieldError("materials need a world");
  m = Materials::Of(World::Current()).Get(j.get<std::string>());
}

void FieldTraits<LiquidStyle>::Load(LiquidStyle& v, const nlohmann::json& j, FieldLoader&) {
  NamedEnum<LiquidStyle>::LoadNamed(
      v, j, {{LiquidStyle::Lava, "Lava"}, {LiquidStyle::Acid, "Acid"}, {LiquidStyle::Water, "Water"}});
}

}  // namespace eng
