#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/web/XmlDocument.h"

// The common document's fetch, with the location test and the game's override before it: the
// override replaces the reward-video rotation and the second network's id unless it exempts
// devices located in India and this device is one.
class DataHandler {
 public:
  // Root address of the storage host; the override's file name is appended in place.
  std::string xmlUrl;
  std::string locationUrl;
  std::string packageId;

  eng::XmlElement MyNode;       // the override's `GameData`, empty when it was not read
  eng::XmlElement MainNodeNew;  // the common document's `GameData`
  std::shared_ptr<eng::XmlDocument> FinalXmlDoc;
  bool IsDone = false;  // the override was downloaded
  bool IPIN = false;    // the location answer contained "India"
  int IPCheck = 0;
  bool IsShowDebugs = false;

  // The parsed common document, or null when it could not be fetched; `unreadable` is true when
  // a document arrived that cannot be read at all (then nothing of the common load applies).
  using Done = std::function<void(std::shared_ptr<eng::XmlDocument> doc, bool unreadable)>;
  // Location, override, common document, one after another. `alive` is checked before each step
  // goes on, so a handler that has gone gets no answer.
  void LoadData(const std::string& commonUrl, bool builtIn, std::function<bool()> alive, Done done);

  // Applies the override to the common document; false when either lacks what it needs.
  bool SetValues();

 private:
  void GetLocation(std::function<void()> next);
  void DownloadTestXml(std::function<void(bool unreadable)> next);
  std::shared_ptr<eng::XmlDocument> override_;
};
