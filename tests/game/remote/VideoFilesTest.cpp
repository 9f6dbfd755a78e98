/*
 * Checks how the video entries of a common document turn into files on disk, stored names and
 * session lists, and which addresses a document may name for its media. The fixture tests lay out
 * a document and its videos as files, launch, then compare the data folder, the key kept for the
 * entry and the list of downloaded indexes. What a test stores or writes before LaunchWith stands
 * for an earlier launch, so those lines must come first. The address suite needs no scene, as it
 * calls the address function directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/game/remote/RemoteScene.h"

namespace {

using test::CommonDocument;
using test::RemoteConfig;

class VideoFiles : public RemoteConfig {
 protected:
  // Builds the path without touching the disk, so it can also name a file that has to be absent.
  std::filesystem::path Data(const std::string& name) const { return root / "data" / name; }
  void WriteData(const std::string& name, const std::string& text) { Write("data/" + name, text); }
  // A common document with one promotion element.
  void LaunchWith(const std::string& element) {
    CommonDocument doc;
    // The element fills the free part of a document that otherwise reads to its end, so a test's
    // outcome depends on the promotion entry and not on its surroundings.
    doc.rest = element;
    // Has to be in place before Launch, which reads it. Calling LaunchWith twice in one test plays
    // two start-ups over the same store and data folder.
    Write("host/ads2018/allcomman.xml", doc.Text());
    Launch();
  }
};

TEST_F(VideoFiles, AnUnchangedNameWithItsFilePresentKeepsTheFileAndFetchesNothing) {
  // FileName1 is written without its ending: "intro" becomes "intro.MP4", which equals the stored
  // name and so counts as unchanged.
  store->SetString("MiniGameVideoFileName_1", "intro.MP4");
  WriteData("intro.MP4", "old video");
  // No videos/none.mp4 exists on the host. An attempt to fetch it would fail and leave index 0 out
  // of the list below.
  LaunchWith(R"(<MiniGamesAds video1="videos/none.mp4" FileName1="intro"/>)");
  EXPECT_TRUE(Reader().IsXmlDataLoaded);
  EXPECT_TRUE(std::filesystem::exists(Data("intro.MP4")));
  // The attributes count from 1 and the list from 0, so video1 is index 0.
  EXPECT_EQ(Ads().MiniGameAdsDownloadedIndexList, (std::vector<int>{0}));
}

TEST_F(VideoFiles, AChangedNameDeletesTheOldFileAndFetchesTheNewOne) {
  store->SetString("MiniGameVideoFileName_1", "intro.MP4");
  WriteData("intro.MP4", "old video");
  Write("host/ads2018/videos/spring.mp4", "new video bytes");
  LaunchWith(R"(<MiniGamesAds video1="videos/spring.mp4" videoLink1="market://details?id=x" FileName1="spring"/>)");
  EXPECT_FALSE(std::filesystem::exists(Data("intro.MP4")));
  ASSERT_TRUE(std::filesystem::exists(Data("spring.MP4")));
  // The partial name must not outlive the download; what remains is the finished file.
  EXPECT_FALSE(std::filesystem::exists(Data("spring.MP4.part")));
  EXPECT_EQ(store->GetString("MiniGameVideoFileName_1"), "spring.MP4");
  EXPECT_EQ(Ads().MiniGameAdsDownloadedIndexList, (std::vector<int>{0}));
  EXPECT_EQ(Ads().MiniGameAdsLinkToList, (std::vector<std::string>{"market://details?id=x"}));
}

TEST_F(VideoFiles, FullScreenVideosKeepTheirBookkeepingButAreNeverFetched) {
  store->SetString("GameVideoFileName_1", "old.MP4");
  WriteData("old.MP4", "old video");
  // The video can be had from the host, so the missing new.MP4 below means that no fetch was made,
  // not that one failed.
  Write("host/ads2018/videos/new.mp4", "bytes");
  LaunchWith(R"(<GamesAds video1="videos/new.mp4" FileName1="new"/>)");
  EXPECT_FALSE(std::filesystem::exists(Data("old.MP4")));
  EXPECT_FALSE(std::filesystem::exists(Data("new.MP4")));
  EXPECT_EQ(store->GetString("GameVideoFileName_1"), "new.MP4");
}

TEST_F(VideoFiles, AFailedVideoDownloadIsLeftOutAndTriedAgainNextLaunch) {
  LaunchWith(R"(<MiniGamesAds video1="videos/missing.mp4" FileName1="missing"/>)");
  EXPECT_TRUE(Ads().MiniGameAdsDownloadedIndexList.empty());
  EXPECT_FALSE(std::filesystem::exists(Data("missing.MP4")));
  // The video appears on the host between the two launches. The second one names the same file, so
  // a name seen before is not enough to count as downloaded: the file has to be present too.
  Write("host/ads2018/videos/missing.mp4", "bytes");
  LaunchWith(R"(<MiniGamesAds video1="videos/missing.mp4" FileName1="missing"/>)");
  EXPECT_EQ(Ads().MiniGameAdsDownloadedIndexList, (std::vector<int>{0}));
}

// A file name from the document that could reach outside the data folder, or that is no sane
// file name: the entry is skipped, nothing is written under its key and nothing is deleted.
struct UnsafeName {
  const char* name;
  std::string fileName;  // as written in the XML attribute
};

class UnsafeFileName : public VideoFiles, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(UnsafeFileName, IsRefusedAndTheEntrySkipped) {
  // A file beside the data folder that a traversal would reach, and the entry's old file.
  Write("victim.MP4", "not the game's");
  // The Subfolder case points at this file. It lies inside the data folder, yet a name with a
  // folder in it is still refused.
  Write("data/sub/victim.MP4", "not the game's either");
  // This name differs from that of each case, so an entry that was not skipped would be taken as
  // changed, its old file deleted and the key rewritten.
  store->SetString("MiniGameVideoFileName_1", "kept.MP4");
  WriteData("kept.MP4", "old video");
  // The video itself can be fetched, so the empty list at the end comes from the name and not from
  // a failed download.
  Write("host/ads2018/videos/v.mp4", "bytes");
  // The name goes into the attribute as it stands and must be written as XML: "vi&#10;ctim"
  // reaches the reader with a line feed in the middle.
  LaunchWith(R"(<MiniGamesAds video1="videos/v.mp4" FileName1=")" + GetParam().fileName + R"("/>)");
  EXPECT_TRUE(Reader().IsXmlDataLoaded);
  EXPECT_TRUE(std::filesystem::exists(root / "victim.MP4"));
  EXPECT_TRUE(std::filesystem::exists(root / "data/sub/victim.MP4"));
  EXPECT_TRUE(std::filesystem::exists(Data("kept.MP4")));
  EXPECT_EQ(store->GetString("MiniGameVideoFileName_1"), "kept.MP4");
  EXPECT_TRUE(Ads().MiniGameAdsDownloadedIndexList.empty());
}

// The 200 letters of TooLong hold no odd character, so their number alone gets them refused.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeFileName,
                         ::testing::Values(UnsafeName{"ParentFolder", "../victim"},
                                           UnsafeName{"Subfolder", "sub/victim"},
                                           UnsafeName{"Backslash", "..\\victim"},
                                           UnsafeName{"Absolute", "/tmp/victim"},
                                           UnsafeName{"ControlCharacter", "vi&#10;ctim"},
                                           UnsafeName{"TooLong", std::string(200, 'v')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoFiles, AStoredNameThatLeavesTheDataFolderIsNeverDeleted) {
  Write("victim.MP4", "not the game's");
  // Seen from the data folder this is root/victim.MP4, the file written above. The new name
  // differs from it, which normally deletes the old file; here the deletion must be left out while
  // the download of fresh.MP4 still goes through.
  store->SetString("MiniGameVideoFileName_1", "../victim.MP4");
  Write("host/ads2018/videos/v.mp4", "bytes");
  LaunchWith(R"(<MiniGamesAds video1="videos/v.mp4" FileName1="fresh"/>)");
  EXPECT_TRUE(std::filesystem::exists(root / "victim.MP4"));
  EXPECT_TRUE(std::filesystem::exists(Data("fresh.MP4")));
}

// Addresses a document may name for its pictures and videos.
struct AddressCase {
  const char* name;
  const char* document;
  const char* address;
  const char* fetched;  // nullptr: refused
};

class DocumentAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DocumentAddress, IsTakenBesideTheDocumentOrRefused) {
  const AddressCase& c = GetParam();
  const auto got = remote::AddressFromDocument(c.document, c.address);
  // The message after EXPECT_FALSE is evaluated only when the check fails, that is when got holds
  // an address, so *got is not read while empty.
  if (c.fetched)
    EXPECT_EQ(got, std::optional<std::string>(c.fetched));
  else
    EXPECT_FALSE(got) << *got;
}

// A relative address takes the place of the document's last segment, so Casual.xml gives way to
// p/a.png. ClimbsOutInTheMiddle goes one folder down and two up, which ends above /a/ although it
// does not begin with dots. An http address is accepted from an https document, while a file
// address from a network document is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentAddress,
    ::testing::Values(
        AddressCase{"RelativeBesideANetworkDocument", "https://h.org/ads2018/Casual.xml", "p/a.png",
                    "https://h.org/ads2018/p/a.png"},
        AddressCase{"RelativeBesideALocalDocument", "file:///c/ads2018/Casual.xml", "p/a.png", "file:///c/ads2018/p/a.png"},
        AddressCase{"AbsoluteHttp", "https://h.org/x.xml", "http://cdn.org/a.png", "http://cdn.org/a.png"},
        AddressCase{"LocalFileFromTheNetwork", "https://h.org/x.xml", "file:///etc/passwd", nullptr},
        AddressCase{"ClimbsOut", "file:///c/ads2018/Casual.xml", "../../secret.png", nullptr},
        AddressCase{"ClimbsOutInTheMiddle", "https://h.org/a/x.xml", "p/../../b.png", nullptr},
        AddressCase{"RootedPath", "file:///c/x.xml", "/etc/passwd", nullptr},
        AddressCase{"OtherScheme", "https://h.org/x.xml", "ftp://h.org/a.png", nullptr},
        AddressCase{"Empty", "https://h.org/x.xml", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
