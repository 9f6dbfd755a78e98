#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/web/XmlDocument.h"
#include "game/remote/DataHandler.h"

// The remote configuration of the framework. At start it fetches the common document (after the
// location test and the game's override, through `DataHandlerRef`) and the category document,
// writes what they say into the session manager and the video adapter, and fetches the
// promotion pictures and videos they list. The shipped hosts are the embedded documents of the
// content folder, so a player without a network starts fully configured.
class XMLLoadHandler : public eng::Component {
 public:
  static inline eng::Handle<XMLLoadHandler> instance;

  // Set in the scene: the storage host of the override and the location service. A value that
  // starts with "embedded:" names a folder of the content.
  std::string StorageHost = "embedded:remote/storage/";
  std::string LocationUrl = "embedded:remote/location/json";
  std::string PackageId = "com.quorbel.pinescape";

  eng::XmlElement MainNode;
  eng::XmlElement MainMenuAdNode;
  eng::XmlElement MoreGamesNode;
  // True once the common document has been read to its end, or could not be fetched.
  bool IsXmlDataLoaded = false;
  std::unique_ptr<DataHandler> DataHandlerRef = std::make_unique<DataHandler>();
  int NextMGIndex = 0;

  // The common load (location, override, common document) and the category load.
  eng::Routine LoadAllCommonXMLNew();
  void LoadMenuAdXML();
  // Read a parsed document into the session manager; false when reading stopped early.
  bool ReadAllCommonXmlData();
  bool ReadMenuAdXmlData();
  // Parse a document's text and read it, as the loads do with what they fetched; false when it
  // is not XML or reading stopped early.
  bool ReadCommonDocument(std::string_view text);
  bool ReadCategoryDocument(std::string_view text);

  // The link names this game, or one that is already a menu ad.
  bool IsFoundInList(std::string_view link) const;
  void LoadMenuAd(int index);
  void DownloadImg(int index);
  void DownloadVideo(int index);
  // Another more-games entry with the same picture address whose picture is in, or -1.
  int IsFoundMGLink(int index) const;

  // The data-folder file of a cached video, or nothing (with one log line) when the document's
  // name could lead outside the folder or there is no data folder.
  static std::optional<std::filesystem::path> VideoFile(const std::string& name);
  // The file bookkeeping of entry `k` of a video list, under the preference `key`.
  static void VideoFileBookkeeping(const std::string& fileName, const std::string& key);

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;

 private:
  void CommonLoaded(std::shared_ptr<eng::XmlDocument> doc, bool unreadable);
  void ReadVideoAds(eng::XmlElement node, const std::string& keyPrefix, bool mini);
  // IsFoundInList against the first `listed` menu-ad links.
  bool IsFoundInList(std::string_view link, std::size_t listed) const;
  // The document to parse the next text into: the one read before the last when nothing else
  // holds it, so that reading again reuses the parser's memory.
  eng::XmlDocument& SpareDocument();
  std::shared_ptr<eng::XmlDocument> common_;
  std::shared_ptr<eng::XmlDocument> category_;
  std::shared_ptr<eng::XmlDocument> spare_;
};
