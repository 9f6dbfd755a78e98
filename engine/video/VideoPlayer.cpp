#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cstdint>

namespace eng {

VideoRect FitRect(int srcW, int srcH, int dstW, int dstH) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return {};
    // Integer cross-multiplication keeps equal aspects exact, with no off-by-one bars.
    const int64_t sw = srcW, sh = srcH, dw = dstW, dh = dstH;
    int w = dstW;
    int h = dstH;
    if (sw * dh > dw * sh) {
        h = static_cast<int>((dw * sh + sw / 2) / sw);
    } else if (sw * dh < dw * sh) {
        w = static_cast<int>((dh * sw + sh / 2) / sh);
    }
    return {(dstW - w) / 2, (dstH - h) / 2, w, h};
}

bool VideoPlayer::Play(const std::string& path) {
    Stop();
    time_ = 0.0;
    current_ = VideoFrame{};
    if (!decoder_.Open(path)) {
        Finish();
        return false;
    }
    frameTime_ = decoder_.FrameRate() > 0.0 ? 1.0 / decoder_.FrameRate() : 0.0;
    duration_ = decoder_.Duration();
    playing_ = decoder_.Next(current_);
    hasNext_ = playing_ && decoder_.Next(next_);
    if (!playing_) {
        Finish();
        return false;
    }
    return true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    hasNext_ = false;
    decoder_.Close();
}

void VideoPlayer::Update(double realDt) {
    if (!playing_) return;
    time_ += std::max(realDt, 0.0);
    while (hasNext_ && next_.pts <= time_) {
        std::swap(current_, next_);
        hasNext_ = decoder_.Next(next_);
    }
    if (hasNext_) return;
    // The stream has ended: the last frame stays up for its own time. The end of the stream,
    // not the container's stated duration, decides, so a wrong header cannot stall start-up.
    const double end = current_.pts + frameTime_;
    if (time_ >= end) Finish();
}

void VideoPlayer::Finish() {
    Stop();
    // A copy, so the callback may start another video or replace itself.
    if (FinishedCallback callback = onFinished_) callback();
}

}  // namespace eng
