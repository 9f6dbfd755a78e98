#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace test {

// A page whose operations buttons call by name; it writes each call to `calls`.
class UiProbe : public eng::Component {
 public:
  std::vector<std::string> calls;
  void Open() { calls.push_back("Open"); }
  void Buy(int n) { calls.push_back("Buy " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  void Music(bool on) { calls.push_back(on ? "Music on" : "Music off"); }
  void PointerDown() override { calls.push_back("down"); }
  void PointerUp() override { calls.push_back("up"); }
};

}  // namespace test
