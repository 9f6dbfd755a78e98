/*
 * Holds which page covers the game and passes the page's messages to a single listener, or logs a
 * warning when none is set.
 */
#include "engine/platform/WebView.h"

#include "engine/core/Log.h"

namespace eng {

void WebViewModel::Preload(WebPageKind kind, const std::string& url) {
  if (kind == WebPageKind::Exit) preloadedExit_ = url;
  if (kind == WebPageKind::MoreGames) preloadedMoreGames_ = url;
}

const std::string& WebViewModel::PreloadedUrl(WebPageKind kind) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  if (kind == WebPageKind::Exit) return preloadedExit_;
  if (kind == WebPageKind::MoreGames) return preloadedMoreGames_;
  return none;
}

void WebViewModel::Show(WebPageKind kind, const std::string& url, const std::string& packageId) {
  showing_ = kind;
  // Showing None drops the address, which is how Hide clears the page.
  url_ = kind == WebPageKind::None ? std::string() : url;
  packageId_ = packageId;
}

void WebViewModel::Hide() { Show(WebPageKind::None, {}); }

void WebViewModel::SendOpenLink(const std::string& packageId) { Send(kWebViewOpenLink, packageId); }

void WebViewModel::SendExitApp() { Send(kWebViewExitApp, {}); }

void WebViewModel::SendHidden() {
  // Hidden before the message goes out, so a listener that shows another page in reply does not
  // have it closed again.
  Hide();
  Send(kWebViewHidden, {});
}

void WebViewModel::Send(const char* message, const std::string& argument) {
  if (listener_)
    listener_(message, argument);
  else
    LogWarning(std::string("web view: message ") + message + " with no listener");
}

}  // namespace eng
