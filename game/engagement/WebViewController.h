#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The bridge to the platform's web view: the maker's exit and more-games pages over the game,
// short toasts, and link sharing; and the messages the web view sends back (open a store page,
// leave the game, the page closed itself).
class WebViewController : public eng::Component {
 public:
  static inline eng::Handle<WebViewController> instance;

  static inline const std::string kStoreLink = "market://details?id=";

  bool showWebView = false;   // the more-games page is showing
  bool showExitView = false;  // the exit page is showing
  std::string PackageId = "com.quorbel.pinescape";

  void LoadDummyUrls();
  void ShowToastMsg(std::string message);
  void ShowMoreGames();
  void BackPressedAction();
  void FBShare(std::string link);
  // Shares `link` through the social network; `done` gets true once it has gone out.
  void ShareLink(const std::string& link, std::function<void(bool)> done);

  // A message from the web view, with its one argument.
  void OnWebViewMessage(const std::string& message, const std::string& argument);
  void OpenLink(const std::string& packageId);
  void ExitApp();

  // A package identifier as stores write them: dot-separated names of letters, digits and "_".
  static bool IsPackageId(const std::string& id);

 protected:
  void Created() override;
  void Destroyed() override;
};
