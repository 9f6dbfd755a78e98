// The files a scene names are read ahead on other threads while it builds: what the load takes
// is what it would have read itself, a file that cannot be used stops the load with its usual
// message only when the load comes to it, and one read ahead and never used says nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ContentPrefetch.h"
#include "tests/support/Recorder.h"

namespace {

namespace fs = std::filesystem;
using eng::ContentPrefetch;
using eng::LoadError;
using eng::Runtime;

class ReadAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Journal().clear();
    root = fs::temp_directory_path() / ("pe_read_ahead_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "animations");
    Write("prefabs/Pin.json", R"({"name": "Pin", "components": [{"type": "Recorder", "label": "pin",
      "target": {"ref": "Handle"}}], "children": [{"name": "Handle"}]})");
    Write("prefabs/Bad.json", R"({"name": "Bad", "children": [)");
    Write("prefabs/Holder.json", R"({"name": "Holder", "children": [{"prefab": "prefabs/Pin"}]})");
    Write("prefabs/HoldsBad.json", R"({"name": "HoldsBad", "children": [{"prefab": "prefabs/Bad"}]})");
    Write("animations/Broken.json", "{ not json");
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
  std::string File(const std::string& name) const { return (root / name).string(); }
  // The message of loading `scene` (objects only), or "" when it loads.
  std::string LoadMessage(const std::string& objects) {
    Write("scenes/S.json", R"({"objects": [)" + objects + "]}");
    Runtime rt(eng::RuntimeOptions{root});
    try {
      rt.LoadScene("S");
    } catch (const LoadError& e) {
      return e.what();
    }
    return "";
  }

  fs::path root;
};

TEST_F(ReadAhead, FilesReadAheadAndNeverUsedSayNothing) {
  // Names read ahead of documents that are never loaded: the session is dropped with them
  // missing, malformed, being read or read.
  for (int i = 0; i < 20; ++i) {
    ContentPrefetch session(root, {});
    session.ReadAheadFrom(nlohmann::json::parse(R"({"a": {"prefab": "prefabs/Missing"}, "b": {"asset": "prefabs/Bad"},
        "c": {"controller": "Broken"}, "d": {"controller": "Nowhere"}, "e": [{"prefab": "prefabs/HoldsBad"}]})"));
    if (i % 2) std::this_thread::yield();
  }
  // A prefab already built is not read again: its file may have gone bad since.
  Write("scenes/U.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "k"}]},
      {"name": "Level", "active": false, "children": [{"prefab": "prefabs/Holder"}]}]})");
  Runtime rt(eng::RuntimeOptions{root});
  ASSERT_NO_THROW(rt.LoadScene("U"));
  Write("prefabs/Pin.json", "{ broken");
  Write("prefabs/Holder.json", "");
  EXPECT_NO_THROW(rt.LoadScene("U"));
  EXPECT_TRUE(rt.Find("Level/Holder/Pin/Handle"));
}

