/*
 * Runs start-ups against documents laid out as files and checks what the reader leaves in the
 * session manager and the video adapter. Values are applied piece by piece, so after a bad piece
 * the earlier fields are new and the later ones keep their defaults; the case tables use this to
 * show how far the reading got. The override and the location answer are read in the same launch
 * and must be written before it. One test calls the reading methods directly, and the first one
 * starts the shipped scene with its embedded documents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/remote/RemoteScene.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::CommonDocument;
using test::RemoteConfig;
using EmbeddedStartUp = test::StartUp;

// The shipped start-up scene reads its embedded documents: a player without a network starts
// configured, with the maker's other games ready in the menu ad and the more-games list.
TEST_F(EmbeddedStartUp, TheEmbeddedDocumentsConfigureTheGameOffline) {
  // Set before Launch, so that start-up finds no network from its first request on.
  platform.reachability.SetOnline(false);
  Returning();
  Launch();
  rt->Step();
  ASSERT_TRUE(XMLLoadHandler::instance);
  EXPECT_TRUE(XMLLoadHandler::instance->IsXmlDataLoaded);
  EXPECT_EQ(Ads().RatingPopInLevels, (std::vector<int>{3, 8, 15}));
  EXPECT_EQ(Ads().SharingPopInLevels, (std::vector<int>{5, 12}));
  EXPECT_EQ(Ads().RateCoins, 200);
  EXPECT_EQ(Ads().ShareCoins, 150);
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{2, 3}));
  EXPECT_EQ(Ads().ShareUrl, "https://www.quorbel.com/pinescape");
  EXPECT_FALSE(Ads().RateDesc.empty());
  EXPECT_EQ(Ads().IsMoreGamesOn, 1);
  EXPECT_EQ(Ads().MenuAdInPages, (std::vector<int>{1, 0, 0, 1, 0}));
  // An ASSERT, because the loop below would pass without checking anything on an empty list.
  ASSERT_EQ(Ads().MenuAdTextures.size(), 3u);
  for (const auto& picture : Ads().MenuAdTextures) {
    ASSERT_TRUE(picture);
    EXPECT_TRUE(std::filesystem::is_regular_file(picture->file)) << picture->file;
  }
  EXPECT_EQ(Ads().CurrentMenuAdIndex, 0);
  ASSERT_EQ(Ads().MgImgList.size(), 3u);
  for (const auto& picture : Ads().MgImgList) EXPECT_TRUE(picture);
  for (const auto& link : Ads().MenuAdLinkTo) EXPECT_EQ(link.rfind("market://", 0), 0u) << link;
  EXPECT_EQ(Ads().MgLink, "https://www.quorbel.com/games");
  // The configuration's routine started by the first picture loads the level scene in 5 s,
  // not the 9 s of a host that does not answer.
  EXPECT_TRUE(rt->StepUntil([&] { return GameLoads() == 1; }, 5.2f));
}

TEST_F(RemoteConfig, ACommonDocumentIsReadIntoTheSessionManagerAndTheVideoAdapter) {
  CommonDocument doc;
  doc.fb = R"(<FBAds On="1" Normal="n" Rewarded="fb-rewarded"/>)";
  doc.tovra = R"(<TovraAds ID="tovra-id"/>)";
  Write("host/ads2018/allcomman.xml", doc.Text());
  // Has to exist before Launch, since the rotation lines are logged while the document is being
  // read.
  eng::ScopedLogCapture log;
  Launch();
  EXPECT_TRUE(Reader().IsXmlDataLoaded);
  // Each rotation value is logged with its place in the list.
  for (const char* line : {"****** RotationType[0]=2", "****** RotationType[1]=3", "****** RotationRewardType[0]=3",
                           "****** RotationRewardType[1]=2"})
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), line), 1) << line;
  EXPECT_EQ(Ads().RatingPopInLevels, (std::vector<int>{3, 8}));
  EXPECT_EQ(Ads().Watchvideoupgradelevelcomplete, (std::vector<int>{4}));
  EXPECT_EQ(Ads().RateCoins, 200);
  EXPECT_EQ(Ads().IsAppReviewOn, 1);
  // The list is filled from RotationRewardType, 3 then 2, and not from RotationType, which is
  // logged above as 2 then 3.
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{3, 2}));
  EXPECT_EQ(Ads().RateDesc, "Rate us");
  EXPECT_EQ(Ads().ShareDesc, "Share us");
  EXPECT_EQ(Ads().ShareUrl, "https://example.org/share");
  EXPECT_EQ(Ads().IsMenuAdOnlyOnce, 0);
  EXPECT_EQ(All().IsFBAdsOn, 1);
  EXPECT_EQ(All().FBRewardedID, "fb-rewarded");
  EXPECT_EQ(All().TovraGameID, "tovra-id");
}

// One piece of the common document replaced: what the reader leaves behind.
struct ReadCase {
  const char* name;
  // A pointer to member picks the string of CommonDocument to replace, so one test body serves for
  // each part of the document.
  std::string CommonDocument::*piece;
  const char* text;
  bool loaded;                   // read to its end
  std::vector<int> rate;         // RatingPopInLevels afterwards
  std::vector<int> rotation;     // RotationVideoAdsList afterwards
  std::vector<int> menuAdPages;  // MenuAdInPages afterwards
};

class CommonReading : public RemoteConfig, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CommonReading, StopsAtTheFirstBadPieceKeepingWhatCameBefore) {
  const ReadCase& c = GetParam();
  CommonDocument doc;
  // With &CommonDocument::coins and an empty text, for example, the document is written without
  // its Coins element and is otherwise unchanged.
  doc.*c.piece = c.text;
  Write("host/ads2018/allcomman.xml", doc.Text());
  Launch();
  // The three lists are filled at different points of the reading. NoCoins stops after the rate
  // levels but before the rotation; NoShareLink stops after both but before the menu ad pages.
  // Moving a step in the reader therefore changes the expected values here.
  EXPECT_EQ(Reader().IsXmlDataLoaded, c.loaded);
  EXPECT_EQ(Ads().RatingPopInLevels, c.rate);
  EXPECT_EQ(Ads().RotationVideoAdsList, c.rotation);
  EXPECT_EQ(Ads().MenuAdInPages, c.menuAdPages);
}

// {1, 2, 3} and {1, 0, 0, 0, 0} are the values before reading and mark a list that was not
// reached. In "3_x_7" the 3 is already added when x fails, and 7 is not read. "2_4_3" without
// FBAds becomes 2, 3. A page list of "0" writes the first entry and leaves the other four; one of
// seven entries fills the five pages and the rest is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommonReading,
    ::testing::Values(
        ReadCase{"AsWritten", &CommonDocument::rest, "", true, {3, 8}, {3, 2}, {0, 1, 0, 0, 0}},
        ReadCase{"EmptyRateList", &CommonDocument::popUps,
                 R"(<PopUpLvls RateInLvls="" ShareInLvls="5" Unlockupgradevideo="4"/>)", false, {}, {1, 2, 3},
                 {1, 0, 0, 0, 0}},
        ReadCase{"BadPieceInRateList", &CommonDocument::popUps,
                 R"(<PopUpLvls RateInLvls="3_x_7" ShareInLvls="5" Unlockupgradevideo="4"/>)", false, {3}, {1, 2, 3},
                 {1, 0, 0, 0, 0}},
        ReadCase{"NoCoins", &CommonDocument::coins, "", false, {3, 8}, {1, 2, 3}, {1, 0, 0, 0, 0}},
        ReadCase{"Network4DroppedWithoutFBAds", &CommonDocument::adType,
                 R"(<AdType RotationType="2" RotationRewardType="2_4_3"/>)", true, {3, 8}, {2, 3}, {0, 1, 0, 0, 0}},
        ReadCase{"Network4KeptWithFBAdsOn", &CommonDocument::fb, R"(<FBAds On="1" Normal="n" Rewarded="r"/>)", true,
                 {3, 8}, {3, 2}, {0, 1, 0, 0, 0}},
        ReadCase{"MenuAdListChangesOnlyItsEntries", &CommonDocument::adIn,
                 R"(<AdIn pages="0" startFrom="1" MenuAdInPages="0"/>)", true, {3, 8}, {3, 2}, {0, 0, 0, 0, 0}},
        ReadCase{"MenuAdListLongerThanThePages", &CommonDocument::adIn,
                 R"(<AdIn pages="0" startFrom="1" MenuAdInPages="1_1_1_1_1_1_1"/>)", true, {3, 8}, {3, 2},
                 {1, 1, 1, 1, 1}},
        ReadCase{"DecimalThatDoesNotParse", &CommonDocument::delays,
                 R"(<Addelay lcaddelay="half" lfaddelay="0.5" prelfdelay="0.5" upldelay="0.5" Addelay="30" AdStartdelay="2"/>)",
                 false, {3, 8}, {3, 2}, {1, 0, 0, 0, 0}},
        ReadCase{"NoShareLink", &CommonDocument::share, "", false, {3, 8}, {3, 2}, {1, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// How the reader takes the whole numbers and decimals a host may write: short ones are read by
// the reader itself, long ones by the library, and both must agree on what is a number.
struct NumberCase {
  const char* name;
  // Kept as text because the spelling is what is tested: as an int, "+5" could not be told from
  // "5".
  const char* rateCoins;
  const char* delay;  // lcaddelay
  bool loaded;
  int coins;  // RateCoins afterwards (the default is 0)
};

class NumberForms : public RemoteConfig, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberForms, AreNumbersExactlyWhenTheyParseWhole) {
  const NumberCase& c = GetParam();
  CommonDocument doc;
  // The coins are read before the delays. A bad whole number therefore leaves RateCoins at 0,
  // while a bad decimal stops the reading later, with RateCoins already at 200.
  doc.coins = std::string(R"(<Coins RateCoins=")") + c.rateCoins + R"(" ShareCoins="150"/>)";
  doc.delays = std::string(R"(<Addelay lcaddelay=")") + c.delay +
               R"(" lfaddelay="0.5" prelfdelay="0.5" upldelay="0.5" Addelay="30" AdStartdelay="2"/>)";
  Write("host/ads2018/allcomman.xml", doc.Text());
  Launch();
  EXPECT_EQ(Reader().IsXmlDataLoaded, c.loaded);
  EXPECT_EQ(Ads().RateCoins, c.coins);
}

// 2147483647 and -2147483648 are the ends of a 32-bit int and are accepted; 2147483648 is one too
// many. The twelve digits of 000000000012 are still worth 12, so length alone does not make a
// number too large. A decimal may lack the digits on one side of its point, as in ".5" and "5.",
// or carry an exponent, as in "1e2". A leading space, a plus sign before a whole number or
// leftover characters make the text no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberForms,
    ::testing::Values(NumberCase{"Plain", "200", "0.5", true, 200}, NumberCase{"Negative", "-5", "-1.25", true, -5},
                      NumberCase{"LeadingZeros", "0007", "007.50", true, 7},
                      NumberCase{"NineDigits", "123456789", "3", true, 123456789},
                      NumberCase{"LargestInt", "2147483647", "1e2", true, 2147483647},
                      NumberCase{"SmallestInt", "-2147483648", ".5", true, -2147483648},
                      NumberCase{"LongWithLeadingZeros", "000000000012", "5.", true, 12},
                      NumberCase{"IntTooLarge", "2147483648", "0.5", false, 0},
                      NumberCase{"PlusSign", "+5", "0.5", false, 0}, NumberCase{"TrailingLetter", "5x", "0.5", false, 0},
                      NumberCase{"OnlyMinus", "-", "0.5", false, 0}, NumberCase{"Empty", "", "0.5", false, 0},
                      NumberCase{"Space", " 5", "0.5", false, 0},
                      NumberCase{"DecimalWithTwoPoints", "200", "1.2.3", false, 200},
                      NumberCase{"DecimalEmpty", "200", "", false, 200},
                      NumberCase{"DecimalOnlyMinus", "200", "-", false, 200},
                      NumberCase{"DecimalSpace", "200", " 1", false, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, ACommonDocumentThatCannotBeFetchedLeavesTheDefaultsAndStartUpGoesOn) {
  Launch();
  // The flag is true although nothing was read: a failed fetch also ends the common step. True
  // alone therefore does not prove that a document was applied.
  EXPECT_TRUE(Reader().IsXmlDataLoaded);
  EXPECT_TRUE(Ads().RatingPopInLevels.empty());
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
}

TEST_F(RemoteConfig, ACommonDocumentThatIsNotXmlIsNotReadAndNothingIsMarkedLoaded) {
  // The text breaks off inside a tag and cannot be parsed at all. Unlike a bad piece in a readable
  // document, it leaves the flag false without applying the lists.
  Write("host/ads2018/allcomman.xml", "<GameData><PopUpLvls");
  Launch();
  EXPECT_FALSE(Reader().IsXmlDataLoaded);
  EXPECT_EQ(Ads().RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
}

// The reader parses a new text into the document it read before the last one: a text that does
// not parse must leave the document read last whole, and the common and category documents,
// read in turn, must not take each other's place.
TEST_F(RemoteConfig, ReadingAgainKeepsTheLastDocumentWhenTheNewTextIsNotXml) {
  // No common document is on the host, so this launch brings up the reader with defaults, and the
  // values checked below come from the direct calls.
  Launch();
  CommonDocument doc;
  const std::string category = R"(<games><common MgLink="https://example.org/more" exitLink="https://example.org/exit"/>
      <Portrait mimg1="1.png" linkto1="market://a"/></games>)";
  // One round would not be enough: a new text is parsed into an earlier document, so a mix-up
  // between the two kinds might show only once the documents are being reused.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Reader().ReadCommonDocument(doc.Text()));
    ASSERT_TRUE(Reader().ReadCategoryDocument(category));
    // The broken text comes between the good reads and the two calls that apply them, so both
    // calls must still find this round's documents.
    EXPECT_FALSE(Reader().ReadCommonDocument("<GameData><PopUpLvls"));
    EXPECT_TRUE(Reader().ReadAllCommonXmlData());
    EXPECT_TRUE(Reader().ReadMenuAdXmlData());
    // The same two levels in each round also show that applying a document again replaces the
    // list; adding to it would give 3, 8, 3, 8 in the second round.
    EXPECT_EQ(Ads().RatingPopInLevels, (std::vector<int>{3, 8}));
    EXPECT_EQ(Ads().ShareUrl, "https://example.org/share");
    EXPECT_EQ(Ads().MenuAdImgLink, (std::vector<std::string>{"1.png"}));
    EXPECT_EQ(Ads().MgLink, "https://example.org/more");
  }
}

// The override and the location answer.
struct OverrideCase {
  const char* name;
  const char* location;  // nullptr: no answer
  const char* ip;        // the override's IP element, or ""
  // The TovraAds element of the common document, or "" to leave it out.
  const char* commonTovra;
  std::vector<int> rotation;
  const char* tovraId;
};

class Override : public RemoteConfig, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(Override, ReplacesTheRotationUnlessTheDeviceIsExempt) {
  const OverrideCase& c = GetParam();
  CommonDocument doc;
  doc.tovra = c.commonTovra;
  Write("host/ads2018/allcomman.xml", doc.Text());
  // The override's rotation and id differ from those of the common document, so the result tells
  // which one won: {3, 2} is the common rotation and {3, 3, 2} the override's.
  Write("storage/com.quorbel.pinescape.xml", std::string("<GameData>") + c.ip +
                                                 R"(<AdType RotationType="3" RotationRewardType="3_3_2"/>)"
                                                 R"(<TovraAds ID="override-id"/></GameData>)");
  // Without this file the location request gets no answer, which must not hold back the override.
  if (c.location) Write("location/json", c.location);
  Launch();
  EXPECT_TRUE(Reader().IsXmlDataLoaded);
  EXPECT_EQ(Ads().RotationVideoAdsList, c.rotation);
  EXPECT_EQ(All().TovraGameID, c.tovraId);
}

// The exemption needs two things at once: an IP element with On="1" in the override and India as
// the answered country. With just one of them, or with no answer, the override applies. The id
// follows a rule of its own: one given by the common document stays even when the rotation is
// replaced. "base-id" is in neither document, so it is the id held before the reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, Override,
    ::testing::Values(
        OverrideCase{"Applied", R"({"country":"Norway"})", "", "", {3, 3, 2}, "override-id"},
        OverrideCase{"ExemptInIndia", R"({"country":"India"})", R"(<IP On="1"/>)", "", {3, 2}, "base-id"},
        OverrideCase{"IndiaWithoutTheExemption", R"({"country":"India"})", "", "", {3, 3, 2}, "override-id"},
        OverrideCase{"ExemptionElsewhere", R"({"country":"Chile"})", R"(<IP On="1"/>)", "", {3, 3, 2}, "override-id"},
        OverrideCase{"NoLocationAnswer", nullptr, R"(<IP On="1"/>)", "", {3, 3, 2}, "override-id"},
        OverrideCase{"CommonIdStaysInForce", R"({"country":"Norway"})", "", R"(<TovraAds ID="common-id"/>)",
                     {3, 3, 2}, "common-id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, AnOverrideThatIsNotXmlStopsTheCommonLoad) {
  Write("host/ads2018/allcomman.xml", CommonDocument().Text());
  // A missing override is no failure, but one that cannot be parsed is. The common document here
  // is complete, and its rate levels still stay empty, so the override has to be parsed before
  // they are applied.
  Write("storage/com.quorbel.pinescape.xml", "<GameData");
  Launch();
  EXPECT_FALSE(Reader().IsXmlDataLoaded);
  EXPECT_TRUE(Ads().RatingPopInLevels.empty());
}

}  // namespace
