// libFuzzer target: what a configuration host may answer, read by the game. The first byte picks
// the reader: 0 the common document, 1 the game's override applied to the embedded common
// document and then read, 2 the category document, 3 the location answer followed by an
// override that exempts India. The rest of the input is the answer's text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/web/XmlDocument.h"
#include "game/remote/DataHandler.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/session/AdManager.h"

namespace {

std::string EmbeddedCommon() {
  std::ifstream in(std::string(eng::build::kContentDir) + "/remote/ads2018/allcomman.xml", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Game {
  Game() {
    eng::SetCurrentPrefs(store.get());
    rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
        {"type": "AdManager", "ConfigurationHost": "none:"},
        {"type": "AllAdsHandler"},
        {"type": "XMLLoadHandler", "StorageHost": "none:", "LocationUrl": "none:"}]}]})");
    AdManager::instance->MenuAdUrl.clear();
  }
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::Runtime rt;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::ScopedLogCapture quiet;
  static Game game;
  static const std::string common = EmbeddedCommon();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  XMLLoadHandler& reader = *XMLLoadHandler::instance;
  switch (data[0] % 4) {
    case 0:
      reader.ReadCommonDocument(text);
      break;
    case 1:
    case 3: {
      DataHandler handler;
      auto override = std::make_shared<eng::XmlDocument>();
      if (data[0] % 4 == 3) {
        handler.IPIN = text.find("India") != std::string_view::npos;
        override->Parse(R"(<GameData><IP On="1"/><AdType RotationType="2" RotationRewardType="3"/><TovraAds ID="x"/></GameData>)");
      } else if (!override->Parse(text)) {
        break;
      }
      handler.MyNode = override->Root("GameData");
      handler.FinalXmlDoc = std::make_shared<eng::XmlDocument>();
      handler.FinalXmlDoc->Parse(common);
      if (handler.SetValues()) {
        reader.MainNode = handler.FinalXmlDoc->Root("GameData");
        reader.ReadAllCommonXmlData();
      }
      break;
    }
    case 2:
      reader.ReadCategoryDocument(text);
      break;
  }
  game.rt.Step();
  quiet.Clear();
  return 0;
}
