/*
 * Joins the session manager, the platform's web view and the social service. The manager reaches
 * it through hooks for toasts and sharing, while the web view reports back through a listener that
 * ends in OnWebViewMessage. showWebView and showExitView are its only record of which page is up:
 * the show calls set them, a back press reads and clears them, and the hidden message resets both.
 * Code that shows or hides a page has to keep them in step.
 */
#include "game/engagement/WebViewController.h"

#include <cctype>
#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/session/AdManager.h"

namespace {

const std::string kNoPageYet = "Not available right now";

// Without a session manager both links come back empty, which ShowMoreGames treats as a page that
// is not ready.
std::string ExitLink() { return AdManager::instance ? AdManager::instance->ExitLink : std::string(); }
std::string MoreGamesLink() { return AdManager::instance ? AdManager::instance->MgLink : std::string(); }

}  // namespace

PE_COMPONENT(WebViewController, eng::Component) {
  t.Field("PackageId", &WebViewController::PackageId);
  t.Method("LoadDummyUrls", &WebViewController::LoadDummyUrls);
  t.Method("ShowToastMsg", &WebViewController::ShowToastMsg);
  t.Method("ShowMoreGames", &WebViewController::ShowMoreGames);
  t.Method("BackPressedAction", &WebViewController::BackPressedAction);
  t.Method("FBShare", &WebViewController::FBShare);
}

void WebViewController::Created() {
  instance = this;
  // The hooks capture `this` directly and must not outlive the component, hence the reset in
  // Destroyed; the web view listener goes through a handle.
  AdManager::Parts.ShowToastMsg = [this](const std::string& message) { ShowToastMsg(message); };
  AdManager::Parts.ShareLink = [this](const std::string& link, std::function<void(bool)> done) {
    ShareLink(link, std::move(done));
  };
  eng::services().webView->SetListener([self = eng::Handle<WebViewController>(this)](
                                           const std::string& message, const std::string& argument) {
    if (WebViewController* web = self.get()) web->OnWebViewMessage(message, argument);
  });
}

void WebViewController::Destroyed() {
  eng::services().webView->SetListener(nullptr);
  if (instance.get() != this) return;
  AdManager::Parts.ShowToastMsg = nullptr;
  AdManager::Parts.ShareLink = nullptr;
}

void WebViewController::LoadDummyUrls() {
  eng::services().webView->Preload(eng::WebPageKind::Exit, ExitLink());
  eng::services().webView->Preload(eng::WebPageKind::MoreGames, MoreGamesLink());
}

void WebViewController::ShowToastMsg(std::string message) {
  eng::Log("----------- callToShowToastMsg");
  eng::services().toast->ShowToast(message);
}

void WebViewController::ShowMoreGames() {
  const std::string link = MoreGamesLink();
  // Before the category document has named the page there is nothing to show.
  if (link.empty()) {
    ShowToastMsg(kNoPageYet);
    return;
  }
  // Marks the page as open so that the next back press hides it and does not bring up the exit
  // page.
  showWebView = true;
  eng::services().webView->Show(eng::WebPageKind::MoreGames, link, PackageId);
}

// With no page open, the first press shows the exit page and the second hides it. An open
// more-games page is dealt with first, so leaving it takes one press and the exit page needs
// another.
void WebViewController::BackPressedAction() {
  eng::WebViewModel& view = *eng::services().webView;
  if (showWebView) {
    view.Hide();
    showWebView = false;
  } else if (showExitView) {
    view.Hide();
    showExitView = false;
  } else {
    view.Show(eng::WebPageKind::Exit, ExitLink(), PackageId);
    showExitView = true;
  }
}

void WebViewController::FBShare(std::string link) { ShareLink(link, nullptr); }

void WebViewController::ShareLink(const std::string& link, std::function<void(bool)> done) {
  // The answer can come after this call has returned, so the link is copied and the callback moved
  // into the lambda instead of being held by reference.
  eng::services().social->ShareLink(link, {}, {}, [link, done = std::move(done)](bool ok, int error) {
    if (ok)
      eng::Log("-------- ShareLink success!");
    else
      eng::Log("share of " + link + " did not go through (" + std::to_string(error) + ")");
    // FBShare passes no callback, so `done` can be empty, and calling an empty std::function would
    // throw.
    if (done) done(ok);
  });
}

// A message that matches none of the three names is ignored.
void WebViewController::OnWebViewMessage(const std::string& message, const std::string& argument) {
  if (message == eng::kWebViewOpenLink) {
    OpenLink(argument);
  } else if (message == eng::kWebViewExitApp) {
    ExitApp();
  } else if (message == eng::kWebViewHidden) {
    eng::Log("web view: the page was closed from the page");
    // Otherwise the next back press would only hide a page that is gone.
    showWebView = showExitView = false;
  }
}

void WebViewController::OpenLink(const std::string& packageId) {
  eng::Log("---------- OpenLink=" + packageId);
  // The identifier comes from a web page: only a plain package name goes into the store link.
  if (!IsPackageId(packageId)) {
    eng::LogWarning("web view: \"" + packageId + "\" is not a package identifier; no store page opened");
    return;
  }
  if (!eng::services().links->Open(kStoreLink + packageId)) AdManager::ShowToast("The store could not be opened");
}

void WebViewController::ExitApp() {
  eng::Log("----------ExitApp---");
  eng::services().app->Quit();
}

// Accepts "com.example.game" and also a single name such as "game", but refuses "a..b", ".a", "a."
// and "a&id=b". Refusing characters like "&" keeps the text from adding parameters to the store
// link.
bool WebViewController::IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
  char previous = 0;
  for (char c : id) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    if (!plain && c != '.') return false;
    if (c == '.' && previous == '.') return false;
    previous = c;
  }
  return true;
}
