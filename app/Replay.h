#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputRecording.h"

namespace eng {
class Input;
}

// How a level stands: "won X Y", "lost X Y" or "playing X Y", with the hero's world position,
// or "no-hero" before one has come. What a recording's end line holds.
std::string LevelEnd();

// Two level ends agree: the same result and the hero within a hundredth of a unit.
bool SameEnd(const std::string& a, const std::string& b);

// A recorded run read back, fed to the input frame by frame.
class Replay {
 public:
  // Reads `file`; nullptr with `error` (naming the line) when it is damaged or lacks a fact.
  static std::unique_ptr<Replay> Open(const std::filesystem::path& file, std::string& error);

  int level() const { return level_; }
  int character() const { return character_; }
  uint32_t seed() const { return seed_; }
  int width() const { return width_; }   // the game view at the start, pixels
  int height() const { return height_; }
  // The frame the recorded run ended in (the last event's when it has no end line).
  long endFrame() const { return endFrame_; }
  // The recorded end ("won 1.25 -3.5"); empty when the run did not end cleanly.
  const std::string& recordedEnd() const { return end_; }

  // Feeds the events of `frame` to `input` and keeps the screen size the recording had.
  void Feed(long frame, eng::Input& input);

 private:
  eng::InputRecording recording_;
  size_t next_ = 0;
  int level_ = 1, character_ = -1, width_ = 0, height_ = 0;
  uint32_t seed_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;  // the view as of the frame fed last
  long endFrame_ = 1;
  std::string end_;
};