TEST_F(ReadAhead, AFileThatCannotBeUsedStopsTheLoadWithItsUsualMessageWhenUsed) {
  struct Case {
    const char* objects;
    std::string message;
  } cases[] = {
      // A malformed prefab, used by the scene and inside another prefab.
      {R"({"prefab": "prefabs/Bad"})",
       File("prefabs/Bad.json") + ": malformed JSON: "},
      {R"({"name": "L", "children": [{"prefab": "prefabs/HoldsBad"}]})",
       File("prefabs/Bad.json") + ": malformed JSON: "},
      // A missing one.
      {R"({"prefab": "prefabs/Missing"})", File("prefabs/Missing.json") + ": cannot open the file (used by " +
                                               File("scenes/S.json") + ": prefabs/Missing)"},
      // The first error the load meets is the one it reports, though a later file read ahead is bad.
      {R"({"name": "A", "components": [{"type": "NoSuchType"}]}, {"prefab": "prefabs/Bad"}, {"prefab": "prefabs/Missing"})",
       File("scenes/S.json") + ": A: unknown component \"NoSuchType\""},
      {R"({"prefab": "prefabs/Missing"}, {"prefab": "prefabs/Bad"})",
       File("prefabs/Missing.json") + ": cannot open the file"},
      // An asset used by a reference.
      {R"({"name": "R", "components": [{"type": "Recorder", "target": {"asset": "prefabs/Missing"}}]})",
       File("scenes/S.json") + ": R: Recorder.target: " + File("prefabs/Missing.json") + ": cannot open the file"},
  };
  for (auto& c : cases) {
    std::string got = LoadMessage(c.objects);
    EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.objects << "\n got: " << got;
    // What was read ahead of the failure leaves the next load as it would be.
    EXPECT_EQ(LoadMessage(R"({"prefab": "prefabs/Holder"})"), "") << c.objects;
  }
  std::string nested = LoadMessage(R"({"prefab": "prefabs/HoldsBad"})");
  EXPECT_NE(nested.find("(used by " + File("prefabs/HoldsBad.json") + ": HoldsBad/prefabs/Bad) (used by " + File("scenes/S.json") +
                        ": prefabs/HoldsBad)"),
            std::string::npos)
      << nested;
}

TEST_F(ReadAhead, TakeGivesWhatReadingGivesAndReadsAgainOnceTaken) {
  ContentPrefetch session(root, {});
  session.ReadAheadFrom(nlohmann::json::parse(R"([{"prefab": "prefabs/Holder"}, {"prefab": "prefabs/Bad"}])"));
  fs::path holder = ContentPrefetch::ContentFile(root, "prefabs/Holder");
  EXPECT_EQ(session.Take(holder), eng::ReadJsonFile(holder));
  // Holder's own prefab was read ahead from it.
  fs::path pin = ContentPrefetch::ContentFile(root, "prefabs/Pin");
  EXPECT_EQ(session.Take(pin), eng::ReadJsonFile(pin));
  fs::path bad = ContentPrefetch::ContentFile(root, "prefabs/Bad");
  for (int i = 0; i < 2; ++i) {
    try {
      session.Take(bad);
      ADD_FAILURE() << "a malformed file was taken";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ": malformed JSON", 0), 0u) << e.what();
    }
  }
  // A file written after it was taken is read as it now stands.
  Write("prefabs/Pin.json", R"({"name": "Pin2"})");
  EXPECT_EQ(session.Take(pin)["name"], "Pin2");
}

// Several loads at once, each with its read-ahead on the same readers (the level checker runs
// levels side by side): each takes exactly what it would read, whether it takes all, some or none.
TEST(ReadAheadThreads, SessionsOnSeveralThreadsTakeWhatReadingGives) {
  const fs::path root = eng::ContentDir();
  nlohmann::json scene = eng::ReadJsonFile(root / "scenes" / "Game.json");
  std::vector<std::string> prefabs;
  std::function<void(const nlohmann::json&)> names = [&](const nlohmann::json& j) {
    if (j.is_object())
      for (auto& [k, v] : j.items()) {
        if (k == "prefab" && v.is_string()) prefabs.push_back(v.get<std::string>());
        names(v);
      }
    else if (j.is_array())
      for (auto& v : j) names(v);
  };
  names(scene);
  ASSERT_GT(prefabs.size(), 20u);
  std::vector<nlohmann::json> expected;
  for (auto& p : prefabs) expected.push_back(eng::ReadJsonFile(ContentPrefetch::ContentFile(root, p)));
  std::vector<int> mismatches(6, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        ContentPrefetch session(root, {});
        session.ReadAheadFrom(scene);
        // Thread 0 drops its session untaken; the others take every file, or every other one.
        size_t step = t == 0 ? prefabs.size() : size_t(t % 2 + 1);
        for (size_t i = t == 0 ? prefabs.size() : 0; i < prefabs.size(); i += step)
          if (session.Take(ContentPrefetch::ContentFile(root, prefabs[i])) != expected[i]) ++mismatches[t];
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
