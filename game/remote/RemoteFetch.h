#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/web/WebRequest.h"

// How the remote configuration fetches its documents, pictures and videos. Addresses on this
// device (file://, the embedded defaults shipped in the content folder) are read at once; the
// rest go through the engine's web client and answer in a later frame. Every answer is capped.
namespace remote {

// Largest answers kept: a document, a picture, a promotion video.
inline constexpr std::size_t kMaxDocumentBytes = 512 * 1024;
inline constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxVideoBytes = 32 * 1024 * 1024;

struct Fetched {
  std::string url;  // the address fetched
  bool ok = false;
  std::string error;
  std::string body;
  // Set for an address on this device: the file itself.
  std::filesystem::path localFile;
};

using FetchCallback = std::function<void(Fetched)>;

// True for a file:// address.
bool IsLocalAddress(const std::string& url);

// The address a document names, made absolute against the document's own address when it is
// relative ("promotions/a.png" beside the document). Nothing when it may not be fetched: a
// document from the network may name only http and https addresses, and no relative address
// climbs out of the document's folder.
std::optional<std::string> AddressFromDocument(const std::string& documentUrl, const std::string& address);

// What reading an address on this device gives, and what a web answer gives.
Fetched FetchLocal(const std::string& url, std::size_t maxBytes, eng::WebKind kind);
Fetched FromWebResult(const eng::WebResult& r, std::size_t maxBytes);

// `kind` picks how the web client asks; an answer larger than `maxBytes` is an error, cut off
// while it arrives. A picture on this device is not read: `localFile` names it. `done` is called
// with the Fetched; it is kept as it is inside the web client's callback, not wrapped once more.
template <class Done>
void Fetch(std::string url, std::size_t maxBytes, eng::WebKind kind, Done&& done) {
  if (IsLocalAddress(url)) {
    done(FetchLocal(url, maxBytes, kind));
    return;
  }
  eng::web().Get(
      std::move(url),
      [maxBytes, done = std::forward<Done>(done)](const eng::WebResult& r) mutable {
        done(FromWebResult(r, maxBytes));
      },
      kind, maxBytes);
}

// Writes `bytes` to `path` through a temporary file beside it, renamed into place, so a write
// cut short never leaves a damaged file under that name. False (and nothing at `path` changed)
// when it could not be written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace remote
