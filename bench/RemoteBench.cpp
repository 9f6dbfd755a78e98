// What reading the embedded configuration costs at start: the common and the category document
// parsed and applied to the session manager, against the XML parser's own parse of the same
// bytes. The category document's pictures are requested, as from a host, but never arrive: the
// bench times the reading, not the disk or the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/web/WebRequest.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/session/AdManager.h"

namespace {

std::string Embedded(const std::string& name) {
  std::ifstream in(std::string(eng::build::kContentDir) + "/remote/ads2018/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& Common() {
  static const std::string text = Embedded("allcomman.xml");
  return text;
}
const std::string& Category() {
  static const std::string text = Embedded("Casual.xml");
  return text;
}

// pugixml's own parse of the two texts, as the game would parse them without reading anything:
// a new document for each, from the same bytes, with the parser's default options.
void ParseBoth() {
  pugi::xml_document common, category;
  benchmark::DoNotOptimize(common.load_buffer(Common().data(), Common().size()));
  benchmark::DoNotOptimize(category.load_buffer(Category().data(), Category().size()));
}

// The session the reading runs in: a start-up object with the session manager, the video
// adapter and the reader, on an in-memory preferences store, with no hosts.
struct Session {
  Session() {
    eng::SetCurrentPrefs(store.get());
    rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
        {"type": "AdManager", "ConfigurationHost": "none:"},
        {"type": "AllAdsHandler"},
        {"type": "XMLLoadHandler", "StorageHost": "none:", "LocationUrl": "none:"}]}]})");
    // The category document as a configuration host serves it: its pictures are requested as in
    // the game, from a web client that never answers (the downloads are not what is timed).
    AdManager::instance->MenuAdUrl = "https://config.invalid/ads2018/Casual.xml";
  }
  ~Session() { eng::SetCurrentPrefs(nullptr); }

  // A frame between readings, as in the game, where one reading happens per launch: the
  // first-scene call the reading reschedules would otherwise pile up cancelled.
  void Frame() {
    rt.Step();
    quiet.Clear();
  }

  eng::ScopedLogCapture quiet;
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::Runtime rt;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Both sides run in the same loop, with a frame before each timed part, so that the parser
// alone meets the memory in the state the reading meets it. Only the parse is timed.
void BM_EmbeddedDocumentsParseOnly(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    session.Frame();
    const auto start = std::chrono::steady_clock::now();
    ParseBoth();
    state.SetIterationTime(Seconds(start));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Common().size() + Category().size()));
}
BENCHMARK(BM_EmbeddedDocumentsParseOnly)->UseManualTime();

double Median(std::vector<double>& times) {
  if (times.empty()) return 0;
  std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// The two documents parsed and read into the session manager, as the game does with what its
// hosts send. `vs_parse` is this reading's time over the parser's alone, both timed in the same
// iterations (a parse after its own frame), so that the machine's changing speed cancels out:
// the median reading over the median parse, which a preempted iteration does not move.
void BM_EmbeddedDocumentsReadAndApplied(benchmark::State& state) {
  Session session;
  XMLLoadHandler& reader = *XMLLoadHandler::instance;
  std::optional<eng::FakeWebClient> web;
  std::optional<eng::ScopedWebClient> current;
  std::vector<double> read, parsed;
  read.reserve(std::size_t(state.max_iterations));
  parsed.reserve(std::size_t(state.max_iterations));
  for (auto _ : state) {
    current.reset();
    current.emplace(web.emplace());
    session.Frame();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(reader.ReadCommonDocument(Common()));
    benchmark::DoNotOptimize(reader.ReadCategoryDocument(Category()));
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    read.push_back(seconds);
    // Timing a part costs less than pausing the bench's timers, which would cost more than a
    // reading; the parse alone is left out of this benchmark's time by the manual timing.
    session.Frame();
    start = std::chrono::steady_clock::now();
    ParseBoth();
    parsed.push_back(Seconds(start));
  }
  const double parseMedian = Median(parsed);
  state.counters["vs_parse"] = parseMedian > 0 ? Median(read) / parseMedian : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Common().size() + Category().size()));
}
BENCHMARK(BM_EmbeddedDocumentsReadAndApplied)->UseManualTime();

}  // namespace
