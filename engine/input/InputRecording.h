#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace eng {

// A run's input written down as it arrives, so the run can be played again frame for frame: a
// small text file, one line per fact or event.
//
//   pin-escape replay 1
//   level 3                       facts about how the run started, one per line
//   seed 2718281828
//   view 540 960
//   12 down 270.5 480 touch       FRAME EVENT: pointer down / move / up at screen pixels,
//   13 move 275.5 470             key-down KEY / key-up KEY, view WIDTH HEIGHT (the game view
//   15 up 275.5 470               was resized)
//   20 key-down Escape
//   end 340 won 1.25 -3.5         how the run ended, if it did
//
// Lines starting with # and blank lines are left out.
struct InputRecording {
  struct Event {
    long frame = 0;
    bool view = false;  // a view size change instead of an input event
    FedInput input{FedInput::Kind::Move, {}};
    int width = 0, height = 0;
  };
  std::vector<std::pair<std::string, std::string>> facts;  // in file order, "end" included
  std::vector<Event> events;                               // in frame order

  // The value of the fact `name`, or nullopt.
  std::optional<std::string> Fact(const std::string& name) const;

  // Reads a recording; nullopt with `error` naming the file and the line when it is damaged.
  static std::optional<InputRecording> Read(const std::filesystem::path& file, std::string& error);
  static std::optional<InputRecording> Parse(const std::string& text, const std::string& name, std::string& error);
};

const char* KeyName(Key key);
std::optional<Key> KeyNamed(const std::string& name);

// Writes a recording as the run goes: the facts first, then every event the input is fed, each
// line on disk at once so a run that crashes still leaves what led to it.
class InputRecorder : public Input::Observer {
 public:
  // Opens `file` for writing; ok() tells whether it could be.
  explicit InputRecorder(const std::filesystem::path& file);
  bool ok() const { return bool(out_); }

  void Fact(const std::string& name, const std::string& value);
  // The frame the next events arrive in.
  void SetFrame(long frame) { frame_ = frame; }
  // The game view took a new size; written only when it changes.
  void View(int width, int height);
  void Fed(const FedInput& event) override;
  void End(const std::string& how);

 private:
  std::ofstream out_;
  long frame_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
