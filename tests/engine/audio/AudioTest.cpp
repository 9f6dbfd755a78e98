/*
 * Follows sound from scene JSON down to the calls that reach a recording backend. The fixture
 * writes small silent WAV files and a clip catalogue, loads a scene with one listener and one
 * source, steps frames and then reads the recorded calls and voices. Starts and volume changes are
 * looked for after a frame step, because settings made after Play still count in that frame. The
 * last tests read WAV headers and catalogues directly, damaged ones included.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BuildInfo.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/CaseName.h"

using eng::AudioCallKind;
using eng::AudioListener;
using eng::AudioSource;
using eng::Runtime;

namespace {

namespace fs = std::filesystem;

// WAV numbers are stored lowest byte first. Shifting the bytes out one by one gives that order on
// every machine: 16 becomes 10 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xff);
  s += char(v >> 8);
}

// A silent 16-bit PCM file; `extra` is put between the format and the data chunks.
std::string Wav(float seconds, int rate = 8000, int channels = 1, const std::string& extra = "") {
  // Bytes for one moment of sound: two for each channel.
  uint32_t block = 2 * channels;
  // The cast comes before the multiplication, so the data always ends on a whole block. Half a
  // second of mono at 8000 Hz is 4000 blocks, or 8000 bytes.
  uint32_t bytes = uint32_t(seconds * rate) * block;
  std::string body = "WAVEfmt ";
  // The format chunk is 16 bytes long: 1 for plain PCM, the channels, the rate, the bytes per
  // second, the block size and the bits per sample.
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, uint16_t(channels));
  Put32(body, rate);
  Put32(body, rate * block);
  Put16(body, uint16_t(block));
  Put16(body, 16);
  body += extra + "data";
  Put32(body, bytes);
  body += std::string(bytes, '\0');
  std::string out = "RIFF";
  // The RIFF size counts what follows it, not the tag or itself. For half a second of mono that is
  // 36 bytes of headers and 8000 of data, so 8036.
  Put32(out, uint32_t(body.size()));
  return out + body;
}

class TempSounds {
 public:
  TempSounds() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("pe-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_ / "sounds");
  }
  ~TempSounds() { fs::remove_all(dir_); }
  void Write(const std::string& file, const std::string& bytes) {
    // Binary mode keeps the bytes as they are on systems that would otherwise rewrite line ends.
    std::ofstream(dir_ / "sounds" / file, std::ios::binary) << bytes;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

constexpr float kDt = 0.05f;

// "Cam" listens at the origin; "Speaker" plays the clips "Beep" (0.5 s) and "Tune" (2 s).
class Sound : public ::testing::Test {
 protected:
  // The files are in place before the runtime that reads them is made.
  void SetUp() override {
    sounds.Write("beep.wav", Wav(0.5f));
    sounds.Write("tune.wav", Wav(2.f));
    sounds.Write("clips.json", R"([{"name": "Beep", "file": "beep.wav", "kind": "effect"},
        {"name": "Tune", "file": "tune.wav", "loop": true, "kind": "music"}])");
    rt = std::make_unique<Runtime>(eng::RuntimeOptions{sounds.dir()});
  }
  // The fields are pasted into the source's JSON as they are. Passing any replaces the default
  // `playOnAwake: false`, so a test that only names a clip has it playing from the start of the
  // scene.
  void Load(const std::string& speakerFields = R"("playOnAwake": false)",
            const std::string& speakerPosition = "[0, 0, 0]") {
    rt->LoadSceneJson(R"({"objects": [
        {"name": "Cam", "components": [{"type": "AudioListener"}]},
        {"name": "Speaker", "position": )" + speakerPosition +
                      R"(, "components": [{"type": "AudioSource", )" + speakerFields + "}]}]}");
    speaker = &rt->Get<AudioSource>("Speaker");
    rec = eng::AudioService::Of(rt->world())->recording();
    ASSERT_NE(rec, nullptr);
  }
  const eng::AudioClip* Clip(const char* name) { return eng::FindAudioClip(name); }
  // Adding a half before the cast rounds to the nearest frame, so a quotient just under a whole
  // number does not lose one.
  void Run(float seconds) { rt->Step(int(seconds / kDt + 0.5f), kDt); }
  std::vector<eng::AudioCall> Plays() { return rec->CallsOf(AudioCallKind::Play, speaker->id()); }

  TempSounds sounds;
  std::unique_ptr<Runtime> rt;
  // Both pointers belong to objects inside `rt` and are set by Load, so a test must call Load
  // before it uses them.
  AudioSource* speaker = nullptr;
  eng::RecordingAudioBackend* rec = nullptr;
};

TEST_F(Sound, PlayIsRecordedWithTheLoopAndVolumeSetInTheSameFrame) {
  Load();
  speaker->clip = Clip("Tune");
  speaker->Play();
  speaker->loop = true;  // the sound manager starts a channel and then sets these
  speaker->volume = 0.75f;
  // The source counts as playing at once. The single recorded Play carries the loop and volume set
  // after the call, so it cannot have been sent from inside Play.
  EXPECT_TRUE(speaker->isPlaying());
  rt->Step(1, kDt);
  auto plays = Plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Tune");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.75f);
  speaker->Stop();
  EXPECT_FALSE(speaker->isPlaying());
  rt->Step(1, kDt);
  EXPECT_EQ(rec->CallsOf(AudioCallKind::Stop, speaker->id()).size(), 1u);
  EXPECT_EQ(rec->VoiceOf(speaker->id()), nullptr);
}

// Sound runs on even at time scale 0. Nine frames reach 0.45 s of the 0.5 s clip; two more pass
// its end. Ending by itself sends no Stop call, which sets it apart from a source that was
// stopped.
TEST_F(Sound, ClipThatDoesNotLoopStopsAfterItsLengthEvenWhenTheGameIsPaused) {
  Load(R"("clip": "Beep")");  // plays when the scene starts
  rt->time().timeScale = 0;
  Run(0.45f);
  EXPECT_TRUE(speaker->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(Plays().size(), 1u);
  EXPECT_TRUE(rec->CallsOf(AudioCallKind::Stop).empty());  // it ended by itself
}

TEST_F(Sound, LoopingClipGoesOnPastItsLength) {
  Load(R"("clip": "Beep", "loop": true)");
  Run(1.7f);
  EXPECT_TRUE(speaker->isPlaying());
  // Three rounds of 0.5 s fit into 1.7 s and leave 0.2 s. The tolerance is a little more than one
  // frame.
  EXPECT_NEAR(speaker->time(), 0.2f, 0.06f);
}

TEST_F(Sound, OneShotPlaysOverTheClipWithoutCuttingIt) {
  Load(R"("clip": "Tune", "volume": 0.5)");
  rt->Step(1, kDt);
  speaker->PlayOneShot(Clip("Beep"), 0.5f);
  rt->Step(1, kDt);
  auto shots = rec->CallsOf(AudioCallKind::PlayOneShot, speaker->id());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "Beep");
  // The volume given to the call is multiplied by the source's own: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
  EXPECT_EQ(rec->OneShotsPlaying(speaker->id()), 1);
  ASSERT_NE(rec->VoiceOf(speaker->id()), nullptr);
  EXPECT_EQ(rec->VoiceOf(speaker->id())->clip->name, "Tune");
  // One second outlasts the half-second beep but not the tune, whose voice must have played on
  // without a second Play.
  Run(1.f);
  EXPECT_EQ(rec->OneShotsPlaying(speaker->id()), 0);
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(Sound, SecondPlayCutsTheFirstAndTheSameClipStartsOver) {
  Load(R"("clip": "Tune")");
  Run(0.5f);
  speaker->clip = Clip("Beep");
  speaker->Play();
  Run(0.2f);
  speaker->Play();
  rt->Step(1, kDt);
  auto plays = Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "Tune");
  EXPECT_EQ(plays[1].clip, "Beep");
  EXPECT_EQ(plays[2].clip, "Beep");
  EXPECT_EQ(rec->VoiceOf(speaker->id())->clip->name, "Beep");
  // The frame that sends a Play does not yet move it forward, so the restarted beep still stands
  // at 0.
  EXPECT_NEAR(speaker->time(), 0.f, 1e-6);
  // Counted from the first beep this would be about 0.6 s, past its end at 0.5 s; it is still
  // playing only because the second Play began it anew.
  Run(0.4f);  // still within the restarted beep
  EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(Sound, MasterVolumeAndMuteScaleWhatIsSent) {
  Load(R"("clip": "Tune", "volume": 0.8)");
  AudioListener::SetVolume(0.5f);
  rt->Step(1, kDt);
  EXPECT_FLOAT_EQ(Plays().at(0).volume, 0.4f);
  // The master volume is set through a static call and not on a source. Back at 1, the running
  // voice returns from 0.4 to the source's own 0.8 without being started again.
  AudioListener::SetVolume(1);
  rt->Step(1, kDt);
  EXPECT_FLOAT_EQ(rec->VoiceOf(speaker->id())->volume, 0.8f);
  // Mute only sends volume 0; the voice goes on, so unmuting would not start the clip over.
  speaker->mute = true;
  rt->Step(1, kDt);
  EXPECT_FLOAT_EQ(rec->VoiceOf(speaker->id())->volume, 0.f);
  EXPECT_TRUE(speaker->isPlaying());
}

// The listener sits at the origin and the source is put at (x, 0, 0), so x is also the distance
// between them.
struct Distance {
  float x;
  float blend;
  float volume;
};

void PrintTo(const Distance& d, std::ostream* os) {
  *os << "at " << d.x << " with spatial blend " << d.blend << ": volume " << d.volume;
}

class Rolloff : public Sound, public ::testing::WithParamInterface<Distance> {};

TEST_P(Rolloff, LinearBetweenMinimumAndMaximumDistance) {
  Distance d = GetParam();
  Load(R"("clip": "Tune", "spatialBlend": )" + std::to_string(d.blend) +
           R"(, "rolloffMode": 1, "minDistance": 3, "maxDistance": 7)",
       "[" + std::to_string(d.x) + ", 0, 0]");
  rt->Step(1, kDt);
  EXPECT_NEAR(Plays().at(0).volume, d.volume, 1e-5);
}

// At distance 5 the linear fall gives (7 - 5) / (7 - 3) = 0.5. The blend mixes that with full
// volume, so a blend of 0.5 gives 0.75 and a blend of 0 ignores the distance. The rows at 2 and 9
// show that the volume is held at 1 before the minimum and at 0 past the maximum.
INSTANTIATE_TEST_SUITE_P(Sound, Rolloff,
                         ::testing::Values(Distance{2, 1, 1}, Distance{3, 1, 1}, Distance{5, 1, 0.5f},
                                           Distance{7, 1, 0}, Distance{9, 1, 0},
                                           Distance{5, 0.5f, 0.75f}, Distance{9, 0, 1}),
                         [](const auto& info) {
                           return "At" + test::CaseNumber(info.param.x) + "Blend" +
                                  test::CaseNumber(info.param.blend);
                         });

// The volume is the minimum distance over the actual one, 1 / 4 = 0.25. It never rises above 1
// close by, and past the maximum it stays at 1 / 10 instead of going on to 0.
TEST(SoundRolloff, LogarithmicFallsWithDistanceAndHoldsPastTheMaximum) {
  using eng::AudioRolloffMode;
  EXPECT_FLOAT_EQ(eng::Rolloff(AudioRolloffMode::Logarithmic, 0.5f, 1, 10), 1);
  EXPECT_FLOAT_EQ(eng::Rolloff(AudioRolloffMode::Logarithmic, 4, 1, 10), 0.25f);
  EXPECT_FLOAT_EQ(eng::Rolloff(AudioRolloffMode::Logarithmic, 40, 1, 10), 0.1f);
}

// The source goes from distance 2, inside the minimum, to distance 6, which gives (7 - 6) / (7 -
// 3) = 0.25. No rolloff mode is named, so this also pins the linear one as the default; the
// logarithmic one would give 3 / 6. One SetVolume is expected for the move.
TEST_F(Sound, MovingSourceChangesItsVolume) {
  Load(R"("clip": "Tune", "spatialBlend": 1, "minDistance": 3, "maxDistance": 7)", "[2, 0, 0]");
  rt->Step(1, kDt);
  rt->Get("Speaker").SetLocalPosition({0, -6, 0});
  rt->Step(1, kDt);
  auto changes = rec->CallsOf(AudioCallKind::SetVolume, speaker->id());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].volume, 0.25f, 1e-5);
}

// No frame is stepped after SetActive: switching the object off has to silence the voice at once.
TEST_F(Sound, SwitchingTheSourceOffStopsIt) {
  Load(R"("clip": "Tune")");
  rt->Step(1, kDt);
  rt->Get("Speaker").SetActive(false);
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(rec->VoiceOf(speaker->id()), nullptr);
  EXPECT_EQ(rec->CallsOf(AudioCallKind::Stop, speaker->id()).size(), 1u);
}

// The message must give the misspelt name, the catalogue that was searched and the object that
// asked for the clip.
TEST_F(Sound, UnknownClipNameStopsTheSceneLoad) {
  try {
    rt->LoadSceneJson(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Beeep"}]}]})");
    FAIL() << "the scene loaded";
  } catch (const eng::LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("\"Beeep\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("clips.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Speaker"), std::string::npos) << msg;
  }
}

// A whole WAV file as bytes, with the length in seconds its header should give.
struct Header {
  const char* name;
  std::string bytes;
  float length;
};

void PrintTo(const Header& h, std::ostream* os) { *os << h.name; }

class WavHeader : public ::testing::TestWithParam<Header> {};

TEST_P(WavHeader, GivesTheLength) {
  TempSounds dir;
  dir.Write("x.wav", GetParam().bytes);
  EXPECT_NEAR(eng::ReadWavHeader(dir.dir() / "sounds" / "x.wav").length, GetParam().length, 1e-4);
}

// The size field says 3 and does not count the padding byte. A reader that did not step over that
// byte would look for the next chunk one byte too early. The zero is added as a char, because a
// string literal would end at it.
std::string ListChunk() {
  std::string s = "LIST";
  Put32(s, 3);
  return s + "abc" + '\0';  // odd sizes are padded
}

// The stereo row does not come out even: 1.25 s at 22050 Hz is cut to 27562 blocks, or 1.24998 s,
// which is still within the tolerance of 0.0001.
INSTANTIATE_TEST_SUITE_P(Sound, WavHeader,
                         ::testing::Values(Header{"Mono", Wav(0.5f), 0.5f},
                                           Header{"Stereo", Wav(1.25f, 22050, 2), 1.25f},
                                           Header{"ChunkBeforeData", Wav(0.75f, 8000, 1, ListChunk()), 0.75f}),
                         [](const auto& info) { return info.param.name; });

TEST(SoundCatalogue, DamagedFileIsNamedWithItsClip) {
  // Two kinds of damage: a wrong opening tag, and a file cut to 60 bytes. The second has its 44
  // bytes of headers intact, but they promise 16000 bytes of data and only 16 follow.
  for (const std::string& bytes : {std::string("RIFX1234WAVE"), Wav(1).substr(0, 60)}) {
    TempSounds dir;
    dir.Write("bad.wav", bytes);
    dir.Write("clips.json", R"([{"name": "Bad", "file": "bad.wav"}])");
    try {
      eng::AudioClips::For(dir.dir());
      FAIL() << "the catalogue loaded";
    } catch (const eng::LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("clips.json: clip \"Bad\""), std::string::npos) << msg;
      EXPECT_NE(msg.find("bad.wav"), std::string::npos) << msg;
    }
  }
}

TEST(SoundCatalogue, GameClipsAllHaveALength) {
  const auto& cat = eng::AudioClips::For(eng::build::kContentDir);
  // Without this check an empty catalogue would pass, since the loop would have nothing to look
  // at.
  ASSERT_FALSE(cat.all().empty());
  for (auto& [name, clip] : cat.all()) EXPECT_GT(clip->length, 0.f) << name;
}

}  // namespace
