#include "engine/render/Picture.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include "BuildInfo.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace eng {

namespace fs = std::filesystem;

fs::path ContentRoot() {
  if (World::HasCurrent())
    if (auto* scenes = World::Current().Get<SceneManager>()) return scenes->loader().root();
  return build::kContentDir;
}

fs::path PictureFile(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return {};
  fs::path base = ContentRoot() / "pictures" / name;
  // Found files are remembered: a level names the same few pictures hundreds of times.
  static std::mutex mutex;
  static std::map<fs::path, fs::path> found;
  std::lock_guard lock(mutex);
  if (auto it = found.find(base); it != found.end()) return it->second;
  for (const char* ext : {".svg", ".png"}) {
    fs::path p = base;
    p += ext;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return found[base] = p;
  }
  return {};
}

namespace {

// "48", "48px", "48.5": the leading number; 0 for percentages and other units.
float SvgLength(const char* s) {
  char* end = nullptr;
  float v = std::strtof(s, &end);
  if (end == s) return 0;
  std::string unit(end);
  return unit.empty() || unit == "px" ? v : 0.f;
}

std::optional<PixelSize> SvgSize(const fs::path& file) {
  pugi::xml_document doc;
  if (!doc.load_file(file.c_str())) return std::nullopt;
  pugi::xml_node svg = doc.child("svg");
  if (!svg) return std::nullopt;
  float w = SvgLength(svg.attribute("width").as_string());
  float h = SvgLength(svg.attribute("height").as_string());
  if (w <= 0 || h <= 0) {
    std::istringstream box(svg.attribute("viewBox").as_string());
    float x = 0, y = 0;
    if (!(box >> x >> y >> w >> h)) return std::nullopt;
  }
  if (w <= 0 || h <= 0) return std::nullopt;
  return PixelSize{int(w + 0.5f), int(h + 0.5f)};
}

std::optional<PixelSize> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return std::nullopt;
  auto be32 = [&](int at) {
    return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]);
  };
  PixelSize s{be32(16), be32(20)};
  if (s.width <= 0 || s.height <= 0) return std::nullopt;
  return s;
}

}  // namespace

std::optional<PixelSize> PictureFileSize(const fs::path& file) {
  // Sizes are read once per file; pictures do not change while the game runs.
  static std::mutex mutex;
  static std::map<fs::path, std::optional<PixelSize>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::optional<PixelSize> size = file.extension() == ".svg" ? SvgSize(file) : PngSize(file);
  cache[file] = size;
  return size;
}

std::optional<PixelSize> PictureSize(const std::string& name) {
  fs::path file = PictureFile(name);
  if (file.empty()) return std::nullopt;
  return PictureFileSize(file);
}

Sprite Sprite::Named(const std::string& picture) {
  Sprite s;
  if (picture.empty()) return s;
  fs::path file = PictureFile(picture);
  if (file.empty())
    throw FieldError("no picture \"" + picture + "\" (looked for " +
                     (ContentRoot() / "pictures" / picture).string() + ".svg or .png)");
  s.picture = picture;
  s.size = PictureFileSize(file).value_or(PixelSize{});
  return s;
}

void FieldTraits<Sprite>::Load(Sprite& s, const nlohmann::json& j, FieldLoader&) {
  if (j.is_null()) {
    s = Sprite();
    return;
  }
  detail::Expect(j.is_string(), j, "a picture name such as \"pieces/pin_bar\", or null");
  s = Sprite::Named(j.get<std::string>());
}

}  // namespace eng
