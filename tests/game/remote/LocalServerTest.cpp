/*
 * Runs the configuration reader and its downloads over real HTTP against servers inside the test
 * process. A test puts documents, pictures or videos on the LocalServer, launches the scene with
 * hosts that point there, and plays frames while polling the web client until the expected state
 * appears or time runs out. The servers answer on threads or sockets of their own, while the game
 * and the client's polling stay on the test's thread. Most tests then look at AdManager's fields,
 * which tell whether a document was applied or the defaults were kept.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "tests/game/remote/RemoteScene.h"

namespace {

using test::CommonDocument;

// A web server on 127.0.0.1 and a free port for the length of one test, serving what the test
// puts under each path. Paths under /half/ send half of what they announce and hang up; paths
// under /endless/ send their body over and over, without announcing a length, until the client
// hangs up.
class LocalServer {
 public:
  // Handlers are tried in the order they are registered, so the one for /endless/ must come before
  // the catch-all, which would match those paths too.
  LocalServer() {
    server_.Get("/endless/.*", [this](const httplib::Request& req, httplib::Response& res) {
      std::string body;
      {
        // Handlers run on the server's threads while the test may call Serve. The body is copied
        // under the lock, so the long stream that follows does not hold it.
        std::lock_guard<std::mutex> lock(mutex_);
        body = pages_[req.path].body;
      }
      // A page with no body, or a path that was never served, streams filler instead; writing zero
      // bytes over and over would send nothing.
      if (body.empty()) body = std::string(4096, 'x');
      res.set_chunked_content_provider("application/octet-stream", [this, body](size_t, httplib::DataSink& sink) {
        // The library calls this again and again until it returns false. The flag ends a stream
        // whose client is still reading; otherwise its worker could keep the destructor waiting.
        if (stopping_) return false;
        return sink.write(body.data(), body.size());
      });
    });
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = pages_.find(req.path);
      if (it == pages_.end()) {
        res.status = 404;
        return;
      }
      if (it->second.status != 200) {
        res.status = it->second.status;
        res.set_content("error", "text/plain");
        return;
      }
      if (req.path.rfind("/half/", 0) == 0) {
        const std::string body = it->second.body;
        // Announces the full size but ends early. For a body of 10 bytes, the call at offset 0
        // writes 5, and the call at offset 5 returns false, which breaks off the answer. The body
        // is captured by value because this runs after the handler has returned and released the
        // lock.
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset >= body.size() / 2) return false;
                                   sink.write(body.data(), body.size() / 2);
                                   return true;
                                 });
        return;
      }
      res.set_content(it->second.body, "application/octet-stream");
    });
    // Binding happens here and not on the thread, so the port is known to Url as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // The flag goes first so that endless streams finish, then stop makes the listening call return,
  // and the join keeps the thread from using members that are about to be destroyed.
  ~LocalServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  void Serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[path] = {std::move(body), status};
  }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  struct Page {
    std::string body;
    int status = 200;
  };
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, Page> pages_;
};

// A port that takes connections into its backlog and never answers them.
class SilentServer {
 public:
  // Port 0 in the zeroed address lets the kernel choose a free one, which getsockname then reads
  // back. The kernel completes connections for a listening socket even though accept is never
  // called, so a client connects, sends its request and waits: this is a missing answer, not a
  // refused connection.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// One of the game's own promotion pictures, as a host would serve it.
std::string ShippedPicture() {
  std::ifstream in(std::string(eng::build::kContentDir) + "/remote/ads2018/promotions/sharkbay_tile.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written with bare paths because the server's port is known only at run time; the test puts full
// addresses in their place.
const char* const kCategory = R"(<games>
  <common MgLink="https://example.org/games" exitLink="https://example.org/exit"/>
  <Portrait mimg1="/pics/a.png" linkto1="market://details?id=org.example.a"
            mimg2="/pics/b.png" linkto2="market://details?id=org.example.b"/>
  <moregames mgImgLink1="/pics/a.png" mgLinkto1="market://details?id=org.example.a"/>
</games>)";

class ServedConfig : public test::RemoteConfig {
 protected:
  void SetUp() override {
    RemoteConfig::SetUp();
    client.SetTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(4000));
    // A country outside the exemption is the default, so an override applies unless a test serves
    // another location.
    server.Serve("/json", R"({"country":"Norway","query":"127.0.0.1"})");
    server.Serve("/ads2018/allcomman.xml", CommonDocument().Text());
  }
  void LaunchServed() { Launch(server.Url("/"), server.Url("/"), server.Url("/json")); }
  // Frames with the web client polled, until `done` or `seconds` of wall-clock time; the frame
  // count says the game went on meanwhile.
  bool PlayUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      rt->Step();
      ++frames;
      client.Poll();
      // Two milliseconds a round allow up to about 500 frames in a second, which is why the
      // silent-host test can ask for more than 100.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, so that an answer handled in the final round still counts.
    return done();
  }

  // The order matters at the end of a test: the scoped installation goes first, then the client,
  // then the server. The runtime is already gone by then, since TearDown resets it.
  LocalServer server;
  eng::CurlWebClient client;
  eng::ScopedWebClient scoped{client};
  int frames = 0;
};

// The second launch builds a new runtime but keeps the prefs and the data folder, as a restart
// would. The 350 can therefore come only from fetching the document again.
TEST_F(ServedConfig, AChangedDocumentOnTheHostIsAppliedAtTheNextStart) {
  LaunchServed();
  ASSERT_TRUE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }));
  EXPECT_EQ(Ads().RateCoins, 200);
  CommonDocument changed;
  changed.coins = R"(<Coins RateCoins="350" ShareCoins="90"/>)";
  server.Serve("/ads2018/allcomman.xml", changed.Text());
  LaunchServed();
  ASSERT_TRUE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }));
  EXPECT_EQ(Ads().RateCoins, 350);
  EXPECT_EQ(Ads().ShareCoins, 90);
}

TEST_F(ServedConfig, PicturesAndVideosComeFromTheHostIntoTheDataFolder) {
  const std::string png = ShippedPicture();
  server.Serve("/pics/a.png", png);
  server.Serve("/pics/b.png", png);
  server.Serve("/videos/v.mp4", std::string(2048, 'v'));
  CommonDocument doc;
  doc.rest = R"(<MiniGamesAds video1=")" + server.Url("/videos/v.mp4") + R"(" FileName1="clip"/>)";
  server.Serve("/ads2018/allcomman.xml", doc.Text());
  std::string category = kCategory;
  // The search resumes 30 characters on because the inserted address ends in the very path being
  // sought. With a five-digit port that path starts 22 characters in, so it is skipped and not
  // replaced a second time.
  for (const char* name : {"/pics/a.png", "/pics/b.png"})
    for (auto at = category.find(name); at != std::string::npos; at = category.find(name, at + 30))
      category.replace(at, std::string(name).size(), server.Url(name));
  server.Serve("/ads2018/Casual.xml", category);
  LaunchServed();
  // A list can have its full size while a picture is still null, so the wait checks pointers as
  // well as sizes.
  ASSERT_TRUE(PlayUntil([&] {
    return Ads().MiniGameAdsDownloadedIndexList.size() == 1 && Ads().MenuAdTextures.size() == 2 &&
           Ads().MenuAdTextures[1] && !Ads().MgImgList.empty() && Ads().MgImgList[0];
  }));
  EXPECT_EQ(Ads().CurrentMenuAdIndex, 0);
  EXPECT_EQ(std::filesystem::file_size(root / "data/clip.MP4"), 2048u);
  EXPECT_TRUE(std::filesystem::is_regular_file(Ads().MenuAdTextures[0]->file));
}

TEST_F(ServedConfig, AHostThatNeverAnswersLeavesTheLoadPendingWhileTheGamePlaysOn) {
  SilentServer silent;
  // Short time-outs keep the test short: the location, the override and the common document each
  // wait for theirs in turn.
  client.SetTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(1500));
  Launch(silent.Url("/"), silent.Url("/"), silent.Url("/json"));
  // One second is too short for the requests to time out in turn, so the load must still be
  // pending here. The later wait of 20 seconds covers all three, which need about 4.5 seconds at
  // 1.5 each.
  EXPECT_FALSE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }, 1.0));
  EXPECT_GT(frames, 100) << "frames went on while the request hung";
  EXPECT_GT(client.PendingCount(), 0u);
  // The time-out ends it as a failed fetch: defaults stay, start-up is told.
  ASSERT_TRUE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }, 20));
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
}

// A host that misbehaves on the common document: the game keeps its defaults and runs on.
struct Misbehaviour {
  const char* name;
  const char* path;  // where the common document is served
  std::string body;
  int status;
  // True when the fetch fails, since the reader then reports itself done with its defaults; false
  // for a document that arrives whole but does not parse.
  bool loaded;  // IsXmlDataLoaded afterwards
};

class MisbehavingHost : public ServedConfig, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(MisbehavingHost, LeavesTheDefaultsAndTheGameRunning) {
  const Misbehaviour& c = GetParam();
  // Replaces the good document from SetUp, so a case served under another folder cannot be rescued
  // by the usual path.
  server.Serve("/ads2018/allcomman.xml", "", 404);
  server.Serve(c.path, c.body, c.status);
  std::string host = "/";
  // A path such as /half/ads2018/allcomman.xml makes /half/ the configuration host, and the reader
  // adds the rest. The storage and location hosts stay at the root and behave normally.
  for (const char* folder : {"/half/", "/endless/"})
    if (std::string(c.path).rfind(folder, 0) == 0) host = folder;
  Launch(server.Url(host), server.Url("/"), server.Url("/json"));
  // Malformed XML never sets the loaded flag, so an empty request queue is the other way out of
  // the wait. The extra tenth of a second below gives a late change time to show.
  const bool answered = PlayUntil([&] { return Reader().IsXmlDataLoaded || client.PendingCount() == 0; });
  ASSERT_TRUE(answered);
  PlayUntil([] { return false; }, 0.1);
  EXPECT_EQ(Reader().IsXmlDataLoaded, c.loaded);
  // The first half of the common document already holds PopUpLvls and Coins, so applying a
  // document that was cut short would show in these values.
  EXPECT_TRUE(Ads().RatingPopInLevels.empty());
  EXPECT_EQ(Ads().RateCoins, 0);
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
  rt->Step(10);
}

// Well-formed on purpose, so that its size is the one unusual thing about it.
std::string FiveMegabytes() {
  std::string text = "<GameData>";
  while (text.size() < 5u * 1024 * 1024) text += "<Notification/>";
  return text + "</GameData>";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisbehavingHost,
    ::testing::Values(
        Misbehaviour{"NotFound", "/ads2018/allcomman.xml", "", 404, true},
        Misbehaviour{"ServerError", "/ads2018/allcomman.xml", "", 500, true},
        Misbehaviour{"StopsHalfway", "/half/ads2018/allcomman.xml", CommonDocument().Text(), 200, true},
        Misbehaviour{"FiveMegabytes", "/ads2018/allcomman.xml", FiveMegabytes(), 200, true},
        Misbehaviour{"EndlessAnswer", "/endless/ads2018/allcomman.xml", "<GameData>", 200, true},
        Misbehaviour{"MalformedXml", "/ads2018/allcomman.xml", "<GameData><PopUpLvls RateInLvls=", 200, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The override file is named after the package id that Launch sets. Its 3_3 would give {3, 3}; the
// {3, 2} seen here comes from the common document's 3_2, so the override was left out.
TEST_F(ServedConfig, ALocationAnswerNamingIndiaKeepsTheExemptedOverrideOut) {
  server.Serve("/json", R"({"country":"India","city":"Pune"})");
  server.Serve("/com.quorbel.pinescape.xml",
               R"(<GameData><IP On="1"/><AdType RotationType="3" RotationRewardType="3_3"/><TovraAds ID="o"/></GameData>)");
  LaunchServed();
  ASSERT_TRUE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }));
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{3, 2}));
  EXPECT_TRUE(Reader().DataHandlerRef->IPIN);
}

// The same override with the default location: its 3_3 replaces the common 3_2, and its ID
// replaces the base-id of the scene.
TEST_F(ServedConfig, AnOverrideOnTheHostIsAppliedOutsideTheExemption) {
  server.Serve("/com.quorbel.pinescape.xml",
               R"(<GameData><IP On="1"/><AdType RotationType="3" RotationRewardType="3_3"/><TovraAds ID="o"/></GameData>)");
  LaunchServed();
  ASSERT_TRUE(PlayUntil([&] { return Reader().IsXmlDataLoaded; }));
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{3, 3}));
  EXPECT_EQ(All().TovraGameID, "o");
}


// A client asking for at most 64 KB: an answer that announces more is refused, and one that
// never ends is cut off as it arrives, long before the client's time-out.
TEST_F(ServedConfig, AnAnswerOverTheCapIsCutOffWhileItArrives) {
  server.Serve("/big.bin", std::string(5u * 1024 * 1024, 'b'));
  for (const char* path : {"/big.bin", "/endless/stream"}) {
    SCOPED_TRACE(path);
    std::optional<eng::WebResult> answer;
    const auto start = std::chrono::steady_clock::now();
    client.Get(server.Url(path), [&](const eng::WebResult& r) { answer = r; }, eng::WebKind::Bytes, 64 * 1024);
    while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->error, eng::TooLargeError(64 * 1024));
    // What had arrived before the cut is dropped, not handed over as a partial body.
    EXPECT_TRUE(answer->body.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

// Bytes that are no picture, or a picture cut short, are not cached and leave their entry
// empty, with one line in the log; the entries that are pictures still arrive.
TEST_F(ServedConfig, DownloadedBytesThatAreNoPictureAreSkipped) {
  const std::string png = ShippedPicture();
  server.Serve("/pics/a.png", png);
  server.Serve("/pics/b.png", "<html>not found</html>");
  // Half a PNG still begins like a real one, so a check of its first bytes alone would let it
  // through.
  server.Serve("/pics/c.png", png.substr(0, png.size() / 2));
  server.Serve("/ads2018/Casual.xml", "<games><common MgLink=\"https://example.org/g\" exitLink=\"https://example.org/e\"/>"
               "<Portrait mimg1=\"" + server.Url("/pics/a.png") + "\" linkto1=\"market://details?id=org.example.a\" mimg2=\"" +
               server.Url("/pics/b.png") + "\" linkto2=\"market://details?id=org.example.b\"/><moregames mgImgLink1=\"" +
               server.Url("/pics/c.png") + "\" mgLinkto1=\"market://details?id=org.example.c\" mgImgLink2=\"" +
               server.Url("/pics/a.png") + "\" mgLinkto2=\"market://details?id=org.example.a\"/></games>");
  eng::ScopedLogCapture log;
  LaunchServed();
  // A refused picture leaves a null that looks the same as one still on its way, so the wait also
  // needs the client to have nothing pending.
  ASSERT_TRUE(PlayUntil([&] { return Ads().MgImgList.size() == 2 && Ads().MgImgList[1] && client.PendingCount() == 0; }));
  ASSERT_EQ(Ads().MenuAdTextures.size(), 2u);
  EXPECT_TRUE(Ads().MenuAdTextures[0]);
  EXPECT_FALSE(Ads().MenuAdTextures[1]);
  EXPECT_FALSE(Ads().MgImgList[0]);
  EXPECT_EQ(Ads().CurrentMenuAdIndex, 0);
  int refusals = 0;
  for (const std::string& line : log.Lines()) refusals += line.find("is not a usable picture") != std::string::npos;
  EXPECT_EQ(refusals, 2);
  // File names count from 1 and the lists from 0: menuad2 belongs to MenuAdTextures[1], and
  // moregames1 to MgImgList[0].
  EXPECT_FALSE(std::filesystem::exists(root / "data/promotions/menuad2"));
  EXPECT_FALSE(std::filesystem::exists(root / "data/promotions/moregames1"));
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "data/promotions/moregames2"));
  rt->Step(10);
}

}  // namespace
