/*
 * Checks the video decoder, the player on top of it and the rectangle a picture is fitted into,
 * using the splash video from the content folder as the real input. The decoder tests open a file
 * and call Next until it returns false, comparing sizes, times and pixels; the player tests set a
 * callback, call Play and then feed time in through Update. Broken inputs are written into a
 * folder per process and removed after the test. The decoder loads FFmpeg at run time and one test
 * switches a setting that outlives its decoder, so that test has to put the setting back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

#if __has_include("BuildInfo.h")
#include "BuildInfo.h"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

// With BuildInfo.h the path starts at the configured content folder; without it the path is
// relative, so the tests must then be started from the folder that holds content.
std::string SplashPath() {
#if __has_include("BuildInfo.h")
    return std::string(build::kContentDir) + "/video/splash.mp4";
#else
    return "content/video/splash.mp4";
#endif
}

// A file that cannot be opened gives an empty vector and no error, so the caller has to check the
// size.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgba {
    int r, g, b, a;
};

// Rows follow each other without padding, four bytes to a pixel: x 270, y 40 in a frame 540 wide
// starts at (40 * 540 + 270) * 4 = 87480. There is no bounds check, so x and y must lie inside the
// frame.
Rgba PixelAt(const VideoFrame& frame, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * frame.w + x) * 4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2], frame.rgba[i + 3]};
}

int CountGoldPixels(const VideoFrame& frame) {
    int count = 0;
    for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
            const Rgba p = PixelAt(frame, x, y);
            // The low blue limit keeps white out, and a gold pixel with red and blue swapped would
            // fail both the red and the blue condition.
            if (p.r > 200 && p.g > 150 && p.b < 110) ++count;
        }
    }
    return count;
}

TEST(VideoDecoderTest, ShippedSplashDecodesEveryFrameAtItsSize) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(SplashPath()));
    EXPECT_EQ(decoder.Width(), 540);
    EXPECT_EQ(decoder.Height(), 960);
    EXPECT_NEAR(decoder.FrameRate(), 30.0, 0.01);
    EXPECT_GE(decoder.Duration(), 2.4);
    EXPECT_LE(decoder.Duration(), 3.2);

    int frames = 0;
    // Starts below zero so that a first frame at time 0 passes the strictly increasing check.
    double lastPts = -1.0;
    VideoFrame frame;
    while (decoder.Next(frame)) {
        ++frames;
        ASSERT_EQ(frame.w, 540);
        ASSERT_EQ(frame.h, 960);
        ASSERT_EQ(frame.rgba.size(), size_t{540} * 960 * 4);
        EXPECT_GT(frame.pts, lastPts) << "frame " << frames;
        lastPts = frame.pts;
    }
    // The count may differ by one frame because the duration need not be an exact multiple of the
    // frame time.
    EXPECT_NEAR(frames, decoder.Duration() * decoder.FrameRate(), 1.0);
    // A frame's time is its start, so the last one begins a thirtieth of a second before the end:
    // a 2.5 second video would end with a frame at about 2.467.
    EXPECT_NEAR(lastPts, decoder.Duration() - 1.0 / 30.0, 0.05);
    EXPECT_FALSE(decoder.Next(frame)) << "the end stays the end";
}

// The colours prove the RGBA channel order: a blue-violet sky above a gold pin, fully opaque.
TEST(VideoDecoderTest, ShippedSplashShowsThePinOnTheVioletBackground) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(SplashPath()));
    VideoFrame frame;
    VideoFrame settled;
    while (decoder.Next(frame)) {
        // Each frame up to two seconds replaces the one before, so the loop leaves the last of
        // them here while it decodes on to the end.
        if (frame.pts <= 2.0) settled = frame;
    }
    ASSERT_FALSE(settled.rgba.empty());

    // Halfway across the 540 pixels and close to the top, where the picture shows background. Blue
    // above red above green fails if red and blue change places.
    const Rgba sky = PixelAt(settled, 270, 40);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.r, sky.g);
    EXPECT_GT(sky.b, 60);
    EXPECT_EQ(sky.a, 255);
    EXPECT_GT(CountGoldPixels(settled), 5000);
}

class VideoBadFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Several builds may run the suite at once on this machine.
        dir_ = fs::temp_directory_path() / ("pe_video_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // The error code overload reports a failed removal through its argument instead of throwing
    // out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is handed to a decoder.
    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

TEST_F(VideoBadFileTest, UnplayableFilesFailToOpenWithOneMessageNamingThem) {
    std::vector<char> garbage(4096);
    // A fixed formula gives the same bytes on each run, starting 13, 151, 38, so a failure can be
    // repeated.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    std::vector<char> headerOnly = ReadAll(SplashPath());
    // Stops the test if the splash could not be read; resize would otherwise grow an empty vector
    // to 2000 zero bytes and test something else.
    ASSERT_GT(headerOnly.size(), 2000u);
    headerOnly.resize(2000);  // the index survives, the pictures are cut off
    std::vector<char> text = {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o', '\n'};

    const std::vector<std::string> paths = {
        (dir_ / "missing.mp4").string(),
        Write("empty.mp4", {}),
        Write("garbage.mp4", garbage),
        Write("text.mp4", text),
        Write("header-only.mp4", headerOnly),
        dir_.string(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // A new capture for each path keeps the line count below to this file alone.
        ScopedLogCapture log;
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(path));
        EXPECT_FALSE(decoder.IsOpen());
        VideoFrame frame;
        EXPECT_FALSE(decoder.Next(frame));
        // Counted after Next as well, so asking a decoder that failed to open for a frame must not
        // log a second line. The assertion also guards the indexing that follows.
        ASSERT_EQ(log.Lines().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(log.Lines()[0].rfind("video: ", 0), 0u) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
    }
}

struct FitCase {
    const char* name;
    int srcW, srcH, dstW, dstH;
    VideoRect expected;
};

// The smaller of the two scales wins and the rest is split evenly. For 540x960 on 1920x1080 the
// scales are 3.56 and 1.125, so the width is 607.5, rounded to 608, and x is (1920 - 608) / 2 =
// 656.
TEST(FitRectTest, KeepsTheAspectCentredOnTheScreen) {
    const FitCase cases[] = {
        {"same aspect scales to fill", 540, 960, 1080, 1920, {0, 0, 1080, 1920}},
        {"same size", 540, 960, 540, 960, {0, 0, 540, 960}},
        {"wider screen gets side bars", 540, 960, 1920, 1080, {656, 0, 608, 1080}},
        {"taller screen gets top and bottom bars", 540, 960, 1080, 2400, {0, 240, 1080, 1920}},
        {"wide source on a portrait screen", 1920, 1080, 1080, 1920, {0, 656, 1080, 608}},
        {"small screen shrinks the picture", 540, 960, 270, 270, {59, 0, 152, 270}},
        {"empty source draws nothing", 0, 960, 1080, 1920, {0, 0, 0, 0}},
        {"empty screen draws nothing", 540, 960, 0, 0, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const VideoRect r = FitRect(c.srcW, c.srcH, c.dstW, c.dstH);
        EXPECT_EQ(r, c.expected) << c.name << ": got " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(VideoPlayerTest, FinishesOnceAfterTheVideosDurationAndKeepsTheLastFrame) {
    VideoPlayer player;
    int finished = 0;
    player.SetFinishedCallback([&] { ++finished; });
    ASSERT_TRUE(player.Play(SplashPath()));
    ASSERT_TRUE(player.HasFrame());
    // The first picture is there as soon as Play returns, before any Update.
    EXPECT_EQ(player.CurrentFrame().pts, 0.0);

    const double step = 1.0 / 60.0;
    double elapsed = 0.0;
    // The ten second limit ends the loop if the player never finishes; the checks below then fail
    // instead of the test hanging.
    while (player.IsPlaying() && elapsed < 10.0) {
        player.Update(step);
        elapsed += step;
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(finished, 1);
    // The end is noticed only in an Update, so up to one step of overshoot is allowed, plus a
    // little for rounding in the sum.
    EXPECT_NEAR(elapsed, player.Duration(), step + 1e-9);
    EXPECT_TRUE(player.HasFrame());
    EXPECT_EQ(player.CurrentFrame().w, 540);

    player.Update(1.0);
    EXPECT_EQ(finished, 1);
}

TEST(VideoPlayerTest, ShowsTheFrameDueAtTheCurrentTime) {
    VideoPlayer player;
    ASSERT_TRUE(player.Play(SplashPath()));
    // One player serves all the targets and its time only moves forward, so they must be in
    // ascending order. A step of 0.1 seconds spans three frames at 30 per second, so Update has to
    // pass over frames to reach the one due.
    for (double target : {0.5, 1.0, 2.0}) {
        while (player.Time() < target) player.Update(0.1);
        const double pts = player.CurrentFrame().pts;
        EXPECT_LE(pts, player.Time()) << "at " << player.Time();
        // Together with the check above, this places the time within the 1/30 second the frame is
        // shown; the tiny extra absorbs rounding.
        EXPECT_GT(pts, player.Time() - 1.0 / 30.0 - 1e-6) << "at " << player.Time();
    }
}

TEST(VideoPlayerTest, LongStallFinishesInOneUpdate) {
    VideoPlayer player;
    int finished = 0;
    player.SetFinishedCallback([&] { ++finished; });
    ASSERT_TRUE(player.Play(SplashPath()));
    // Far more than the splash's length, so a single call has to run through the remaining frames
    // and report the end once.
    player.Update(60.0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST(VideoPlayerTest, MissingFileIsSkippedAtOnceWithOneMessage) {
    ScopedLogCapture log;
    VideoPlayer player;
    int finished = 0;
    // Must be set before Play, because for a file that cannot be opened the callback runs inside
    // Play itself.
    player.SetFinishedCallback([&] { ++finished; });
    EXPECT_FALSE(player.Play("no/such/splash.mp4"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HasFrame());
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("video: \"no/such/splash.mp4\""));
}

TEST(VideoPlayerTest, StopEndsPlaybackWithoutTheFinishedCall) {
    VideoPlayer player;
    int finished = 0;
    player.SetFinishedCallback([&] { ++finished; });
    ASSERT_TRUE(player.Play(SplashPath()));
    player.Stop();
    // Time passing the video's end after Stop must not bring the callback back.
    player.Update(60.0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(finished, 0);
}


// Linux lists each file mapped into the process in this table, so a loaded library shows up by its
// file name. Where the table cannot be opened the answer is false.
bool FfmpegMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavformat.so") != std::string::npos) return true;
    return false;
}

// FFmpeg is loaded for a video and let go after it (unless something holds it, as the desktop
// window does), and a later video loads it again.
TEST(VideoDecoderTest, LoadsItsLibrariesForAVideoAndLetsThemGoAfter) {
    // Read before the first decoder exists; if the library is already mapped by then, closing a
    // decoder cannot be expected to unmap it.
    const bool held = FfmpegMapped();
    for (int round = 0; round < 2; ++round) {
        VideoDecoder decoder;
        ASSERT_TRUE(decoder.Open(SplashPath())) << "round " << round;
        EXPECT_TRUE(FfmpegMapped());
        VideoFrame frame;
        EXPECT_TRUE(decoder.Next(frame));
        EXPECT_EQ(frame.w, 540);
        decoder.Close();
        if (!held && kFfmpegUnloads) {
            EXPECT_FALSE(FfmpegMapped()) << "round " << round;
        }
    }
}


// A run that draws nothing decodes the same frames at the same times, without their pixels.
TEST(VideoDecoderTest, FramesWithoutPicturesKeepTheirSizesAndTimes) {
    // Decodes the whole splash with pictures on or off and returns the frame times, with the total
    // pixel bytes in the second argument. It uses EXPECT because ASSERT returns without a value,
    // which a lambda returning a vector does not allow.
    auto times = [](bool pictures, size_t& bytes) {
        SetVideoPicturesWanted(pictures);
        std::vector<double> pts;
        VideoDecoder decoder;
        EXPECT_TRUE(decoder.Open(SplashPath()));
        VideoFrame frame;
        bytes = 0;
        while (decoder.Next(frame)) {
            EXPECT_EQ(frame.w, 540);
            EXPECT_EQ(frame.h, 960);
            pts.push_back(frame.pts);
            bytes += frame.rgba.size();
        }
        // The setting is shared beyond this decoder, so it goes back to true for the second call
        // and for later tests.
        SetVideoPicturesWanted(true);
        return pts;
    };
    size_t withBytes = 0, withoutBytes = 0;
    const std::vector<double> with = times(true, withBytes), without = times(false, withoutBytes);
    EXPECT_EQ(with, without);
    EXPECT_EQ(withBytes, with.size() * 540 * 960 * 4);
    EXPECT_EQ(withoutBytes, 0u);
}

}  // namespace
}  // namespace eng
