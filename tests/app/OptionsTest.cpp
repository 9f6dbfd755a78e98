#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(CommandLine, ReadsEveryOption) {
  ParseResult r = ParseOptions({"--data-dir", "/tmp/x", "--window", "720x1280", "--fullscreen", "--scene",
                                "Game", "--level", "3", "--frames", "30", "--screenshot", "a.png",
                                "--headless", "--notification", "gift", "--autoplay", "--levels", "1-15",
                                "--skip-by-video", "3,7", "--ads", "2=never,4=slow"});
  ASSERT_TRUE(r.options) << r.error;
  const Options& o = *r.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_TRUE(o.fullscreen && o.headless && o.autoplay);
  EXPECT_EQ(o.scene, "Game");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.notification, "gift");
  EXPECT_EQ(o.firstLevel, 1);
  EXPECT_EQ(o.lastLevel, 15);
  EXPECT_EQ(o.skipByVideo, (std::vector<int>{3, 7}));
  EXPECT_EQ(o.ads, (eng::AdReadinessSettings{eng::AdReadiness::Never, eng::AdReadiness::Ready, eng::AdReadiness::Slow}));
}

TEST(CommandLine, RefusesMalformedOptionsWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--window", "540"}, {"--window", "axb"}, {"--window", "540x960x2"},
      {"--level", "0"}, {"--level", "3x"}, {"--frames"}, {"--screenshot", "a.png"},
      {"--levels", "5-2"}, {"--data-dir"}, {"--ads"}, {"--ads", "maybe"}, {"--ads", "6=ready"},
      {"--skip-by-video", "3,,4"}, {"--skip-by-video", "0"}, {"--skip-by-video", "3,"}};
  for (auto& args : bad) {
    ParseResult r = ParseOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty()) << args[0];
  }
}

TEST(CommandLine, ToolCommandTakesTheRestAsArguments) {
  ParseResult r = ParseOptions({"check-levels", "3", "4"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->command, "check-levels");
  EXPECT_EQ(r.options->commandArgs, (std::vector<std::string>{"3", "4"}));
}

}  // namespace
