/*
 * Checks the WAV clips listed in clips.json by reading their bytes directly, with no audio device
 * or decoder. The catalogue gives each test its list of clips; one test checks the entries
 * themselves, and the other two parse each listed file into samples and measure loudness, peak,
 * offset and the two ends. The tests share no state and read from disk again, so they can run in
 * any order. A file that is on disk but not in the catalogue is not examined.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#if __has_include("BuildInfo.h")
#include "BuildInfo.h"
#define PE_SOUNDS_DIR (std::string(eng::build::kContentDir) + "/sounds")
#else
// Without the generated header the folder is found relative to this source file. Both forms yield
// a std::string, so the uses below need not care which is active.
#define PE_SOUNDS_DIR (std::filesystem::path(__FILE__).parent_path() / "../../content/sounds").string()
#endif

namespace {

namespace fs = std::filesystem;

struct Wave {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  // Sample f of channel c sits at index f * channels + c, so the size counts samples, not frames.
  std::vector<std::int16_t> samples;  // interleaved
};

// Reads a little-endian number of up to four bytes, highest byte first: 44 AC 00 00 gives 0xAC44,
// which is 44100. There is no bounds check, so callers must first make sure that at + bytes lies
// within the buffer.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// Reads a RIFF/WAVE file; on a malformed file returns false with the reason in `error`.
bool readWave(const fs::path& path, Wave& wave, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open";
    return false;
  }
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // The RIFF size leaves out its own first 8 bytes: a file of 1044 bytes must state 1036. This
  // catches truncated files and trailing bytes.
  if (le(b, 4, 4) + 8 != b.size()) {
    error = "RIFF size does not match the file size";
    return false;
  }
  bool haveFormat = false;
  bool haveData = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::size_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    // Must come before any read from the body, since `le` trusts its offsets.
    if (body + size > b.size()) {
      error = "chunk '" + id + "' runs past the end of the file";
      return false;
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "fmt chunk too short";
        return false;
      }
      wave.format = static_cast<std::uint16_t>(le(b, body, 2));
      wave.channels = static_cast<std::uint16_t>(le(b, body + 2, 2));
      wave.rate = le(b, body + 4, 4);
      wave.bits = static_cast<std::uint16_t>(le(b, body + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      // The sample layout comes from the fmt chunk, so data ahead of it is refused. The
      // zero-channel test must precede the remainder, which would otherwise divide by zero. In
      // stereo a frame is 4 bytes, so a size of 6 fails.
      if (!haveFormat || wave.bits != 16 || wave.channels == 0 ||
          size % (2u * wave.channels) != 0) {
        error = "data chunk is not whole 16-bit frames";
        return false;
      }
      wave.samples.resize(size / 2);
      for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        wave.samples[i] = static_cast<std::int16_t>(le(b, body + 2 * i, 2));
      }
      haveData = true;
    }
    // Chunks with other ids are simply stepped over here. A body at 20 with size 5 puts the next
    // chunk at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) {
    error = "missing fmt or data chunk";
    return false;
  }
  return true;
}

struct Clip {
  std::string name;
  std::string file;
  bool loop = false;
  std::string kind;
};

std::vector<Clip> catalogue() {
  const fs::path path = fs::path(PE_SOUNDS_DIR) / "clips.json";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot open " << path;
  // The final false turns exceptions off: bad JSON gives a discarded value, which is not an array,
  // so the caller gets a recorded failure and an empty list.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  EXPECT_TRUE(json.is_array()) << path << " is not a JSON array";
  std::vector<Clip> clips;
  if (!json.is_array()) return clips;
  for (const auto& entry : json) {
    // A missing key falls back to its default, and the catalogue test then rejects the empty kind
    // or the mismatched file name.
    clips.push_back({entry.value("name", ""), entry.value("file", ""), entry.value("loop", false),
                     entry.value("kind", "")});
  }
  return clips;
}

constexpr double kFullScale = 32768.0;

// Full scale is 0 dB and half of it, 16384, about -6. Silence gives minus infinity, which fails
// the loudness limit below.
double dbfs(double amplitude) { return 20.0 * std::log10(amplitude / kFullScale); }

TEST(SoundClips, CatalogueHoldsEveryClipTheGamePlays) {
  const std::vector<Clip> clips = catalogue();
  std::set<std::string> names;
  for (const Clip& clip : clips) {
    SCOPED_TRACE(clip.name);
    EXPECT_TRUE(names.insert(clip.name).second) << "listed twice";
    EXPECT_TRUE(clip.kind == "music" || clip.kind == "voice" || clip.kind == "effect") << clip.kind;
    EXPECT_EQ(clip.file, clip.name + ".wav");
  }
  for (const char* needed :
       {"InGame", "Lc", "LF", "Scare", "Scream", "Shock", "Happy", "Happy2", "PinSound", "Button",
        "Coins", "StarSound1", "StarSound2", "StarSound3", "Sizzle", "Splash", "Pop", "Whoosh",
        "Smoke", "Chest", "Unlock", "Lock", "Bite", "SwimSplash", "CreatureBurn", "CreatureBlast",
        "CreatureSplat", "AcidFizz", "LaserHum", "LaserZap", "LaserSpark", "RailImpact", "PlasmaLoop"}) {
    EXPECT_TRUE(names.count(needed)) << needed << " is missing from clips.json";
  }
  for (const Clip& clip : clips) {
    // Checked both ways: these three must loop and all others must not.
    const bool loops = clip.name == "InGame" || clip.name == "LaserHum" || clip.name == "PlasmaLoop";
    EXPECT_EQ(clip.loop, loops) << clip.name << ": only the level tune and the beams' hums loop";
  }
}

TEST(SoundClips, EveryClipIsAudibleUnclippedPcm) {
  for (const Clip& clip : catalogue()) {
    SCOPED_TRACE(clip.file);
    Wave wave;
    std::string error;
    // Fatal on purpose, as the checks below need a parsed wave; it also ends the test for the
    // clips that follow.
    ASSERT_TRUE(readWave(fs::path(PE_SOUNDS_DIR) / clip.file, wave, error)) << error;
    EXPECT_EQ(wave.format, 1) << "not plain PCM";
    EXPECT_EQ(wave.rate, 44100u);
    EXPECT_EQ(wave.bits, 16);
    if (clip.kind == "music") {
      EXPECT_TRUE(wave.channels == 1 || wave.channels == 2);
    } else {
      EXPECT_EQ(wave.channels, 1);
    }
    ASSERT_FALSE(wave.samples.empty());

    double sum = 0.0;
    double squares = 0.0;
    int peak = 0;
    for (std::int16_t s : wave.samples) {
      sum += s;
      squares += double(s) * s;
      // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
      peak = std::max(peak, std::abs(int(s)));
    }
    const double n = double(wave.samples.size());
    // The limits in sample units: RMS above about 1036, peak below about 29205, mean within about
    // 33 of zero.
    EXPECT_GT(dbfs(std::sqrt(squares / n)), -30.0) << "too quiet";
    EXPECT_LT(dbfs(peak), -1.0) << "peak at " << peak;
    EXPECT_LT(std::abs(sum / n), 0.001 * kFullScale) << "DC offset";
  }
}

// One-shots fade in and out, and the loop's two ends must meet, so neither clicks.
TEST(SoundClips, ClipsStartAndEndWithoutAClick) {
  const double nearZero = 0.01 * kFullScale;
  for (const Clip& clip : catalogue()) {
    SCOPED_TRACE(clip.file);
    Wave wave;
    std::string error;
    ASSERT_TRUE(readWave(fs::path(PE_SOUNDS_DIR) / clip.file, wave, error)) << error;
    ASSERT_GE(wave.samples.size(), 2u * wave.channels);
    for (std::size_t c = 0; c < wave.channels; ++c) {
      const int first = wave.samples[c];
      // Picks channel c of the last frame: with 10 stereo samples, channel 1 ends at index 9.
      const int last = wave.samples[wave.samples.size() - wave.channels + c];
      EXPECT_LT(std::abs(first), nearZero) << "channel " << c << " starts at " << first;
      EXPECT_LT(std::abs(last), nearZero) << "channel " << c << " ends at " << last;
      if (clip.loop) {
        // Tighter than the two tests above: ends of 300 and -300 each pass the limit of about 328,
        // but their jump of 600 exceeds the 164 allowed here.
        EXPECT_LT(std::abs(last - first), 0.005 * kFullScale)
            << "channel " << c << " jumps from " << last << " to " << first << " at the seam";
      }
    }
  }
}

}  // namespace
