/*
 * Runs three fetches in a row, each started from the callback of the one before: location,
 * override, common document. A location or override that can't be fetched doesn't stop the chain,
 * but an override that arrives and can't be parsed does. `IsDone` and `IPIN` carry the first two
 * outcomes to `SetValues`, which edits the common document in place before `done` receives it.
 */
#include "game/remote/DataHandler.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/remote/RemoteFetch.h"

namespace {
void Debug(bool on, const std::string& text) {
  if (on) eng::Log(text);
}
}  // namespace

void DataHandler::GetLocation(std::function<void()> next) {
  remote::Fetch(locationUrl, remote::kMaxDocumentBytes, eng::WebKind::Text,
                [this, next = std::move(next)](remote::Fetched f) {
                  if (!f.ok) {
                    IsDone = false;
                    Debug(IsShowDebugs, "location answer error: " + f.error);
                  } else {
                    // A case-sensitive search through the whole answer, whatever its format.
                    IPIN = f.body.find("India") != std::string::npos;
                  }
                  next();
                });
}

void DataHandler::DownloadTestXml(std::function<void(bool)> next) {
  // Changes the member for good, so `xmlUrl` has to hold the bare root address again before
  // another load.
  xmlUrl += packageId + ".xml";
  remote::Fetch(xmlUrl, remote::kMaxDocumentBytes, eng::WebKind::Text,
                [this, next = std::move(next)](remote::Fetched f) {
                  if (!f.ok) {
                    IsDone = false;
                    Debug(IsShowDebugs, "override not fetched: " + f.error);
                    // False means "carry on": a game without an override is a normal case, and the
                    // common document is then used as it came.
                    next(false);
                    return;
                  }
                  // Set as soon as the text has arrived, before parsing. A parse failure is
                  // reported through `next(true)` instead.
                  IsDone = true;
                  override_ = std::make_shared<eng::XmlDocument>();
                  if (!override_->Parse(f.body)) {
                    eng::LogWarning("remote configuration: the override " + xmlUrl +
                                    " is not well-formed XML (" + override_->Error() + "); nothing is read");
                    next(true);
                    return;
                  }
                  MyNode = override_->Root("GameData");
                  next(false);
                });
}

void DataHandler::LoadData(const std::string& commonUrl, bool /*builtIn*/, std::function<bool()> alive,
                           Done done) {
  GetLocation([this, commonUrl, alive, done]() {
    if (!alive()) return;
    DownloadTestXml([this, commonUrl, alive, done](bool unreadable) {
      if (!alive()) return;
      // An unreadable override ends the load here, and the common document isn't even requested.
      if (unreadable) {
        done(nullptr, true);
        return;
      }
      remote::Fetch(commonUrl, remote::kMaxDocumentBytes, eng::WebKind::Text,
                    [this, alive, done](remote::Fetched f) {
                      if (!alive()) return;
                      if (!f.ok) {
                        eng::LogWarning("remote configuration: the common document was not fetched: " + f.error);
                        done(nullptr, false);
                        return;
                      }
                      auto doc = std::make_shared<eng::XmlDocument>();
                      if (!doc->Parse(f.body)) {
                        eng::LogWarning("remote configuration: the common document is not well-formed XML (" +
                                        doc->Error() + "); nothing is read");
                        done(nullptr, true);
                        return;
                      }
                      // Has to be stored before `SetValues`, which takes its root element from
                      // this member.
                      FinalXmlDoc = doc;
                      // When no override was downloaded, `SetValues` is skipped and the common
                      // document goes out unchanged.
                      if (IsDone && !SetValues()) {
                        done(nullptr, true);
                        return;
                      }
                      done(FinalXmlDoc, false);
                    });
    });
  });
}

bool DataHandler::SetValues() {
  MainNodeNew = FinalXmlDoc ? FinalXmlDoc->Root("GameData") : eng::XmlElement();
  if (eng::XmlElement ip = MyNode.Child("IP")) {
    try {
      // A missing or non-numeric attribute makes `stoi` throw and counts as 0, no exemption.
      // Without an `IP` element, `IPCheck` keeps the value it had.
      IPCheck = std::stoi(ip.Attribute("On").value_or(""));
    } catch (const std::exception&) {
      IPCheck = 0;
    }
  }
  // The exempt case counts as success: the common document keeps its own rotation and network id.
  if (IPCheck == 1 && IPIN) return true;
  const eng::XmlElement adType = MyNode.Child("AdType");
  const eng::XmlElement tovra = MyNode.Child("TovraAds");
  const auto rotation = adType.Attribute("RotationType");
  const auto rewardRotation = adType.Attribute("RotationRewardType");
  const auto id = tovra.Attribute("ID");
  eng::XmlElement commonAdType = MainNodeNew.Child("AdType");
  // All the parts are checked before the first write, so a failure never leaves the common
  // document half overridden.
  if (!rotation || !rewardRotation || !id || !commonAdType) {
    eng::LogWarning("remote configuration: the override or the common document lacks the rotation or the "
                    "network id; nothing of the configuration is read");
    return false;
  }
  commonAdType.SetAttribute("RotationType", *rotation);
  commonAdType.SetAttribute("RotationRewardType", *rewardRotation);
  MainNodeNew.AppendChild("TovraAds").SetAttribute("ID", *id);
  return true;
}
