/*
 * Feeds small XML documents to the category reader and compares the advert lists it fills. Every
 * case runs twice: once on a fresh launch, and once after a fuller document, to show that old
 * entries don't linger. A case holds the document's inner part and the lists expected from it,
 * including what remains when reading stops halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/remote/RemoteScene.h"

namespace {

using Links = std::vector<std::string>;

struct CategoryCase {
  // Also becomes the test's name, which GoogleTest requires to be unique and free of spaces and
  // punctuation.
  const char* name;
  std::string document;  // inside <games>
  bool read;             // read to its end
  // Pictures and links are separate lists that may differ in length. For a document that stops
  // early they hold what was taken before the stop.
  Links menuAdImages, menuAdLinks, moreGamesImages, moreGamesLinks;
  const char* mgLink;
};

class CategoryReading : public test::RemoteConfig, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryReading, FillsTheMenuAdAndMoreGamesLists) {
  const CategoryCase& c = GetParam();
  Launch();
  EXPECT_EQ(Reader().ReadCategoryDocument("<games>" + c.document + "</games>"), c.read);
  EXPECT_EQ(Ads().MenuAdImgLink, c.menuAdImages);
  EXPECT_EQ(Ads().MenuAdLinkTo, c.menuAdLinks);
  EXPECT_EQ(Ads().MgImgLinkList, c.moreGamesImages);
  EXPECT_EQ(Ads().MgLinkToList, c.moreGamesLinks);
  EXPECT_EQ(Ads().MgLink, c.mgLink);
}

// A reading after another one leaves only what the second document lists, however many entries
// the first one had.
TEST_P(CategoryReading, ReadingAgainLeavesNothingOfTheLastReading) {
  const CategoryCase& c = GetParam();
  Launch();
  // Four entries of each kind are more than any case lists, so leftovers would show as extra
  // entries. Without this first reading the rest proves nothing, hence the assert.
  ASSERT_TRUE(Reader().ReadCategoryDocument(
      R"(<games><common MgLink="https://example.org/old" exitLink="https://example.org/old-exit"/>
         <Portrait mimg1="old1.png" linkto1="market://old1" mimg2="old2.png" linkto2="market://old2"
                   mimg3="old3.png" linkto3="market://old3" mimg4="old4.png" linkto4="market://old4"/>
         <moregames mgImgLink1="oldA.png" mgLinkto1="market://oldA" mgImgLink2="oldB.png" mgLinkto2="market://oldB"
                    mgImgLink3="oldC.png" mgLinkto3="market://oldC" mgImgLink4="oldD.png" mgLinkto4="market://oldD"/>
         </games>)"));
  EXPECT_EQ(Reader().ReadCategoryDocument("<games>" + c.document + "</games>"), c.read);
  EXPECT_EQ(Ads().MenuAdImgLink, c.menuAdImages);
  EXPECT_EQ(Ads().MenuAdLinkTo, c.menuAdLinks);
  // There is one texture slot for each menu ad after a full reading, and none after one that
  // stopped, even if some pictures had been listed by then.
  EXPECT_EQ(Ads().MenuAdTextures.size(), c.read ? c.menuAdImages.size() : 0u);
  // More-games lists are replaced only by a document with a moregames element.
  if (c.document.find("<moregames") != std::string::npos) {
    EXPECT_EQ(Ads().MgImgLinkList, c.moreGamesImages);
    EXPECT_EQ(Ads().MgLinkToList, c.moreGamesLinks);
    EXPECT_EQ(Ads().MgImgList.size(), c.moreGamesImages.size());
  }
}

// Gives the MgLink that the cases expect, unless the game's own element names another one, which
// then wins.
const std::string kCommon = R"(<common MgLink="https://example.org/more" exitLink="https://example.org/exit"/>)";

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryReading,
    ::testing::Values(
        // Entries are taken by their number, whatever order the attributes stand in.
        CategoryCase{"NumberOrderNotDocumentOrder",
                     kCommon + R"(<Portrait linkto3="market://c" mimg3="3.png" mimg1="1.png" linkto1="market://a"/>)",
                     true, Links{"1.png", "3.png"}, Links{"market://a", "market://c"}, {}, {}, "https://example.org/more"},
        CategoryCase{"OwnElementLinkingToTheGameAddsNoMenuAd",
                     R"(<com.quorbel.pinescape mimg="own.png" linkto="market://details?id=com.quorbel.pinescape"
                        MgLink="https://example.org/own" exitLink="https://example.org/e"/>)" + kCommon +
                         R"(<Portrait mimg1="1.png" linkto1="market://a"/>)",
                     true, Links{"1.png"}, Links{"market://a"}, {}, {}, "https://example.org/own"},
        CategoryCase{"AMenuAdWithoutItsLinkStopsTheReading",
                     kCommon + R"(<Portrait mimg1="1.png" linkto1="market://a" mimg2="2.png"/>)", false,
                     Links{"1.png"}, Links{"market://a"}, {}, {}, ""},
        CategoryCase{"ALinkAlreadyListedIsSkipped",
                     kCommon + R"(<Portrait mimg1="1.png" linkto1="market://details?id=org.a&amp;x=1"
                                  mimg2="2.png" linkto2="market://details?id=org.a"/>)",
                     true, Links{"1.png"}, Links{"market://details?id=org.a&x=1"}, {}, {}, "https://example.org/more"},
        CategoryCase{"MoreGamesLeaveOutTheGameItselfAndOddNames",
                     kCommon + R"(<Portrait/><moregames mgImgLink1="a.png" mgLinkto1="market://a"
                        mgImgLink2="s1.png" mgLinkto2="market://details?id=com.quorbel.pinescape"
                        mgImgLink3="s2.png" mgLinkto3="market://details?id=com.quorbel.pinescape"
                        mgImgLink01="zero.png" mgImgLink11="eleven.png" mgImgLink10="j.png" mgLinkto4="market://j"/>)",
                     true, {}, {}, Links{"a.png", "j.png"}, Links{"market://a", "market://j"},
                     "https://example.org/more"},
        // The store links are counted apart from the pictures: without a second link, the third
        // one goes with the second picture, and both go when it names the game itself.
        CategoryCase{"MoreGamesPairTheNthPictureWithTheNthLink",
                     kCommon + R"(<Portrait/><moregames mgImgLink1="a.png" mgImgLink2="b.png" mgImgLink3="c.png"
                        mgLinkto1="market://a" mgLinkto3="market://details?id=com.quorbel.pinescape"/>)",
                     true, {}, {}, Links{"a.png", "c.png"}, Links{"market://a"}, "https://example.org/more"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
