/*
 * Checks addresses, turns answers into Fetched values and writes bytes to disk.
 * AddressFromDocument decides what may be asked for; Fetch then sends a file address to FetchLocal
 * and hands the rest to the web client, whose answers pass through FromWebResult. A missing file,
 * a failed request or an oversized body is reported as text in the Fetched, with `ok` left false.
 */
#include "game/remote/RemoteFetch.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace remote {

namespace {
const std::string kFileScheme = "file://";
}

bool IsLocalAddress(const std::string& url) { return url.rfind(kFileScheme, 0) == 0; }

std::optional<std::string> AddressFromDocument(const std::string& documentUrl, const std::string& address) {
  if (address.empty()) return std::nullopt;
  if (address.find("://") != std::string::npos) {
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0) return address;
    if (IsLocalAddress(address) && IsLocalAddress(documentUrl)) return address;
    return std::nullopt;
  }
  // On Windows a backslash parts folders and a colon marks a drive, so either could lead past the
  // check on '/' pieces below.
  if (address.front() == '/' || address.find('\\') != std::string::npos ||
      address.find(':') != std::string::npos)
    return std::nullopt;
  const std::string_view path = address;
  for (std::size_t start = 0;;) {
    const std::size_t cut = path.find('/', start);
    // Whole pieces are compared: "a/../b" is refused at its second piece, while "a..b/c" passes.
    if (path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start) == "..")
      return std::nullopt;
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  const std::size_t slash = documentUrl.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  std::string absolute;
  absolute.reserve(slash + 1 + address.size());
  // The slash is kept: ".../cfg/main.xml" with "pics/a.png" gives ".../cfg/pics/a.png".
  absolute.append(documentUrl, 0, slash + 1).append(address);
  return absolute;
}

Fetched FetchLocal(const std::string& url, std::size_t maxBytes, eng::WebKind kind) {
  Fetched f;
  f.url = url;
  const std::filesystem::path file = url.substr(kFileScheme.size());
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The size is checked before the file is opened, so an oversized file is not read into memory.
  if (ec) {
    f.error = "cannot read " + file.string();
  } else if (size > maxBytes) {
    f.error = file.string() + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
              " allowed";
  } else if (kind == eng::WebKind::Picture) {
    // A picture on this device is shown from its file; its bytes need not be read here.
    f.ok = true;
    f.localFile = file;
  } else if (std::ifstream in(file, std::ios::binary); !in) {
    f.error = "cannot open " + file.string();
  } else {
    f.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f.ok = true;
    f.localFile = file;
  }
  return f;
}

Fetched FromWebResult(const eng::WebResult& r, std::size_t maxBytes) {
  Fetched f;
  f.url = r.url;
  if (!r.ok) {
    f.error = r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
  } else if (r.body.size() > maxBytes) {
    f.error = r.url + " answered " + std::to_string(r.body.size()) + " bytes, more than the " +
              std::to_string(maxBytes) + " allowed";
  } else {
    f.ok = true;
    f.body = r.body;
  }
  return f;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the stream's state tested
    // next.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace remote
