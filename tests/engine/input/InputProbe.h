#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/runtime/Runtime.h"

namespace test {

// What the input probes saw, in order: "A.down@540,960", "Zone.enter:Hero", "flags DH.".
std::vector<std::string>& InputJournal();

// Records the pointer and trigger calls its object receives, with the pointer position.
class TouchProbe : public eng::Component {
 public:
  std::string label = "?";
  void PointerDown() override { Note("down"); }
  void PointerDrag() override { Note("drag"); }
  void PointerUp() override { Note("up"); }
  void TriggerEnter3D(eng::Collider3D& other) override;
  void TriggerExit3D(eng::Collider3D& other) override;

 private:
  void Note(const char* what);
};

// Records, in each frame update, the pointer flags as D(own) H(eld) U(p) and the keys F and
// Escape as f/F (went down / held) and e/E.
class FlagProbe : public eng::Component {
 protected:
  void Frame() override;
};

// A camera tagged "MainCamera" at z -10 showing 20 units from top to bottom, so that world
// (0, 0) is screen (540, 960) and one unit is 96 pixels.
inline constexpr const char* kCamera =
    R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 10}]})";

// A scene of the camera and the given objects (a JSON list body without brackets).
std::string SceneWith(const std::string& objects);

}  // namespace test
