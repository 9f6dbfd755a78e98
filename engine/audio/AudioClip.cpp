/*
 * Loads the sound catalogue of a content folder and turns clip names into pointers to its entries.
 * AudioClips::For parses the list, reads each sound's header for its length and caches the result
 * per folder. FindAudioClip and the field loader both go through it, using the running world's
 * folder. One bad entry fails the whole catalogue.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace eng {

namespace {

// The scene loader's root wins, so clips come from the same folder as the world's scenes; the
// default folder serves when there is no world or no scene manager.
std::filesystem::path CurrentContentRoot() {
  if (World::HasCurrent())
    if (SceneManager* s = World::Current().Get<SceneManager>()) return s->loader().root();
  return ContentDir();
}

// WAV numbers are little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened to
// unsigned first, as shifting a value of 128 or more by 24 would not fit an int.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Sound files are named plainly inside the sounds folder.
bool PlainFileName(const std::string& f) {
  return !f.empty() && f.find('/') == std::string::npos && f.find('\\') == std::string::npos &&
         f != "." && f != "..";
}

}  // namespace

// Walks the chunks until it meets the sound data and takes the length from sizes alone, without
// reading samples. The `fail` helper always throws; its return type just lets it stand in a return
// statement.
WavInfo ReadWavHeader(const std::filesystem::path& file) {
  auto fail = [&](const std::string& msg) -> WavInfo { throw LoadError(file.string() + ": " + msg); };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open the file");
  in.seekg(0, std::ios::end);
  const uint64_t size = uint64_t(in.tellg());
  in.seekg(0);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return fail("not a RIFF WAVE file");
  uint64_t at = 12;
  int channels = 0, rate = 0, blockAlign = 0;
  bool haveFormat = false;
  while (at + 8 <= size) {
    unsigned char chunk[8];
    in.seekg(std::streamoff(at));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    std::string id(reinterpret_cast<char*>(chunk), 4);
    // Held in 64 bits so that adding a length near 4 GB to the offset cannot wrap past the size
    // check.
    uint64_t len = U32(chunk + 4);
    uint64_t body = at + 8;
    if (body + len > size) return fail("the \"" + id + "\" chunk runs past the end of the file");
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (len < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return fail("the format chunk is too short");
      uint16_t format = U16(fmt);
      if (format != 1 && format != 3 && format != 0xFFFE) return fail("not PCM sound");
      channels = U16(fmt + 2);
      rate = int(U32(fmt + 4));
      blockAlign = U16(fmt + 12);
      // A rate too large for int turns negative and is refused here; the zero checks protect the
      // divisions below.
      if (channels == 0 || rate <= 0 || blockAlign == 0) return fail("the format chunk is damaged");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("the data comes before its format");
      // Bytes / bytes per frame / frames per second: 176400 / 4 / 44100 = 1 second.
      return {float(double(len) / blockAlign / rate), rate, channels};
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header is 6 bytes after the body
    // starts.
    at = body + len + (len & 1);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no data chunk" : "no format chunk");
}

// The cache key is the path as written, so two spellings of one folder load two catalogues, with
// different clip pointers.
const AudioClips& AudioClips::For(const std::filesystem::path& contentRoot) {
  static std::map<std::filesystem::path, std::unique_ptr<AudioClips>> loaded;
  auto it = loaded.find(contentRoot);
  if (it != loaded.end()) return *it->second;

  auto cat = std::make_unique<AudioClips>();
  std::filesystem::path dir = contentRoot / "sounds";
  cat->file_ = dir / "clips.json";
  const std::string where = cat->file_.string();
  nlohmann::json doc = ReadJsonFile(cat->file_);
  if (!doc.is_array()) throw LoadError(where + ": expected a list of clips");
  static const std::set<std::string> kKeys = {"name", "file", "loop", "kind", "list", "index"};
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    std::string at = where + ": clip " + std::to_string(i);
    if (!e.is_object()) throw LoadError(at + ": a clip is {\"name\", \"file\", \"loop\", \"kind\"}");
    // Unknown keys are errors, so a misspelt "lop" is reported instead of leaving the clip quietly
    // unlooped.
    for (auto& [key, v] : e.items())
      if (!kKeys.count(key)) throw LoadError(at + ": unknown key \"" + key + "\"");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      throw LoadError(at + ": \"name\" must be a non-empty string");
    auto clip = std::make_unique<AudioClip>();
    clip->name = e["name"].get<std::string>();
    // From here on errors name the clip rather than its position in the list.
    at = where + ": clip \"" + clip->name + "\"";
    if (cat->clips_.count(clip->name)) throw LoadError(at + " is listed twice");
    if (!e.contains("file") || !e["file"].is_string() || !PlainFileName(e["file"].get<std::string>()))
      throw LoadError(at + ": \"file\" must name a file in the sounds folder");
    // Types are checked before value() is used below, which would otherwise throw the JSON
    // library's own exception without naming the clip.
    if (e.contains("loop") && !e["loop"].is_boolean()) throw LoadError(at + ": \"loop\" must be true or false");
    if (e.contains("kind") && !e["kind"].is_string()) throw LoadError(at + ": \"kind\" must be a string");
    clip->path = dir / e["file"].get<std::string>();
    clip->loop = e.value("loop", false);
    clip->kind = e.value("kind", std::string());
    WavInfo info;
    try {
      info = ReadWavHeader(clip->path);
    } catch (const LoadError& err) {
      throw LoadError(at + ": " + err.what());
    }
    clip->length = info.length;
    clip->frequency = info.frequency;
    clip->channels = info.channels;
    cat->clips_[clip->name] = std::move(clip);
  }
  // Stored only once complete: a load that throws leaves no entry, and the next call reads the
  // files again.
  return *(loaded[contentRoot] = std::move(cat));
}

const AudioClip* AudioClips::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

const AudioClip* FindAudioClip(const std::string& name) {
  return AudioClips::For(CurrentContentRoot()).Find(name);
}

void FieldTraits<const AudioClip*>::Load(const AudioClip*& clip, const nlohmann::json& j, FieldLoader&) {
  if (j.is_null()) {
    clip = nullptr;
    return;
  }
  detail::Expect(j.is_string(), j, "the name of a sound clip, or null");
  const AudioClips* cat;
  try {
    cat = &AudioClips::For(CurrentContentRoot());
  } catch (const LoadError& e) {
    // Catalogue trouble is passed on as a FieldError, the same type an unknown clip name gives, so
    // callers of a field load meet one kind of failure.
    throw FieldError(e.what());
  }
  clip = cat->Find(j.get<std::string>());
  if (!clip) throw FieldError("no sound clip \"" + j.get<std::string>() + "\" in " + cat->file().string());
}

}  // namespace eng
