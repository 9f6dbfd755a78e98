// What reading the embedded configuration costs at start: the common and the category document
// parsed and applied to the session manager, against the XML parser's own parse of the same
// bytes. The category document's pictures are requested, as from a host, but never arrive: the
// bench times the reading, not the disk or the network.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <string>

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

void BM_EmbeddedDocumentsParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document common, category;
    benchmark::DoNotOptimize(common.load_buffer(Common().data(), Common().size()));
    benchmark::DoNotOptimize(category.load_buffer(Category().data(), Category().size()));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Common().size() + Category().size()));
}
BENCHMARK(BM_EmbeddedDocumentsParseOnly);

void BM_EmbeddedDocumentsReadAndApplied(benchmark::State& state) {
  eng::ScopedLogCapture quiet;
  auto store = eng::Prefs::OpenInMemory();
  eng::SetCurrentPrefs(store.get());
  eng::Runtime rt;
  // No hosts: nothing is fetched when the reader starts; the bench hands it the documents.
  rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
      {"type": "AdManager", "ConfigurationHost": "none:"},
      {"type": "AllAdsHandler"},
      {"type": "XMLLoadHandler", "StorageHost": "none:", "LocationUrl": "none:"}]}]})");
  XMLLoadHandler& reader = *XMLLoadHandler::instance;
  // The category document as a configuration host serves it: its pictures are requested as in
  // the game, from a web client that never answers (the downloads are not what is timed).
  AdManager::instance->MenuAdUrl = "https://config.invalid/ads2018/Casual.xml";
  std::optional<eng::FakeWebClient> web;
  std::optional<eng::ScopedWebClient> current;
  for (auto _ : state) {
    current.reset();
    current.emplace(web.emplace());
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(reader.ReadCommonDocument(Common()));
    benchmark::DoNotOptimize(reader.ReadCategoryDocument(Category()));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // A frame between readings, as in the game, where one reading happens per launch: the
    // first-scene call the reading reschedules would otherwise pile up cancelled. It is left
    // out of the time by timing the readings themselves (pausing the bench's timers costs
    // more than a reading).
    rt.Step();
    quiet.Clear();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Common().size() + Category().size()));
  eng::SetCurrentPrefs(nullptr);
}
BENCHMARK(BM_EmbeddedDocumentsReadAndApplied)->UseManualTime();

}  // namespace
