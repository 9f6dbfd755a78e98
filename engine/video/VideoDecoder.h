#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One decoded picture, tightly packed RGBA (w * 4 bytes per row), pts in seconds from the
// start of the stream.
struct VideoFrame {
    int w = 0;
    int h = 0;
    double pts = 0.0;
    std::vector<uint8_t> rgba;
};

// FFmpeg is loaded when a video opens and let go when the last one closes, unless it is held:
// this loads it now, blocking, and keeps it until the program ends. The desktop window holds it
// from a worker thread as it opens, so that no video in it waits for the libraries to load.
void HoldVideoLibraries();

// Whether decoded frames carry their pixels (they do unless told): a run that draws nothing (a
// headless one) turns them off, and its frames then hold only their size and time, so that the
// splash costs it no picture conversions and no megabytes of pixels nobody looks at.
void SetVideoPicturesWanted(bool wanted);

// Reads the first video stream of a local file (MP4 / H.264 in practice) frame by frame.
// Failures never throw: they log one error line "video: ..." naming the file and return false.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    VideoDecoder(VideoDecoder&&) noexcept;
    VideoDecoder& operator=(VideoDecoder&&) noexcept;

    // Succeeds only when the file's first frame decodes, so a broken file fails here
    // rather than part-way through playback.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    // The next frame in presentation order; false at the end of the stream (or after
    // an error that ends it) and when nothing is open.
    bool Next(VideoFrame& frame);

    int Width() const;
    int Height() const;
    double Duration() const;   // seconds; 0 when the file does not say
    double FrameRate() const;  // frames per second; 0 when the file does not say
    const std::string& Path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
