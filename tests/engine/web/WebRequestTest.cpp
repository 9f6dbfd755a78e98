/*
 * Exercises the curl web client with local files, a closed port and a tiny server on the loopback
 * address, then the fake client that other tests can put in its place. A request is only started
 * by the Get calls; its callback runs later, inside Poll, on the thread that polls. Most tests
 * therefore store the result in an optional and poll until it is filled. Files and servers are
 * declared before the client, so they outlive it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The process id separates test runs that happen side by side, and the counter separates several
// folders within one run. The folder goes with the object, so it must live as long as a request
// may read from it.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("pe-web-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Polls until the callback ran; the deadline only stops a broken loop.
void PollUntilDone(WebClient& client, const std::optional<WebResult>& out) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Returns with the optional still empty when time runs out, so callers have to assert the result
  // before reading it.
  for (int i = 0; i < 600000 && !out && std::chrono::steady_clock::now() < deadline; ++i) {
    client.Poll();
    // Skips the wait once the answer is there; otherwise a millisecond's sleep keeps the loop from
    // using a whole core.
    if (!out) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A port on 127.0.0.1 that was free a moment ago and is closed now.
int ClosedLocalPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which makes bind choose a free one, and getsockname reads back which it
  // was. As nothing ever listens on it, a connection attempt is turned down.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Answers one HTTP request with a canned reply.
class OneShotServer {
 public:
  // The socket is listening before the constructor returns, so a client may connect at once and
  // waits in the queue until the thread accepts it.
  explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread uses the object's members through this, so the object must stay where it is until
    // the destructor has joined the thread. MSG_NOSIGNAL keeps a client that hung up early from
    // ending the test process with a signal.
    thread_ = std::thread([this] {
      int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request;
      char buffer[1024];
      // A request can arrive in several pieces, so they are gathered until the blank line that
      // ends the headers. If the client closes first, the loop ends and the reply is still
      // attempted.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }
  // Shutting the listener down wakes a thread still blocked in accept, which then gets a negative
  // result and returns. Without that, a test that never connected would hang in the join.
  ~OneShotServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(CurlWebClient, FileAddressIsDeliveredOnPollWithItsBody) {
  TempDir dir;
  const std::string text = "<config><a>1</a></config>\n";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // request is made.
  std::ofstream(dir.path() / "doc.xml") << text;

  CurlWebClient client;
  std::optional<WebResult> result;
  client.GetText("file://" + (dir.path() / "doc.xml").string(),
                 [&](const WebResult& r) { result = r; });
  EXPECT_FALSE(result) << "callbacks run only inside Poll";
  PollUntilDone(client, result);

  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->body, text);
  EXPECT_FALSE(result->picture);
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlWebClient, PictureKeepsEveryByteAndCarriesTheFlag) {
  TempDir dir;
  // The length of 16 is needed because of the zero bytes; without it the string would stop after
  // the first 8. This is only the start of a PNG, and the client is expected to deliver it all the
  // same.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  std::ofstream(dir.path() / "ad.png", std::ios::binary) << bytes;

  CurlWebClient client;
  std::optional<WebResult> result;
  client.GetPicture("file://" + (dir.path() / "ad.png").string(),
                    [&](const WebResult& r) { result = r; });
  PollUntilDone(client, result);

  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->body, bytes);
  EXPECT_TRUE(result->picture);
}

TEST(CurlWebClient, MissingFileIsAnError) {
  TempDir dir;
  CurlWebClient client;
  std::optional<WebResult> result;
  client.GetBytes("file://" + (dir.path() / "absent.mp4").string(),
                  [&](const WebResult& r) { result = r; });
  PollUntilDone(client, result);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_FALSE(result->error.empty());
}

TEST(CurlWebClient, ClosedPortGivesAnErrorWhilePollKeepsReturning) {
  CurlWebClient client;
  // Both limits are well below the 60 seconds PollUntilDone allows, so even a timeout would still
  // arrive as a result.
  client.SetTimeouts(std::chrono::seconds(5), std::chrono::seconds(10));
  std::optional<WebResult> result;
  client.GetText("http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/x",
                 [&](const WebResult& r) { result = r; });
  PollUntilDone(client, result);

  ASSERT_TRUE(result) << "Poll kept returning without ever delivering";
  EXPECT_FALSE(result->ok);
  // No HTTP reply was received, so there is no status to report and the error text alone explains
  // the failure.
  EXPECT_EQ(result->status, 0);
  EXPECT_FALSE(result->error.empty());
}

TEST(CurlWebClient, HttpErrorStatusIsAFailureWithTheStatus) {
  OneShotServer server(
      "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
  CurlWebClient client;
  std::optional<WebResult> result;
  client.GetText(server.Url("/ads2018/allcomman.xml"), [&](const WebResult& r) { result = r; });
  PollUntilDone(client, result);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->status, 404);
  // The body is delivered along with the failure, so callers must look at ok and not at whether a
  // body came.
  EXPECT_EQ(result->body, "nope");
}

TEST(CurlWebClient, RedirectToALocalFileIsNotFollowed) {
  TempDir dir;
  // The file exists and file addresses work when asked for directly, so the text can stay out of
  // the result only if the redirect itself is not followed.
  std::ofstream(dir.path() / "secret.txt") << "private";
  OneShotServer server("HTTP/1.1 302 Found\r\nLocation: file://" +
                       (dir.path() / "secret.txt").string() +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  CurlWebClient client;
  std::optional<WebResult> result;
  client.GetText(server.Url(), [&](const WebResult& r) { result = r; });
  PollUntilDone(client, result);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->body.find("private"), std::string::npos);
}

TEST(CurlWebClient, OtherSchemesAreRefusedAndReportedOnTheNextPoll) {
  // The list mixes schemes the client does not take with strings that have no scheme at all.
  for (const std::string url : {"ftp://127.0.0.1/a", "javascript:alert(1)", "gopher://x/", "",
                                "/etc/passwd", "dict://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    ScopedLogCapture log;
    CurlWebClient client;
    std::optional<WebResult> result;
    client.GetText(url, [&](const WebResult& r) { result = r; });
    EXPECT_FALSE(result);
    // One Poll has to be enough, as a refused address needs no transfer to wait for.
    client.Poll();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_NE(result->error.find("refused"), std::string::npos) << result->error;
    EXPECT_TRUE(log.Contains(url));
  }
}

TEST(CurlWebClient, CancelledRequestNeverCallsBack) {
  TempDir dir;
  std::ofstream(dir.path() / "a.txt") << "a";
  const std::string url = "file://" + (dir.path() / "a.txt").string();

  ScopedLogCapture quiet;
  CurlWebClient client;
  int calls = 0;
  std::optional<WebResult> last;
  // Captured by reference because the second request's id is known only after the first callback
  // has been created.
  WebRequestId victim = 0;
  // Refused addresses are answered in order, so the first answer can cancel one that is
  // already waiting in the same Poll.
  client.GetText("ftp://x/1", [&](const WebResult&) {
    ++calls;
    client.Cancel(victim);
  });
  victim = client.GetText("ftp://x/2", [&](const WebResult&) { ++calls; });
  const auto inFlight = client.GetText(url, [&](const WebResult&) { ++calls; });
  client.Cancel(inFlight);
  // This request gives the loop something to wait for. It has its own callback, so calls stays at
  // 1: the first refusal counts, the second is cancelled by it and the file request was cancelled
  // before polling.
  client.GetText(url, [&](const WebResult& r) { last = r; });
  PollUntilDone(client, last);

  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(last);
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(FakeWebClient, AnswersOnlyOnPollAndOnlyWhatTheTestSet) {
  FakeWebClient fake;
  ScopedWebClient use(fake);
  // Only this address has an answer ready, so the picture requested below stays open until Respond
  // names its id.
  fake.SetResponse("https://host.test/a.xml", FakeWebClient::Success("<a/>"));

  std::optional<WebResult> a, b;
  web().GetText("https://host.test/a.xml", [&](const WebResult& r) { a = r; });
  const auto idB = web().GetPicture("https://host.test/b.png", [&](const WebResult& r) { b = r; });
  EXPECT_FALSE(a);
  web().Poll();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->body, "<a/>");
  EXPECT_EQ(a->url, "https://host.test/a.xml");
  EXPECT_FALSE(b);

  fake.Respond(idB, FakeWebClient::Failure("timeout"));
  web().Poll();
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->ok);
  // The failure was made from an error text alone, so the picture flag must come from the request.
  EXPECT_TRUE(b->picture);
  EXPECT_TRUE(fake.WasRequested("https://host.test/b.png"));
}

TEST(WebClient, CurrentClientIsRestoredWhenTheStandInGoes) {
  WebClient* before = &web();
  {
    FakeWebClient fake;
    ScopedWebClient use(fake);
    // The scope object is declared after the fake and so is destroyed first, putting the earlier
    // client back while the fake still exists.
    EXPECT_EQ(&web(), &fake);
  }
  EXPECT_EQ(&web(), before);
}

}  // namespace
}  // namespace eng
