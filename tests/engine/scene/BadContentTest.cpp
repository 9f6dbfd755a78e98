// Content that is damaged or hostile stops the load with one message naming the file and the
// object, and nothing of it runs: numbers no float can hold, values of the wrong type, nesting
// deep enough to exhaust the stack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FieldTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "tests/support/Recorder.h"

namespace {

// A field of each number kind, to see what the field readers let through.
struct NumberProbe : eng::Component {
  // One byte wide, with the values 0 and 1. A reader that narrowed without a range check would
  // turn 257 into 1, which is Striped, so the EnumPastItsType case needs this small type.
  enum class Kind : std::uint8_t { Plain, Striped };
  int count = 0;
  float speed = 0;
  Kind kind = Kind::Plain;
  eng::Vec2 size;
  std::vector<float> steps;
  std::vector<int> counts;
};

}  // namespace

// These names are the keys the cases write in their JSON, and the two must stay in step. A key
// that matches no field is refused as well, with the object's path and the key in the message, so
// a case with a stale key could pass without its number being read.
PE_COMPONENT(NumberProbe, eng::Component) {
  t.Field("count", &NumberProbe::count);
  t.Field("speed", &NumberProbe::speed);
  t.Field("kind", &NumberProbe::kind);
  t.Field("size", &NumberProbe::size);
  t.Field("steps", &NumberProbe::steps);
  t.Field("counts", &NumberProbe::counts);
}

namespace {

namespace fs = std::filesystem;
using eng::LoadError;
using eng::Runtime;

class BadContent : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Journal().clear();
    root = fs::temp_directory_path() / ("pe_bad_content_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    Write("scenes/Start.json", R"({"objects": [{"name": "S", "components": [{"type": "Recorder", "label": "S"}]}]})");
    Write("prefabs/Pin.json", R"({"name": "Pin", "children": [{"name": "Handle"}]})");
  }
  void TearDown() override { fs::remove_all(root); }
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before a load reads it. Writing a name again replaces the file.
  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

  // Loads scenes/<name>.json over the start scene: the load must fail with one message naming
  // the file and holding each of `parts`, and leave the start scene running.
  void ExpectRefused(const std::string& name, const std::string& text, const std::vector<std::string>& parts) {
    Write("scenes/" + name + ".json", text);
    Runtime rt(eng::RuntimeOptions{root});
    rt.LoadScene("Start");
    // S carries a Recorder that may already have written during the first load. Once this is
    // cleared, an entry can only come from the scene that should be refused.
    test::Journal().clear();
    try {
      rt.LoadScene(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(name + ".json"), std::string::npos) << "names the file: " << msg;
      for (const std::string& p : parts) EXPECT_NE(msg.find(p), std::string::npos) << name << ": " << msg;
    } catch (const std::exception& e) {
      // Only a LoadError counts as a refusal, so a type error escaping from the JSON library fails
      // the case whatever its text.
      ADD_FAILURE() << name << ": not a load error: " << e.what();
    }
    EXPECT_TRUE(test::Journal().empty()) << name << ": nothing of the half-built scene ran";
    EXPECT_NE(rt.Find("S"), nullptr) << name << ": the current scene is kept";
  }

  fs::path root;
};

// The name also becomes the scene's file name, so it must differ from Start, which it would
// overwrite. Every one of the parts must be found in the single message, in any order.
struct Bad {
  const char* name;
  const char* object;  // one object of a scene
  std::vector<std::string> parts;
};

// Puts the object under a parent A, so that one named B is reported as A/B and the cases check a
// whole path.
std::string Scene(const std::string& object) { return R"({"objects": [{"name": "A", "children": [)" + object + "]}]}"; }

