#pragma once

#include <functional>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace eng {

// Where a picture lands on a screen: top-left corner and size in screen pixels.
struct VideoRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const VideoRect&) const = default;
};

// The largest rectangle of the source's aspect that fits the destination, centred; the rest
// of the screen stays black (bars above and below, or left and right). Empty for a size of 0.
VideoRect FitRect(int srcW, int srcH, int dstW, int dstH);

// Full-screen playback of one video file in real time (the splash ignores the game's pause).
// The front end draws CurrentFrame() each frame; the player knows nothing about drawing.
class VideoPlayer {
public:
    using FinishedCallback = std::function<void()>;

    // Starts from the first frame. A file that cannot be played is skipped: the decoder's
    // message is printed, and the player finishes at once. Returns whether playback started.
    bool Play(const std::string& path);
    // Ends playback without the finished callback.
    void Stop();
    // Advances by real seconds, keeping the frame due at the new time; finishes once the
    // last frame has been on screen for its time.
    void Update(double realDt);

    bool IsPlaying() const { return playing_; }
    bool HasFrame() const { return !current_.rgba.empty(); }
    const VideoFrame& CurrentFrame() const { return current_; }
    double Time() const { return time_; }
    double Duration() const { return duration_; }  // as the file states it

    // Called once per Play, when it finishes or is skipped.
    void SetFinishedCallback(FinishedCallback callback) { onFinished_ = std::move(callback); }

private:
    void Finish();

    VideoDecoder decoder_;
    VideoFrame current_;
    VideoFrame next_;
    bool hasNext_ = false;
    bool playing_ = false;
    double time_ = 0.0;
    double duration_ = 0.0;
    double frameTime_ = 0.0;
    FinishedCallback onFinished_;
};

}  // namespace eng
