/*
 * Loads small scenes given as JSON text and checks how a MeshRenderer gets the materials it names.
 * Renderers naming one material hold the same object, reached through the world of their Runtime,
 * until one of them calls material() and gets a copy. The first tests rely on this sharing, so
 * each starts with a new Runtime to get unchanged materials. The BadMaterial tests write faulty
 * files to a temporary folder and read the message of the failed load, while the last test loads
 * the game's own material files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

using eng::LoadError;
using eng::MeshRenderer;
using eng::Runtime;
using eng::Vec2;

namespace {

const char* kTwoPanels = R"({"objects": [
  {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["lava"]}]},
  {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["lava"]}]}]})";

TEST(Material, RenderersNamingOneMaterialShareItSoScrollingItMovesBoth) {
  Runtime rt;
  rt.LoadSceneJson(kTwoPanels);
  auto& a = rt.Get<MeshRenderer>("A");
  auto& b = rt.Get<MeshRenderer>("B");
  // Compares pointers, not contents: two equal copies would fail here, and the offset set through
  // A below would never reach B.
  ASSERT_EQ(a.sharedMaterial(), b.sharedMaterial());
  a.sharedMaterial()->SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_EQ(b.sharedMaterial()->mainTextureOffset, (Vec2{0.25f, 0}));
  EXPECT_EQ(b.sharedMaterial()->liquid, eng::LiquidStyle::Lava);
}

TEST(Material, AnInstanceOfOnesOwnLeavesTheSharedMaterialAlone) {
  Runtime rt;
  rt.LoadSceneJson(kTwoPanels);
  auto& a = rt.Get<MeshRenderer>("A");
  auto& b = rt.Get<MeshRenderer>("B");
  // The first call to material() makes the copy and puts it in A's slot, so this write lands on
  // the copy, and sharedMaterial() on A returns that copy from here on.
  a.material().mainTextureOffset = {0.5f, 0.5f};
  EXPECT_NE(a.sharedMaterial(), b.sharedMaterial());
  EXPECT_EQ(b.sharedMaterial()->mainTextureOffset, (Vec2{0, 0}));
  EXPECT_EQ(a.sharedMaterial()->name, "lava (Instance)");
  EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // made once
}

TEST(Material, TheSharedMaterialOutlivesASceneLoad) {
  Runtime rt;
  rt.LoadSceneJson(kTwoPanels);
  rt.Get<MeshRenderer>("A").sharedMaterial()->mainTextureOffset = {3, 0};
  // B is looked up after this second load yet still shows the offset set through A before it.
  // Changes to a shared material therefore last as long as the Runtime, not the scene.
  rt.LoadSceneJson(kTwoPanels);
  EXPECT_EQ(rt.Get<MeshRenderer>("B").sharedMaterial()->mainTextureOffset, (Vec2{3, 0}));
}

class BadMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders,
    // which TearDown deletes whole.
    root = std::filesystem::temp_directory_path() / ("pe-materials-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "materials");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / "materials" / (name + ".json")) << text;
  }
  // Returns the message of the failed load, or "loaded", which matches none of the expected texts.
  // Inside this class the method's name hides the exception type, so the catch has to spell out
  // eng::LoadError. The material name is pasted into the JSON unescaped and must not hold quotes
  // or backslashes.
  std::string LoadError(const std::string& material) {
    Runtime rt({root});
    try {
      rt.LoadSceneJson(R"({"objects": [{"name": "Level", "children": [{"name": "Panel",
        "components": [{"type": "MeshRenderer", "materials": [")" + material + R"("]}]}]}]})");
    } catch (const eng::LoadError& e) {
      return e.what();
    }
    return "loaded";
  }
  std::filesystem::path root;
};

TEST_F(BadMaterial, FailsTheSceneLoadNamingSceneObjectAndMaterialFile) {
  Write("badkey", R"({"colour": "#ffffff"})");
  Write("badcolor", R"({"color": "red"})");
  Write("broken", R"({"color": )");
  struct Case {
    std::string material, expected;
  } cases[] = {
      {"missing", "no material \"missing\""},
      {"badkey", "badkey.json: colour: unknown key"},
      {"badcolor", "badcolor.json: color: expected a colour"},
      {"broken", "broken.json: malformed JSON"},
      {"../escape", "is not a material name"},
  };
  for (const Case& c : cases) {
    std::string message = LoadError(c.material);
    // Panel is nested under Level so that the message has to give the whole object path, not just
    // the last name.
    EXPECT_NE(message.find("<inline scene>: Level/Panel: MeshRenderer: materials: "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

}  // namespace

namespace {

TEST(Material, EveryMaterialOfTheGameLoads) {
  Runtime rt;
  for (auto& entry : std::filesystem::directory_iterator(eng::ContentRoot() / "materials")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    // A throw is recorded as a failure and the loop goes on, so one run names every material that
    // does not load.
    EXPECT_NO_THROW(eng::Materials::Of(rt.world()).Get(name)) << name;
  }
  auto& materials = eng::Materials::Of(rt.world());
  EXPECT_EQ(materials.Get("lava")->liquid, eng::LiquidStyle::Lava);
  EXPECT_EQ(materials.Get("acid")->liquid, eng::LiquidStyle::Acid);
  EXPECT_EQ(materials.Get("water")->liquid, eng::LiquidStyle::Water);
}

}  // namespace