TEST_F(BadContent, NumbersNoFieldCanHoldStopTheLoad) {
  // Numbers past a double's range, about 1.8e308, are looked for by their text alone; the other
  // cases also expect the object's path. Some show what an unchecked conversion would do:
  // 4294967307 is 2^32 + 11 and would become layer 11, and 4294967296 would become 0. Others fit a
  // float and are still refused: a scale of 1e7, and C, which its parent's scale carries from 100
  // to 1000000.
  const Bad cases[] = {
      {"PositionBeyondAnyDouble", R"({"name": "B", "position": [1e999, 0]})", {"1e999"}},
      {"PositionBeyondAFloat", R"({"name": "B", "position": [0, -1e39]})", {"A/B", "\"position\"", "float"}},
      {"PositionFarOutsideAnyChamber", R"({"name": "B", "position": [1e300, 0, 0]})", {"A/B", "\"position\""}},
      {"RotationBeyondAFloat", R"({"name": "B", "rotation": 1e39})", {"A/B", "\"rotation\""}},
      {"EulerRotationBeyondAnyDouble", R"({"name": "B", "rotation": [0, 0, -1e999]})", {"-1e999"}},
      {"ScaleBeyondAFloat", R"({"name": "B", "scale": 1e39})", {"A/B", "\"scale\""}},
      {"ScaleVectorFarTooLarge", R"({"name": "B", "scale": [1, 1e7]})", {"A/B", "\"scale\""}},
      {"ParentsScaleCarriesAChildOutOfReach",
       R"({"name": "B", "scale": 10000, "children": [{"name": "C", "position": [100, 0]}]})", {"A/B/C", "lies at"}},
      {"LayerThatWrapsToASmallOne", R"({"name": "B", "layer": 4294967307})", {"A/B", "\"layer\"", "4294967307"}},
      {"NegativeLayer", R"({"name": "B", "layer": -1})", {"A/B", "\"layer\""}},
      {"IntFieldPastAnInt", R"({"name": "B", "components": [{"type": "NumberProbe", "count": 99999999999}]})",
       {"A/B", "NumberProbe", "count", "99999999999"}},
      {"IntFieldBelowAnInt", R"({"name": "B", "components": [{"type": "NumberProbe", "count": -2147483649}]})",
       {"A/B", "count"}},
      {"FloatFieldBeyondAFloat", R"({"name": "B", "components": [{"type": "NumberProbe", "speed": 3.5e38}]})",
       {"A/B", "speed"}},
      {"EnumPastItsType", R"({"name": "B", "components": [{"type": "NumberProbe", "kind": 257}]})", {"A/B", "kind"}},
      {"VectorBeyondAFloat", R"({"name": "B", "components": [{"type": "NumberProbe", "size": [1, 1e39]}]})",
       {"A/B", "size"}},
      {"ListElementBeyondAnyDouble", R"({"name": "B", "components": [{"type": "NumberProbe", "steps": [1, -1e400]}]})",
       {"-1e400"}},
      {"ListElementPastAnInt", R"({"name": "B", "components": [{"type": "NumberProbe", "counts": [1, 4294967296]}]})",
       {"A/B", "counts"}},
  };
  for (const Bad& c : cases) ExpectRefused(c.name, Scene(c.object), c.parts);
}

TEST_F(BadContent, ValuesOfTheWrongTypeAreLoadErrorsNamingFileAndPath) {
  // The first three cases have no usable name, so their expected path ends at "A/". The last uses
  // the form of "components" that a prefab instance takes, an object keyed by type, where a plain
  // object has a list.
  const Bad cases[] = {
      {"NameNumber", R"({"name": 3})", {"A/", "\"name\" must be a string"}},
      {"NameNull", R"({"name": null})", {"A/", "\"name\""}},
      {"PrefabInstanceNameList", R"({"prefab": "prefabs/Pin", "name": ["P"]})", {"A/", "\"name\""}},
      {"TagNumber", R"({"name": "B", "tag": 5})", {"A/B", "\"tag\""}},
      {"ActiveNumber", R"({"name": "B", "active": 1})", {"A/B", "\"active\""}},
      {"OverrideNotAnObject", R"({"prefab": "prefabs/Pin", "name": "P", "overrides": {"Handle": 3}})",
       {"A/P", "\"Handle\""}},
      {"ReferenceWithAnAssetNumber",
       R"({"name": "B", "components": [{"type": "Recorder", "target": {"ref": "A", "asset": 3}}]})",
       {"A/B", "Recorder", "target"}},
      {"ReferenceWithAPathNumber",
       R"({"name": "B", "components": [{"type": "Recorder", "target": {"asset": "prefabs/Pin", "path": 3}}]})",
       {"A/B", "target"}},
      {"ComponentFieldsNotAnObject", R"({"prefab": "prefabs/Pin", "name": "P", "components": {"Recorder": 3}})",
       {"A/P"}},
  };
  for (const Bad& c : cases) ExpectRefused(c.name, Scene(c.object), c.parts);
}

