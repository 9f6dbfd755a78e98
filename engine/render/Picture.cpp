/*
 * Finds picture files by name, reads their pixel size from the SVG document or the PNG header, and
 * tells listeners about each picture a sprite is given. Sprite::Named runs the whole path:
 * PictureFile locates the file, PictureFileSize reads or recalls its size, then the listeners are
 * called. Found paths and sizes are remembered for the rest of the run, each cache under its own
 * mutex. What is wrong with a file travels as a string until Sprite::Named throws it as a
 * FieldError.
 */
#include "engine/render/Picture.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace eng {

namespace fs = std::filesystem;

// A scene manager in the current world decides the root through its loader; without a world or a
// manager it is ContentDir().
fs::path ContentRoot() {
  if (World::HasCurrent())
    if (auto* scenes = World::Current().Get<SceneManager>()) return scenes->loader().root();
  return ContentDir();
}

fs::path PictureFile(const std::string& name) {
  // The empty path stands for "not found" here and below.
  if (name.empty() || name.find("..") != std::string::npos) return {};
  const fs::path root = ContentRoot();
  // Found files are remembered: a level names the same few pictures hundreds of times.
  std::string key = root.native();
  // The root is part of the key because it can differ between calls. The zero byte cannot occur in
  // a path, so "a" with "bc" and "ab" with "c" stay distinct.
  key += '\0';
  key += name;
  static std::mutex mutex;
  static std::unordered_map<std::string, fs::path> found;
  std::lock_guard lock(mutex);
  if (auto it = found.find(key); it != found.end()) return it->second;
  fs::path base = root / "pictures" / name;
  // An SVG wins when both exist. The extension is appended, not replaced, so a name with a dot
  // keeps it: "icon.v2" becomes "icon.v2.svg".
  for (const char* ext : {".svg", ".png"}) {
    fs::path p = base;
    p += ext;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return found[key] = p;
  }
  // A miss is not remembered, so a file added later is found by the next call.
  return {};
}

namespace {

// Larger than any screen by far; beyond, a size is damage.
constexpr float kMaxPixels = 100000;

// What a size read gives: the size, or what is wrong with the file.
struct SizeRead {
  std::optional<PixelSize> size;
  std::string why;
};

SizeRead Fails(std::string why) { return {std::nullopt, std::move(why)}; }

SizeRead Sized(float w, float h) {
  // Negated so that NaN fails too; testing w <= 0 would let it through.
  if (!(w > 0 && h > 0)) return Fails("its size is not above 0");
  if (!(w <= kMaxPixels && h <= kMaxPixels)) return Fails("its size is beyond 100000 pixels");
  // Adding a half rounds to the nearest pixel: 48.4 gives 48 and 48.5 gives 49.
  return {PixelSize{int(w + 0.5f), int(h + 0.5f)}, {}};
}

// "48", "48px", "48.5": the leading number; 0 for percentages and other units.
float SvgLength(const char* s) {
  char* end = nullptr;
  float v = std::strtof(s, &end);
  // No number was read, as with a missing attribute, which arrives as an empty string. The 0 sends
  // SvgSize to the viewBox.
  if (end == s) return 0;
  std::string unit(end);
  return unit.empty() || unit == "px" ? v : 0.f;
}

SizeRead SvgSize(const fs::path& file) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(file.c_str());
  // A file cut short parses up to where it ends, and the rasteriser would draw nothing of it.
  if (!parsed)
    return Fails(std::string("not well-formed SVG: ") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset));
  pugi::xml_node svg = doc.child("svg");
  if (!svg) return Fails("no <svg> element at the top");
  float w = SvgLength(svg.attribute("width").as_string());
  float h = SvgLength(svg.attribute("height").as_string());
  // One unusable side is enough to take both from the viewBox: "0 0 48 32" gives 48 by 32.
  if (w <= 0 || h <= 0) {
    std::istringstream box(svg.attribute("viewBox").as_string());
    float x = 0, y = 0;
    if (!(box >> x >> y >> w >> h)) return Fails("neither a width and height in pixels nor a viewBox");
  }
  return Sized(w, h);
}

