/*
 * Checks a link's scheme and hands accepted links to a child process. DesktopLinkOpener::Open runs
 * IsOpenableLink, then DesktopStoreLink, then the spawn function given at construction.
 * RecordingLinkOpener applies the same check but only stores the link.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

constexpr std::string_view kStoreDetails = "market://details?id=";
constexpr std::string_view kStoreWebDetails = "https://play.google.com/store/apps/details?id=";

// An id with anything appended, such as "a.b&c=d", fails on the '&', and DesktopStoreLink then
// returns the link unchanged.
bool IsPlainPackageId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
  return true;
}

}  // namespace

std::string DesktopStoreLink(const std::string& url) {
  if (!StartsWithNoCase(url, kStoreDetails)) return url;
  std::string_view id = std::string_view(url).substr(kStoreDetails.size());
  if (!IsPlainPackageId(id)) return url;
  return std::string(kStoreWebDetails) + std::string(id);
}

bool IsOpenableLink(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
         StartsWithNoCase(url, "market:");
}

bool SpawnDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // argv borrows the strings' buffers, so `arguments` must stay unchanged until the spawn call
  // returns; the null pushed last marks the end of the array.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    LogError("link: could not start " + arguments[0] + ": " + std::strerror(error));
    return false;
  }
  // The wait blocks until the child exits, so it gets its own thread; without it the finished
  // child would remain a zombie. EINTR means only that a signal interrupted the wait, which is
  // then repeated.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

DesktopLinkOpener::DesktopLinkOpener(SpawnFunction spawn) : spawn_(std::move(spawn)) {}

bool DesktopLinkOpener::Open(const std::string& url) {
  if (!IsOpenableLink(url)) {
    LogWarning("link: refused to open \"" + url + "\", only http, https and market links open");
    return false;
  }
  // A desktop has no store app: an app's store page opens in the browser.
  return spawn_({"xdg-open", DesktopStoreLink(url)});
}

bool RecordingLinkOpener::Open(const std::string& url) {
  if (!IsOpenableLink(url)) {
    refused_.push_back(url);
    return false;
  }
  opened_.push_back(url);
  return true;
}

}  // namespace eng