// Wraps inner in depth pairs of open and close: depth 2 with "[", "]" and "1" gives [[1]], and
// depth 0 gives inner alone.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST_F(BadContent, NestingDeepEnoughToExhaustTheStackIsRefused) {
  // A level of children opens an object and a list, so the first case nests some 20000 deep as
  // JSON. The last never closes its brackets: to give the same message, the depth has to be
  // checked while reading, before the missing end is met.
  const int deep = 10000;
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"DeepChildren", R"({"objects": [)" + Nested(deep, R"({"name": "N", "children": [)", "]}", "") + "]}"},
      {"DeepFieldValue",
       R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": )" + Nested(deep, "[", "]", "1") +
           "}]}]}"},
      {"DeepUnclosed", std::string(deep, '[')},
  };
  for (const Case& c : cases) ExpectRefused(c.name, c.text, {"nested deeper than"});

  // A chain of prefabs, each holding the next, also nests without end in the loader.
  for (int i = 0; i < 40; ++i)
    Write("prefabs/Chain" + std::to_string(i) + ".json",
          R"({"name": "C", "children": [{"prefab": "prefabs/Chain)" + std::to_string(i + 1) + R"("}]})");
  // The chain does end here and each of its files is shallow, so neither a missing file nor the
  // depth of one file can be the cause of the refusal, just the number of prefabs inside one
  // another.
  Write("prefabs/Chain40.json", R"({"name": "End"})");
  ExpectRefused("PrefabChain", R"({"objects": [{"prefab": "prefabs/Chain0"}]})", {"prefabs nest more than"});
}

TEST_F(BadContent, ContentNestedAsTheGameNestsItStillLoads) {
  // A dozen levels of children and three prefabs deep: well inside the limits.
  Write("prefabs/Outer.json", R"({"name": "Outer", "children": [{"prefab": "prefabs/Middle"}]})");
  Write("prefabs/Middle.json", R"({"name": "Middle", "children": [{"prefab": "prefabs/Pin"}]})");
  Write("scenes/Deep.json",
        R"({"objects": [)" + Nested(12, R"({"name": "N", "children": [)", "]}", R"({"prefab": "prefabs/Outer"})") +
            "]}");
  Runtime rt(eng::RuntimeOptions{root});
  ASSERT_NO_THROW(rt.LoadScene("Deep"));
  // Twelve levels of N, one here and eleven from the loop. The instances give no name of their own
  // and appear under the one in the prefab file, hence Outer and not prefabs/Outer.
  std::string path = "N";
  for (int i = 1; i < 12; ++i) path += "/N";
  EXPECT_NE(rt.Find(path + "/Outer/Middle/Pin/Handle"), nullptr);
}

TEST_F(BadContent, ContentAtBothLimitsAtOnceLoadsWithoutExhaustingTheStack) {
  // Each file as deep as a file may be, each prefab inside the next as far as prefabs may go.
  const int levels = eng::kMaxJsonDepth / 2 - 2;  // an object and its "children" list per level
  const int prefabs = int(eng::kMaxPrefabNesting);
  for (int i = 0; i < prefabs; ++i) {
    // The last prefab holds nothing, so the chain is exactly as long as the limit. Each file adds
    // its levels to the tree: 3 levels and 2 prefabs would put the objects 6 deep.
    std::string inner = i + 1 < prefabs ? R"({"prefab": "prefabs/Deep)" + std::to_string(i + 1) + R"("})" : "";
    Write("prefabs/Deep" + std::to_string(i) + ".json",
          Nested(levels, R"({"name": "N", "children": [)", "]}", inner));
  }
  Write("scenes/Deepest.json", R"({"objects": [{"prefab": "prefabs/Deep0"}]})");
  Runtime rt(eng::RuntimeOptions{root});
  ASSERT_NO_THROW(rt.LoadScene("Deepest"));
  // A frame is run too, so that work done on the tree after loading also meets its full depth.
  rt.Step();
  EXPECT_NE(rt.Find("N/N"), nullptr);
}

}  // namespace
