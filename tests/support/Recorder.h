#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace test {

// The lifecycle calls of every Recorder, in the order they happened: "A.created", "B.frame".
std::vector<std::string>& Journal();

// Writes its lifecycle calls to the journal under its `label`.
class Recorder : public eng::Component {
 public:
  std::string label = "?";
  bool recordFrames = false;
  bool deactivateWhenCreated = false;
  int pings = 0;
  eng::Handle<eng::Object> target;

  void Ping() { ++pings; Journal().push_back(label + ".ping"); }

 protected:
  void Created() override;
  void Enabled() override { Note("enabled"); }
  void Started() override { Note("started"); }
  void Frame() override {
    if (recordFrames) Note("frame");
  }
  void Disabled() override { Note("disabled"); }
  void Destroyed() override { Note("destroyed"); }

 private:
  void Note(const char* what) { Journal().push_back(label + "." + what); }
};

}  // namespace test
