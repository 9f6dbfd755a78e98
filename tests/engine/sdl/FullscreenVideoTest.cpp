/*
 * Plays videos over a Runtime that is stepped by hand, and checks when playback ends and how often
 * the finish callback runs. The first cases call PlayFullscreenVideo directly, with a file that
 * exists and one that does not. The next two go through a VideoPlayerComponent loaded from scene
 * JSON, which finds its callback by method name. The last draws on a canvas and compares pixels
 * with the rectangle FitRect gives.
 */
#include "engine/sdl/FullscreenVideo.h"

#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/sdl/SceneFixture.h"
#include "tests/support/Recorder.h"

namespace eng {
namespace {

TEST(FullscreenVideo, SplashPlaysOverTheGameAndFinishesOnceAfterItsLength) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": []})");
  int finished = 0;
  ASSERT_TRUE(PlayFullscreenVideo("video/splash.mp4", [&] { ++finished; }));
  FullscreenVideo& video = FullscreenVideo::Of(rt.world());
  EXPECT_TRUE(video.IsPlaying());
  double length = video.player().Duration();
  ASSERT_GT(length, 0);
  rt.Step(1);
  EXPECT_TRUE(video.player().HasFrame());
  // The pause does not hold it: it runs on real time.
  rt.time().timeScale = 0;
  // With timeScale at 0, a video on scaled time would still be playing after this step.
  rt.StepSeconds(float(length) + 0.5f);
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_EQ(finished, 1);
  // Further frames must not run the callback again.
  rt.Step(5);
  EXPECT_EQ(finished, 1);
}

TEST(FullscreenVideo, MissingFileIsSkippedWithALineAndFinishesInTheNextFrame) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": []})");
  ScopedLogCapture log;
  int finished = 0;
  EXPECT_FALSE(PlayFullscreenVideo("video/missing.mp4", [&] { ++finished; }));
  // The callback must not run inside the call that failed, so a caller can finish its own setup
  // first.
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(log.Contains("missing.mp4"));
  rt.Step(1);
  EXPECT_EQ(finished, 1);
}

TEST(FullscreenVideo, ComponentCallsItsFinishedMethodByName) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Splash", "components": [
      {"type": "Recorder", "label": "splash"},
      {"type": "VideoPlayerComponent", "file": "video/none.mp4", "onFinished": "Ping", "playOnStart": true}]}]})");
  ScopedLogCapture quiet;
  rt.Step(3);
  EXPECT_EQ(rt.Get<test::Recorder>("Splash").pings, 1);
}

TEST(FullscreenVideo, ComponentNamingAMissingMethodFailsItsLoad) {
  Runtime rt;
  EXPECT_THROW(rt.LoadSceneJson(R"({"objects": [{"name": "Splash", "components": [
      {"type": "VideoPlayerComponent", "onFinished": "NoSuchMethod"}]}]})"),
               LoadError);
}

class VideoDrawing : public ::testing::Test, public sdl::testing::SceneFixture {};

TEST_F(VideoDrawing, CoversTheViewOnBlackKeepingItsShape) {
  Show(Camera() + R"(, {"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": "solid",
        "size": [30, 30]}]})");
  // Lit here before the video, so black at the edges later is the video's doing and not an empty
  // scene.
  ASSERT_TRUE(canvas.Lit(135, 10));  // the white box fills the view
  ASSERT_TRUE(PlayFullscreenVideo(std::string(build::kContentDir) + "/video/splash.mp4", {}));
  rt->Step(1);
  Redraw();
  const VideoFrame& frame = FullscreenVideo::Of(rt->world()).player().CurrentFrame();
  VideoRect fit = FitRect(frame.w, frame.h, kW, kH);
  // Outside the fitted picture only black remains; inside, the splash shows.
  if (fit.y > 2) {
    // The strip stops one pixel short of the picture, and the guard above keeps its height
    // positive.
    EXPECT_EQ(canvas.CountLit({0, 0, kW, fit.y - 1}, 8), 0);
  }
  if (fit.x > 2) {
    EXPECT_EQ(canvas.CountLit({0, 0, fit.x - 1, kH}, 8), 0);
  }
  EXPECT_GT(canvas.CountLit({fit.x, fit.y, fit.w, fit.h}, 8), 0);
}

}  // namespace
}  // namespace eng
