/*
 * Fetches web and file addresses without blocking, and also provides a client whose answers are
 * supplied by the program. Get returns an id at once; the result, refusals included, reaches the
 * callback from a later Poll, unless Cancel drops it first. In the libcurl client a request sits
 * in active_ while it runs, and Finish moves its outcome to finished_ for delivery. The web()
 * function picks the client installed by the innermost ScopedWebClient, or else a shared libcurl
 * one. No lock guards the queues or the current client, so calls belong on one thread.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::string SchemeOf(std::string_view url) {
  auto end = url.find("://");
  if (end == std::string_view::npos || end == 0) return {};
  std::string scheme(url.substr(0, end));
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

void InitCurlOnce() {
  // The static keeps the outcome, so global set-up runs once per process however many clients
  // exist.
  static const bool initialised = [] {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  if (!initialised) LogError("web: libcurl could not be initialised");
}


WebResult Refusal(const std::string& url, WebKind kind, std::string error) {
  WebResult result;
  result.error = std::move(error);
  result.picture = kind == WebKind::Picture;
  result.url = url;
  return result;
}

// Null means that no ScopedWebClient is in force.
WebClient* g_current = nullptr;

}  // namespace

// Used by both clients, so an oversized answer reads the same from either.
std::string TooLargeError(std::size_t maxBytes) {
  return "the answer is larger than the " + std::to_string(maxBytes) + " bytes allowed; cut off";
}

bool IsFetchableUrl(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https" || scheme == "file";
}

// One request in progress. libcurl holds pointers to this object and its error buffer, so it lives
// on the heap and stays put while its owner moves into active_. `easy` has no owner of its own and
// is cleaned up by hand wherever a transfer ends.
struct CurlWebClient::Transfer {
  WebRequestId id = 0;
  CURL* easy = nullptr;
  WebCallback callback;
  WebKind kind = WebKind::Text;
  std::string url;
  std::string body;
  std::size_t maxBytes = 0;
  // Tells a stop made by Append apart from other write errors.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // Returning less than it was given makes libcurl end the transfer with a write error.
  static std::size_t Append(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // With a cap of 1000 and 900 bytes held, a block of 200 is refused whole, while one of 100
    // still fits. A cap of 0 means no limit.
    if (t.maxBytes && t.body.size() + n > t.maxBytes) {
      t.tooLarge = true;
      return 0;
    }
    t.body.append(data, n);
    return n;
  }
};

// libcurl (and the TLS library it sets up, a couple of megabytes) is started by the first request:
// a run that fetches nothing (the shipped configuration, a headless run) never pays for it.
CurlWebClient::CurlWebClient() = default;

CurlWebClient::~CurlWebClient() {
  // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
  // last. Callbacks still waiting are dropped without being called.
  for (auto& [id, transfer] : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    curl_easy_cleanup(transfer->easy);
  }
  active_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Get reads these values as it sets up a transfer, so those already running keep their old limits.
void CurlWebClient::SetTimeouts(std::chrono::milliseconds connect,
                                std::chrono::milliseconds total) {
  connectTimeout_ = connect;
  totalTimeout_ = total;
}

WebRequestId CurlWebClient::Get(std::string url, WebCallback callback, WebKind kind, std::size_t maxBytes) {
  const WebRequestId id = nextId_++;
  const std::string* address = &url;  // where the address is, once the transfer holds it
  // Queues the refusal for Poll instead of calling back at once, so a caller has its id before its
  // callback runs. It moves from the `callback` parameter, so that must hold the callback at the
  // time of the call.
  auto refuse = [&](std::string error) {
    LogWarning("web: " + error + ": " + *address);
    finished_.push_back({id, std::move(callback), Refusal(*address, kind, std::move(error))});
    return id;
  };
  if (!IsFetchableUrl(url)) return refuse("refused address, only http, https and file are fetched");
  // `started_` allows one attempt per client; if it fails, later requests are refused without
  // trying again.
  if (!multi_ && !started_) {
    started_ = true;
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) LogError("web: libcurl multi handle could not be created");
  }
  if (!multi_) return refuse("no web client");

  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->callback = std::move(callback);
  transfer->kind = kind;
  transfer->url = std::move(url);
  // `url` has just been moved from, so a later refusal must read the address here.
  address = &transfer->url;
  transfer->maxBytes = maxBytes;
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    // Put back because `refuse` takes it from the parameter.
    callback = std::move(transfer->callback);
    return refuse("transfer could not be created");
  }

  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // An announced length over the cap is refused before the body comes; the write callback
  // stops one that does not announce it.
  if (maxBytes) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A remote answer must not be able to send us to a local file.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  // A sixth redirect ends the transfer with an error.
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "PinEscape");

  // This only registers the transfer; Poll drives it.
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    callback = std::move(transfer->callback);
    return refuse("transfer could not be started");
  }
  active_.emplace(id, std::move(transfer));
  return id;
}

// Drops a request whether it is still running or waiting for delivery, and its callback is not
// called. An unknown id does nothing.
void CurlWebClient::Cancel(WebRequestId id) {
  if (auto it = active_.find(id); it != active_.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    active_.erase(it);
    return;
  }
  std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
}

// Counts answers not yet delivered as well as running transfers.
std::size_t CurlWebClient::PendingCount() const { return active_.size() + finished_.size(); }

// Turns an ended transfer into a result and queues it. This destroys `transfer`, so the caller
// must not use it afterwards.
void CurlWebClient::Finish(Transfer& transfer, int curlCode) {
  WebResult result;
  result.url = transfer.url;
  result.picture = transfer.kind == WebKind::Picture;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
  // The cap is hit either in Append or, for an announced length, inside libcurl; both give the
  // same error and an empty body.
  if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
    result.error = TooLargeError(transfer.maxBytes);
    transfer.body.clear();
  } else if (curlCode != CURLE_OK) {
    // The buffer holds the more specific message when libcurl wrote one; otherwise the general
    // text for the code is used.
    result.error = transfer.errorText[0] ? transfer.errorText
                                         : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
    // A 404 gives "HTTP status 404" and keeps the body that came with it. Status 0 is no error,
    // since file addresses have no HTTP status.
    result.error = "HTTP status " + std::to_string(result.status);
  } else {
    result.ok = true;
  }
  result.body = std::move(transfer.body);

  // Copied out because erasing from active_ destroys the transfer that holds it.
  const WebRequestId id = transfer.id;
  WebCallback callback = std::move(transfer.callback);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
  curl_easy_cleanup(transfer.easy);
  active_.erase(id);
  finished_.push_back({id, std::move(callback), std::move(result)});
}

void CurlWebClient::Poll() {
  if (!active_.empty()) {
    int running = 0;
    // Does what can be done now without waiting for the network.
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result code is passed by value, as the message is no longer valid once Finish removes
      // the handle.
      if (transfer) Finish(*transfer, message->data.result);
    }
  }
  // Requests refused from inside a callback wait for the next Poll, like any other.
  const WebRequestId last = nextId_ - 1;
  // If the next id is 8, `last` is 7: a request refused inside a callback gets 8 and stops the
  // loop when it reaches the front.
  while (!finished_.empty() && finished_.front().id <= last) {
    // Taken off the queue before the call, since the callback may itself add to or erase from
    // finished_.
    Finished done = std::move(finished_.front());
    finished_.pop_front();
    if (done.callback) done.callback(done.result);
  }
}

// Room for the requests of a start-up, so that recording them does not grow the lists each time.
FakeWebClient::FakeWebClient() {
  requests_.reserve(16);
  pending_.reserve(16);
}

WebRequestId FakeWebClient::Get(std::string url, WebCallback callback, WebKind kind, std::size_t maxBytes) {
  const WebRequestId id = nextId_++;
  Pending& pending = pending_.emplace_back(id, std::move(callback));
  if (!responses_.empty())
    if (auto it = responses_.find(url); it != responses_.end()) {
      pending.answered = true;
      // Copied, so the same stored answer serves later requests for this address. The lookup comes
      // before `url` is moved into the record.
      pending.result = it->second;
    }
  requests_.emplace_back(id, std::move(url), kind, maxBytes);
  return id;
}

void FakeWebClient::Cancel(WebRequestId id) {
  // Only delivery is dropped; the request stays recorded, so WasRequested still finds it.
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

// Marks the answer for the next Poll. An id that was cancelled or already delivered is ignored,
// and a second answer before delivery replaces the first.
void FakeWebClient::Respond(WebRequestId id, WebResult result) {
  for (auto& pending : pending_) {
    if (pending.id != id) continue;
    pending.answered = true;
    pending.result = std::move(result);
    return;
  }
}

// Applies to later requests and to those still waiting for an answer; one already answered keeps
// what it has.
void FakeWebClient::SetResponse(const std::string& url, WebResult result) {
  responses_[url] = result;
  for (auto& pending : pending_)
    if (RequestOf(pending).url == url && !pending.answered) {
      pending.answered = true;
      pending.result = result;
    }
}

WebResult FakeWebClient::Success(std::string body) {
  WebResult result;
  result.ok = true;
  result.status = 200;
  result.body = std::move(body);
  return result;
}

WebResult FakeWebClient::Failure(std::string error, long status) {
  WebResult result;
  result.status = status;
  result.error = std::move(error);
  return result;
}

bool FakeWebClient::WasRequested(std::string_view url) const {
  return std::any_of(requests_.begin(), requests_.end(),
                     [url](const Request& r) { return r.url == url; });
}

void FakeWebClient::Poll() {
  // Answers given from inside a callback to requests made there wait for the next Poll.
  const WebRequestId last = nextId_ - 1;
  for (;;) {
    // Searches from the start each round, because a callback may change pending_ and invalidate
    // iterators. Delivery follows the order of requests, not of answers.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [last](const Pending& p) { return p.answered && p.id <= last; });
    if (it == pending_.end()) break;
    Pending due = std::move(*it);
    pending_.erase(it);
    // Used only before the callback runs, since a Get made there may grow requests_ and move its
    // elements.
    const Request& request = RequestOf(due);
    due.result.url = request.url;
    due.result.picture = request.kind == WebKind::Picture;
    // Applies the same cap as the libcurl client, so an oversized success turns into a failure
    // without a body.
    if (request.maxBytes && due.result.ok && due.result.body.size() > request.maxBytes) {
      due.result.ok = false;
      due.result.error = TooLargeError(request.maxBytes);
      due.result.body.clear();
    }
    if (due.callback) due.callback(due.result);
  }
}

WebClient& web() {
  if (g_current) return *g_current;
  // Created at the first call made with no client installed, then kept for later ones.
  static CurlWebClient fallback;
  return fallback;
}

// Scopes nest and must end in reverse order: with B installed inside A, the end of B brings A
// back. The client is only pointed to and must outlive the scope.
ScopedWebClient::ScopedWebClient(WebClient& client) : previous_(g_current) { g_current = &client; }
ScopedWebClient::~ScopedWebClient() { g_current = previous_; }

}  // namespace eng
