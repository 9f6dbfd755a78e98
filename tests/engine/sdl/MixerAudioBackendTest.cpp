/*
 * Runs the mixer backend without real sound: one case names a driver that does not exist, the
 * others use SDL's dummy driver. AudioDriver sets the environment variable that SDL reads, so it
 * has to be in place before a backend is opened. Voices are addressed by source number, and time
 * moves only by the Update calls the cases make.
 */
#include "engine/sdl/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BuildInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

// Picks SDL's audio driver for the backends opened while it lives.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    // The old value is copied before setenv can replace it. had_ tells a variable that was set but
    // empty from one that was not set, so the destructor restores either state.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old, had_ = true;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (had_)
      setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string previous_;
  bool had_ = false;
};

// Throws on an unknown name, so a renamed clip fails the case with a message instead of a null
// dereference.
const AudioClip& Clip(const char* name) {
  const AudioClip* clip = AudioClips::For(build::kContentDir).Find(name);
  if (!clip) throw std::logic_error(std::string("no clip ") + name);
  return *clip;
}

TEST(MixerAudioBackend, FallsBackToTheSilentBackendWithOneLineWhenThereIsNoDevice) {
  AudioDriver none("no-such-audio-driver");
  std::string why;
  EXPECT_EQ(MixerAudioBackend::Open(why), nullptr);
  EXPECT_FALSE(why.empty());
  ScopedLogCapture log;
  auto first = OpenDesktopAudio();
  auto second = OpenDesktopAudio();
  EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(first.get()), nullptr);
  EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(second.get()), nullptr);
  // Two opens but one line: the fallback is not reported again.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("audio: playing silently"), std::string::npos);
}

class MixerOnDummyDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mixer = MixerAudioBackend::Open(why);
    // A skip in SetUp keeps the test body from running, so the cases may use mixer without a null
    // check.
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here: " << why;
  }
  // Declared before mixer, so the driver is chosen before SetUp opens the device and restored
  // after the mixer is destroyed.
  AudioDriver dummy{"dummy"};
  std::unique_ptr<MixerAudioBackend> mixer;
};

TEST_F(MixerOnDummyDevice, EachSourceGetsAChannelUntilStopped) {
  mixer->Play(1, Clip("Button"), false, 1, 1);
  mixer->Play(2, Clip("InGame"), true, 0.5f, 1);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_GE(mixer->ChannelOf(1), 0);
  EXPECT_NE(mixer->ChannelOf(1), mixer->ChannelOf(2));
  mixer->Stop(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_EQ(mixer->ChannelOf(1), -1);
  EXPECT_TRUE(mixer->IsPlaying(2));
}

TEST_F(MixerOnDummyDevice, AClipSoughtPastItsEndEndsUnlessItLoops) {
  mixer->Play(1, Clip("Button"), false, 1, 1);
  mixer->Play(2, Clip("InGame"), true, 1, 1);
  // A quarter second past the end must wrap to 0.25 in the looping voice.
  float past = Clip("InGame").length + 0.25f;
  mixer->Seek(1, Clip("Button").length + 1);
  mixer->Seek(2, past);
  mixer->Update(0);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_NEAR(mixer->Time(2), 0.25f, 0.01f);
}

TEST_F(MixerOnDummyDevice, PausedVoiceStillHoldsItsClip) {
  mixer->Play(1, Clip("InGame"), false, 1, 1);
  mixer->Pause(1);
  // Five seconds pass while paused, and the voice must neither move on nor end.
  mixer->Update(5);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_FLOAT_EQ(mixer->Time(1), 0);
  mixer->Resume(1);
  mixer->Update(0.5f);
  EXPECT_FLOAT_EQ(mixer->Time(1), 0.5f);
}

TEST_F(MixerOnDummyDevice, AMissingFileIsReportedAndPlaysNothing) {
  AudioClip broken{"Broken", "/nonexistent/broken.wav", false, "effect", 1, 44100, 1};
  ScopedLogCapture log;
  mixer->Play(1, broken, false, 1, 1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_TRUE(log.Contains("Broken"));
}

}  // namespace
}  // namespace eng::sdl
