#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// What the caller asked for; a picture is delivered as its bytes with the flag set, and the
// front end decodes it.
enum class WebKind { Text, Bytes, Picture };

struct WebResult {
  bool ok = false;
  long status = 0;  // HTTP status; 0 for file addresses and transfers that never got an answer
  std::string error;
  std::string body;
  bool picture = false;
  std::string url;
};

using WebCallback = std::function<void(const WebResult&)>;
using WebRequestId = std::uint64_t;

// True for the address schemes the game may fetch: http, https and file.
bool IsFetchableUrl(std::string_view url);

// The error text of an answer cut off at its cap.
std::string TooLargeError(std::size_t maxBytes);

// Results and callbacks are delivered only inside Poll(), which the frame loop calls once per
// frame and which never blocks. A callback may start or cancel requests.
class WebClient {
 public:
  virtual ~WebClient() = default;

  // An answer of more than `maxBytes` (0: no limit) is cut off while it arrives and delivered
  // as an error, so a host cannot make the game hold an endless answer. The address is taken by
  // value: a caller that is done with it hands it over.
  virtual WebRequestId Get(std::string url, WebCallback callback, WebKind kind = WebKind::Text,
                           std::size_t maxBytes = 0) = 0;
  // A cancelled request never calls its callback.
  virtual void Cancel(WebRequestId id) = 0;
  virtual void Poll() = 0;
  virtual std::size_t PendingCount() const = 0;

  WebRequestId GetText(const std::string& url, WebCallback callback) {
    return Get(url, std::move(callback), WebKind::Text);
  }
  WebRequestId GetBytes(const std::string& url, WebCallback callback) {
    return Get(url, std::move(callback), WebKind::Bytes);
  }
  WebRequestId GetPicture(const std::string& url, WebCallback callback) {
    return Get(url, std::move(callback), WebKind::Picture);
  }
};

// libcurl's multi interface; transfers advance only inside Poll().
class CurlWebClient final : public WebClient {
 public:
  CurlWebClient();
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  WebRequestId Get(std::string url, WebCallback callback, WebKind kind = WebKind::Text,
                   std::size_t maxBytes = 0) override;
  void Cancel(WebRequestId id) override;
  void Poll() override;
  std::size_t PendingCount() const override;

  // Apply to requests started afterwards.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
  std::chrono::milliseconds ConnectTimeout() const { return connectTimeout_; }
  std::chrono::milliseconds TotalTimeout() const { return totalTimeout_; }

 private:
  struct Transfer;
  struct Finished {
    WebRequestId id;
    WebCallback callback;
    WebResult result;
  };

  void Finish(Transfer& transfer, int curlCode);

  void* multi_ = nullptr;
  bool started_ = false;  // libcurl set up, by the first request
  WebRequestId nextId_ = 1;
  std::map<WebRequestId, std::unique_ptr<Transfer>> active_;
  std::deque<Finished> finished_;
  std::chrono::milliseconds connectTimeout_{10000};
  std::chrono::milliseconds totalTimeout_{30000};
};

// Stand-in for tests: records every request and answers only what the test tells it to, on the
// next Poll().
class FakeWebClient final : public WebClient {
 public:
  struct Request {
    WebRequestId id;
    std::string url;
    WebKind kind;
    std::size_t maxBytes = 0;
  };

  FakeWebClient();

  // An answer longer than the request's cap is delivered as the error the real client gives.
  WebRequestId Get(std::string url, WebCallback callback, WebKind kind = WebKind::Text,
                   std::size_t maxBytes = 0) override;
  void Cancel(WebRequestId id) override;
  void Poll() override;
  std::size_t PendingCount() const override { return pending_.size(); }

  // Answers one request; url, picture flag are filled in from the request.
  void Respond(WebRequestId id, WebResult result);
  // Answers every request for this address, the ones waiting and the ones to come.
  void SetResponse(const std::string& url, WebResult result);
  static WebResult Success(std::string body);
  static WebResult Failure(std::string error, long status = 0);

  const std::vector<Request>& Requests() const { return requests_; }
  bool WasRequested(std::string_view url) const;

 private:
  // A request waiting for its answer; the rest of it is in requests_, at its id less one.
  struct Pending {
    // Made in place: a request's empty result is set up field by field, not cleared as a block.
    Pending(WebRequestId id, WebCallback callback) : id(id), callback(std::move(callback)) {}
    WebRequestId id;
    WebCallback callback;
    bool answered = false;
    WebResult result;
  };
  const Request& RequestOf(const Pending& p) const { return requests_[p.id - 1]; }
  std::vector<Request> requests_;
  std::vector<Pending> pending_;
  std::map<std::string, WebResult> responses_;
  WebRequestId nextId_ = 1;
};

// The process-wide current client: a CurlWebClient made on first use unless a test installed
// its own.
WebClient& web();

// Makes `client` current while it lives (not owned), restoring the previous one afterwards.
class ScopedWebClient {
 public:
  explicit ScopedWebClient(WebClient& client);
  ~ScopedWebClient();
  ScopedWebClient(const ScopedWebClient&) = delete;
  ScopedWebClient& operator=(const ScopedWebClient&) = delete;

 private:
  WebClient* previous_;
};

}  // namespace eng
