// libFuzzer target: one content file of the kind chosen at build time (PE_FUZZ_KIND) is taken
// from the fuzz input, loaded the way the game loads it, and the result run for a few frames.
// A load error is the expected answer to bad content; any other exception, a crash, a Box2D
// assertion or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "fuzz/FuzzContent.h"
#include "fuzz/JsonMutator.h"

#define PE_KIND_SCENE 1
#define PE_KIND_PREFAB 2
#define PE_KIND_LEVEL 3
#define PE_KIND_ANIMATION 4

namespace {

#if PE_FUZZ_KIND == PE_KIND_SCENE
constexpr const char* kReplaced = "scenes/Fuzz.json";
#elif PE_FUZZ_KIND == PE_KIND_PREFAB
constexpr const char* kReplaced = "prefabs/Fuzz.json";
#elif PE_FUZZ_KIND == PE_KIND_LEVEL
// The first level, in the level scene the game plays it in.
constexpr const char* kReplaced = "levels/Level1.json";
#elif PE_FUZZ_KIND == PE_KIND_ANIMATION
constexpr const char* kReplaced = "animations/clips/Fuzz.json";
#else
#error "PE_FUZZ_KIND names the kind of content file"
#endif

[[maybe_unused]] const char* kCamera =
    R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 10}, {"type": "AudioListener"}]})";

fuzz::ContentCopy* content = nullptr;

void Play(eng::Runtime& rt, int frames) {
  for (int i = 0; i < frames; ++i) rt.Step();
}

void Run(std::string_view text) {
  content->Write(text);
  eng::prefs().DeleteAll();  // every input starts from a fresh store: the first level
  eng::Runtime rt(eng::RuntimeOptions{content->root()});
  try {
#if PE_FUZZ_KIND == PE_KIND_SCENE
    rt.LoadScene("Fuzz");
    Play(rt, 30);
#elif PE_FUZZ_KIND == PE_KIND_PREFAB
    rt.LoadSceneJson(std::string(R"({"objects": [)") + kCamera + R"(, {"prefab": "prefabs/Fuzz", "name": "Fuzz"}]})");
    Play(rt, 30);
#elif PE_FUZZ_KIND == PE_KIND_LEVEL
    rt.LoadScene("Game");
    Play(rt, 90);  // the hero appears at 0.1 s and walks from 0.6 s
#elif PE_FUZZ_KIND == PE_KIND_ANIMATION
    // The input as a clip, played by a controller, and the same text as a controller.
    content->Write("animations/Fuzz.json", R"({"default": "s", "states": [{"name": "s", "clip": "Fuzz"}]})");
    content->Write("animations/FuzzController.json", text);
    auto animated = [](const char* name, const char* controller) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "Animator", "controller": ")" + controller +
             R"("}, {"type": "SpriteRenderer"}], "children": [{"name": "Bar",
             "components": [{"type": "SpriteRenderer"}]}, {"name": "Hand"}]})";
    };
    rt.LoadSceneJson(std::string(R"({"objects": [)") + kCamera + ", " + animated("Clip", "Fuzz") + "]}");
    Play(rt, 40);
    rt.LoadSceneJson(std::string(R"({"objects": [)") + kCamera + ", " + animated("Controller", "FuzzController") +
                     "]}");
    Play(rt, 40);
#endif
  } catch (const eng::LoadError& e) {
    if (std::getenv("PE_FUZZ_SHOW")) std::fprintf(stderr, "load error: %s\n", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  content = new fuzz::ContentCopy(kReplaced);
  std::atexit([] { delete content; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::ScopedLogCapture quiet;  // bad content is logged on every input
  Run(std::string_view(reinterpret_cast<const char*>(data), size));
  // PE_FUZZ_SHOW=1 when replaying one input: what the load and the run said.
  if (std::getenv("PE_FUZZ_SHOW"))
    for (const std::string& line : quiet.Lines()) std::fprintf(stderr, "log: %s\n", line.c_str());
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return fuzz::MutateJson(data, size, maxSize, seed);
}
