/*
 * Runs the file and memory analytics sinks and checks what reaches the disk or the callback. The
 * file tests give each sink a fresh folder, log through it and read analytics.jsonl back line by
 * line, so a record spilling over a raw line break would fail to parse. The memory test works the
 * queue of posted calls by hand; tests share that queue, so it is cleared first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Deferred.h"

namespace eng {
namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) {
    // The extra arguments mean no callback and no exceptions: a bad line comes back as a discarded
    // value and fails the test with its text, instead of throwing out of the loop.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << line;
    lines.push_back(parsed);
  }
  return lines;
}

TEST(FileAnalytics, EachEventIsAppendedAsOneValidJsonLine) {
  platform_test::TestFolder folder;
  {
    FileAnalytics sink(folder.path());
    sink.LogEvent(kAnalyticsEventLevelStart, {{kAnalyticsParamLevelName, "Level12"},
                                              {kAnalyticsParamContentType, "Level Start"}});
  }
  // A second sink on the same folder has to append. If it truncated the file, the count below
  // would be 1, not 2.
  FileAnalytics again(folder.path());
  // "\xff\xfe" is not valid UTF-8, which the JSON library's dump rejects by default. The test only
  // asks that the line still parses, not what the value turns into.
  again.LogEvent("odd \"name\"\n", {{"text", "line\nbreak \"quoted\" \\ ☃"}, {"bad", "\xff\xfe"}});

  const auto lines = ReadLines(folder.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "event");
  EXPECT_EQ(lines[0]["name"], "level_start");
  EXPECT_EQ(lines[0]["params"]["level_name"], "Level12");
  EXPECT_EQ(lines[0]["params"]["content_type"], "Level Start");
  EXPECT_TRUE(lines[0]["time"].is_number());
  EXPECT_EQ(lines[1]["name"], "odd \"name\"\n");
  EXPECT_EQ(lines[1]["params"]["text"], "line\nbreak \"quoted\" \\ ☃");
}

TEST(FileAnalytics, EventsAreDroppedWhileCollectionIsOff) {
  platform_test::TestFolder folder;
  FileAnalytics sink(folder.path());
  sink.SetCollectionEnabled(false);
  sink.LogEvent("dropped", {});
  sink.SetCollectionEnabled(true);
  sink.SetUserId("PinEscapeAndroid");
  sink.LogEvent("kept", {});
  std::vector<std::string> names;
  for (const auto& line : ReadLines(sink.FilePath())) names.push_back(line["name"]);
  // The switches and the user id leave lines of their own, "disabled" included, so four names are
  // expected and only "dropped" is absent.
  EXPECT_EQ(names, (std::vector<std::string>{"disabled", "enabled", "PinEscapeAndroid", "kept"}));
}

TEST(FileAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
  platform_test::TestFolder folder;
  // A folder where the file should be: every append fails.
  std::filesystem::create_directories(folder.path() / "analytics.jsonl");
  ScopedLogCapture log;
  FileAnalytics sink(folder.path());
  for (int i = 0; i < 3; ++i)
    sink.LogEvent(kAnalyticsEventLevelStart, {{kAnalyticsParamContentType, "Level Start"}});
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].text.find("analytics.jsonl"), std::string::npos);
}

TEST(MemoryAnalytics, DependencyAnswerArrivesOnlyWhenTheFrameLoopRunsPostedCalls) {
  ClearPostedCalls();
  MemoryAnalytics sink;
  sink.SetDependenciesAvailable(false);
  std::optional<bool> available;
  sink.CheckDependencies([&](bool a) { available = a; });
  // This tests that the optional is empty. An answer of false would make it non-empty and fail
  // here, so "no answer yet" and "answered no" stay apart.
  EXPECT_FALSE(available);
  RunPostedCalls();
  EXPECT_EQ(available, false);
}

}  // namespace
}  // namespace eng
