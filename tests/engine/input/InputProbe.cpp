/*
 * Records what components see of the input as lines of text in one shared journal, which tests
 * clear, fill by stepping the runtime and compare. It also builds scene JSON around a fixed
 * camera.
 */
#include "tests/engine/input/InputProbe.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/input/Collider3D.h"
#include "engine/input/Input.h"

namespace test {

std::vector<std::string>& InputJournal() {
  static std::vector<std::string> j;
  return j;
}

// The comma after the camera is written regardless, so objects must hold at least one entry for
// valid JSON.
std::string SceneWith(const std::string& objects) {
  return std::string(R"({"objects": [)") + kCamera + ", " + objects + "]}";
}

void TouchProbe::Note(const char* what) {
  eng::Vec3 p = eng::Input::mousePosition();
  // Rounded to whole pixels, so a position of 539.6 is written as 540 and small float errors do
  // not change the line.
  InputJournal().push_back(label + "." + what + "@" + std::to_string(std::lround(p.x)) + "," +
                           std::to_string(std::lround(p.y)));
}

void TouchProbe::TriggerEnter3D(eng::Collider3D& other) {
  InputJournal().push_back(label + ".enter:" + other.object().name);
}

void TouchProbe::TriggerExit3D(eng::Collider3D& other) {
  InputJournal().push_back(label + ".exit:" + other.object().name);
}

void FlagProbe::Frame() {
  using eng::Input;
  using eng::Key;
  std::string s = "flags ";
  s += Input::GetMouseButtonDown(0) ? 'D' : '.';
  s += Input::GetMouseButton(0) ? 'H' : '.';
  s += Input::GetMouseButtonUp(0) ? 'U' : '.';
  s += ' ';
  s += Input::GetKeyDown(Key::F) ? 'f' : '.';
  s += Input::GetKey(Key::F) ? 'F' : '.';
  s += Input::GetKeyDown(Key::Escape) ? 'e' : '.';
  s += Input::GetKey(Key::Escape) ? 'E' : '.';
  InputJournal().push_back(s);
}

}  // namespace test

using test::FlagProbe;
using test::TouchProbe;
// Registered so that scene JSON can set label.
PE_COMPONENT(TouchProbe, eng::Component) { t.Field("label", &TouchProbe::label); }
PE_COMPONENT(FlagProbe, eng::Component) {}
