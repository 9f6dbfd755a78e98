#pragma once

#include <functional>
#include <string>

namespace eng {

enum class WebPageKind { None, Exit, MoreGames };

// Messages the web view sends back to the game, each with one string argument.
inline constexpr const char* kWebViewOpenLink = "OpenLink";  // argument: a package identifier
inline constexpr const char* kWebViewExitApp = "ExitApp";
inline constexpr const char* kWebViewHidden = "WebViewHidden";  // it hid its page on its own

// The page shown over the game (the exit page or the more-games page). The front end draws
// `Url()` while `IsShowing()` and reports what the player does there through the Send calls.
class WebViewModel {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& argument)>;

  // Loads a page in advance; the desktop only remembers the address.
  void Preload(WebPageKind kind, const std::string& url);
  void Show(WebPageKind kind, const std::string& url, const std::string& packageId = {});
  // The game hides the page; no message comes back.
  void Hide();

  bool IsShowing() const { return showing_ != WebPageKind::None; }
  WebPageKind Showing() const { return showing_; }
  const std::string& Url() const { return url_; }
  const std::string& PackageId() const { return packageId_; }
  const std::string& PreloadedUrl(WebPageKind kind) const;

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  void SendOpenLink(const std::string& packageId);
  void SendExitApp();
  // The page closed itself: hidden, and the game is told.
  void SendHidden();

 private:
  void Send(const char* message, const std::string& argument);

  Listener listener_;
  WebPageKind showing_ = WebPageKind::None;
  std::string url_;
  std::string packageId_;
  std::string preloadedExit_;
  std::string preloadedMoreGames_;
};

}  // namespace eng