SizeRead PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fails("cannot open the file");
  // Enough for the signature (8 bytes), the first chunk's length and type (8), and the width and
  // height (4 each).
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return Fails("too short for a PNG");
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return Fails("not a PNG");
  // PNG numbers have the high byte first: 00 00 01 2C is 300. Each byte is widened before the
  // shift, so a high first byte cannot run into an int's sign bit.
  auto be32 = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
           std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
  };
  return Sized(float(be32(16)), float(be32(20)));
}

}  // namespace

std::optional<PixelSize> PictureFileSize(const fs::path& file, std::string* why) {
  // Sizes are read once per file; pictures do not change while the game runs.
  static std::mutex mutex;
  // Failures are kept with their reason, so a broken file is read once and gives the same message
  // each time.
  static std::unordered_map<std::string, SizeRead> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(file.native());
  if (it == cache.end())
    it = cache.emplace(file.native(), file.extension() == ".svg" ? SvgSize(file) : PngSize(file)).first;
  // Left empty when the size was read.
  if (why) *why = it->second.why;
  return it->second.size;
}

std::optional<PixelSize> PictureSize(const std::string& name) {
  fs::path file = PictureFile(name);
  if (file.empty()) return std::nullopt;
  return PictureFileSize(file);
}

namespace {

struct PictureListeners {
  std::mutex mutex;
  int nextId = 1;
  std::vector<std::pair<int, PictureNamedListener>> listeners;
};

PictureListeners& Listeners() {
  // Made on first use, so listeners can be added even while other statics are being set up.
  static PictureListeners listeners;
  return listeners;
}

void TellPictureNamed(const fs::path& file, PixelSize size) {
  PictureListeners& l = Listeners();
  std::lock_guard lock(l.mutex);
  // The mutex is held during the calls and is not recursive, so a listener must not add or remove
  // listeners or call Sprite::Named.
  for (auto& [id, listener] : l.listeners) listener(file, size);
}

}  // namespace

int AddPictureNamedListener(PictureNamedListener listener) {
  PictureListeners& l = Listeners();
  std::lock_guard lock(l.mutex);
  l.listeners.emplace_back(l.nextId, std::move(listener));
  // Returns the id just stored, then moves on. Ids are not reused, so a late removal cannot hit
  // another listener.
  return l.nextId++;
}

void RemovePictureNamedListener(int id) {
  PictureListeners& l = Listeners();
  std::lock_guard lock(l.mutex);
  std::erase_if(l.listeners, [id](const auto& entry) { return entry.first == id; });
}

Sprite Sprite::Named(const std::string& picture) {
  Sprite s;
  // An empty name is no error: it gives a sprite without a picture, and no listener is told.
  if (picture.empty()) return s;
  fs::path file = PictureFile(picture);
  if (file.empty())
    throw FieldError("no picture \"" + picture + "\" (looked for " +
                     (ContentRoot() / "pictures" / picture).string() + ".svg or .png)");
  std::string why;
  std::optional<PixelSize> size = PictureFileSize(file, &why);
  if (!size) throw FieldError("the picture \"" + picture + "\" cannot be used: " + file.string() + ": " + why);
  s.picture = picture;
  s.size = *size;
  // Listeners hear of each successful naming, repeats of the same picture included.
  TellPictureNamed(file, s.size);
  return s;
}

void FieldTraits<Sprite>::Load(Sprite& s, const nlohmann::json& j, FieldLoader&) {
  if (j.is_null()) {
    s = Sprite();
    return;
  }
  detail::Expect(j.is_string(), j, "a picture name such as \"pieces/pin_bar\", or null");
  // Assigned only after Named has returned, so a failed load leaves the earlier sprite in place.
  s = Sprite::Named(j.get<std::string>());
}

}  // namespace eng
