#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// True for the links the game hands to the outside: http, https and market.
bool IsOpenableLink(std::string_view url);

// The store's web page for an app-details store link ("market://details?id=" and a plain
// package identifier); any other link as it is.
std::string DesktopStoreLink(const std::string& url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link was refused or could not be handed on.
  virtual bool Open(const std::string& url) = 0;
};

// Starts a program from an argument vector, without a shell; false when it could not start.
using SpawnFunction = std::function<bool(const std::vector<std::string>& arguments)>;

// posix_spawnp of arguments[0]; the child is reaped in the background.
bool SpawnDetached(const std::vector<std::string>& arguments);

// Hands links to the desktop's `xdg-open`.
class DesktopLinkOpener final : public LinkOpener {
 public:
  explicit DesktopLinkOpener(SpawnFunction spawn = SpawnDetached);
  bool Open(const std::string& url) override;

 private:
  SpawnFunction spawn_;
};

// Stand-in for tests: remembers the links it was asked to open, refusing the same ones.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return opened_; }
  const std::vector<std::string>& Refused() const { return refused_; }

 private:
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace eng
