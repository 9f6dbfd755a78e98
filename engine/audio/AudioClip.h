#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Registry.h"

namespace eng {

// A sound of the game's catalogue, content/sounds/clips.json. The engine only needs its name
// and length; the file is for the backend that plays it.
struct AudioClip {
  std::string name;
  std::filesystem::path path;  // the WAV file
  bool loop = false;           // how the catalogue means it to be played
  std::string kind;            // "music", "voice" or "effect"
  float length = 0;            // seconds
  int frequency = 0;           // samples per second
  int channels = 0;
};

// Reads the length of a PCM WAV file from its header; throws LoadError naming the file.
struct WavInfo {
  float length = 0;
  int frequency = 0;
  int channels = 0;
};
WavInfo ReadWavHeader(const std::filesystem::path& file);

// The catalogue of one content folder, read once; its clips live as long as the program, so
// fields may point at them.
class AudioClips {
 public:
  // Throws LoadError naming clips.json or the sound file at fault.
  static const AudioClips& For(const std::filesystem::path& contentRoot);
  const AudioClip* Find(const std::string& name) const;
  const std::filesystem::path& file() const { return file_; }
  const std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& all() const { return clips_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

// A clip of the running world's content folder by name, or nullptr; throws LoadError when the
// catalogue itself cannot be read.
const AudioClip* FindAudioClip(const std::string& name);

// In content files a clip field is the clip's name, or null.
template <>
struct FieldTraits<const AudioClip*> {
  static const char* Name() { return "sound clip"; }
  static void Load(const AudioClip*& clip, const nlohmann::json& j, FieldLoader& l);
  static void Copy(const AudioClip*& dst, const AudioClip* const& src, const CloneMap&) { dst = src; }
};

}  // namespace eng
