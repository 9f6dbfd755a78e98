/*
 * Decodes the video stream of a local file into RGBA pictures with times in seconds, calling
 * FFmpeg through the table from AcquireFfmpeg. Opening sets up the demuxer, the codec and the work
 * frames, then decodes the first picture into a pending slot, which the first Next hands out.
 * Later Next calls run the decode loop: take a frame if one is ready, otherwise feed the codec
 * another packet. An open decoder counts as one user of the libraries, so what FFmpeg allocated is
 * freed before that use is given back.
 */
#include "engine/video/VideoDecoder.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"

namespace eng {
namespace {

void Report(const std::string& path, const std::string& what) {
    LogError("video: \"" + path + "\": " + what);
}

// Shared by all decoders and read once per frame. Relaxed order is enough because the flag guards
// no other data.
std::atomic<bool> g_picturesWanted{true};

}  // namespace

void SetVideoPicturesWanted(bool wanted) { g_picturesWanted.store(wanted, std::memory_order_relaxed); }

// Takes a use that is not given back, so the count cannot fall to zero when a decoder closes. If
// loading fails no use is counted, and a later Open tries again.
void HoldVideoLibraries() {
    std::string why;
    AcquireFfmpeg(why);  // a failure is reported by the video that needs them
}

// Holds one opening of one file. `av` is set exactly while this object has a use of the libraries
// to give back. A closed Impl is not opened again: VideoDecoder::Open makes a new one, which
// resets the flags below.
struct VideoDecoder::Impl {
    const Ffmpeg* av = nullptr;  // while loaded for this decoder
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* converted = nullptr;
    // Negative means not open; IsOpen looks at nothing else.
    int stream = -1;
    AVRational timeBase{0, 1};
    // In ticks of timeBase, subtracted from each timestamp so that times count from the start of
    // the stream.
    int64_t startTs = 0;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    // Negative until a first frame has been given a time.
    double lastPts = -1.0;
    // Set once the flush packet has been sent; no packet is read after that.
    bool draining = false;
    bool ended = false;
    bool reported = false;
    bool hasPending = false;
    VideoFrame pending;

    ~Impl() { Release(); }

    // Works after an Open that stopped at any step, because FFmpeg's free calls accept null
    // objects. A second call finds `av` null and frees nothing. The path is kept, so Path still
    // answers after closing.
    void Release() {
        if (av) {
            av->sws_freeContext(scaler);
            av->av_frame_free(&converted);
            av->av_frame_free(&decoded);
            av->av_packet_free(&packet);
            av->avcodec_free_context(&codec);
            av->avformat_close_input(&format);
            av = nullptr;
            // Comes after the frees above, since it may unmap the very code they run.
            ReleaseFfmpeg();
        }
        // sws_freeContext takes the pointer by value and cannot clear it, unlike the other free
        // calls, which are given its address.
        scaler = nullptr;
        stream = -1;
        hasPending = false;
        pending = VideoFrame{};
    }

    std::string ErrorText(int code) const {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av->av_strerror(code, text, sizeof text);
        return text;
    }

    // A failure after opening ends the stream; it is reported once, not once per call.
    bool EndWithError(const std::string& what) {
        if (!reported) Report(path, what);
        reported = true;
        ended = true;
        return false;
    }

    // Expects out.w and out.h to be set already, and the picture to be in `decoded`.
    bool ToRgba(VideoFrame& out) {
        const int w = out.w;
        const int h = out.h;
        // Reuses the context while size and pixel format stay the same; otherwise the old one is
        // freed and replaced, so the result must overwrite `scaler`. Source and target sizes are
        // equal, so only the pixel format changes.
        scaler = av->sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(decoded->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return EndWithError("cannot convert its pixel format to RGBA");

        // Convert into an aligned frame first: swscale may write up to its alignment past a row.
        if (converted->width != w || converted->height != h) {
            // Unref drops the old buffer and also resets the fields, so format and size are set
            // again before a new buffer is requested.
            av->av_frame_unref(converted);
            converted->format = AV_PIX_FMT_RGBA;
            converted->width = w;
            converted->height = h;
            if (av->av_frame_get_buffer(converted, 0) < 0) return EndWithError("out of memory for a picture");
        }
        av->sws_scale(scaler, decoded->data, decoded->linesize, 0, h, converted->data, converted->linesize);

        // Rows are copied one at a time to leave out the padding. A picture 854 wide needs 3416
        // bytes a row; if linesize is 3456, row 2 is read from byte 6912 and written at byte 6832.
        const size_t row = static_cast<size_t>(w) * 4;
        out.rgba.resize(row * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                        converted->data[0] + static_cast<ptrdiff_t>(converted->linesize[0]) * y, row);
        }

        return true;
    }

    // The size comes from the decoded picture and not from the header, so it follows a change of
    // size within the stream.
    bool Convert(VideoFrame& out) {
        const int w = decoded->width;
        const int h = decoded->height;
        if (w <= 0 || h <= 0) return EndWithError("decoded picture has no size");
        out.w = w;
        out.h = h;
        if (!g_picturesWanted.load(std::memory_order_relaxed)) {
            // Drops pixels left in a reused VideoFrame. VideoPlayer::HasFrame is then false,
            // although the frame still has its size and time.
            out.rgba.clear();
        } else if (!ToRgba(out)) {
            return false;
        }
        const int64_t ts = decoded->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            // With a time base of 1/12800, a start of 1024 and a timestamp of 1536, this gives 512
            // / 12800 = 0.04 s.
            out.pts = static_cast<double>(ts - startTs) * av_q2d(timeBase);
        } else {
            // Without a timestamp the frame follows the last one by one frame's time: at 25 frames
            // per second, 0.04 becomes 0.08. With no known rate it repeats the last time.
            out.pts = lastPts < 0.0 ? 0.0 : lastPts + (frameRate > 0.0 ? 1.0 / frameRate : 0.0);
        }
        lastPts = out.pts;
        return true;
    }

    // Asks for a frame before feeding a packet, because one packet may yield no frame or several.
    // Once `ended` is set, further calls return false without touching the codec.
    bool Decode(VideoFrame& out) {
        while (!ended) {
            const int got = av->avcodec_receive_frame(codec, decoded);
            if (got == 0) {
                const bool ok = Convert(out);
                av->av_frame_unref(decoded);
                return ok;
            }
            if (got == AVERROR_EOF) {
                ended = true;
                return false;
            }
            if (got != AVERROR(EAGAIN)) return EndWithError("cannot decode: " + ErrorText(got));
            // The flush packet was the last input, so a codec still asking for more gets none and
            // the loop stops.
            if (draining) {
                ended = true;
                return false;
            }

            const int read = av->av_read_frame(format, packet);
            // A read error is handled like the end of the file: the frames already held by the
            // codec still come out. Setting `reported` keeps Open from logging a second line.
            if (read < 0) {
                if (read != AVERROR_EOF && !reported) {
                    Report(path, "cannot read further: " + ErrorText(read));
                    reported = true;
                }
                // Flush the frames the decoder still holds back.
                av->avcodec_send_packet(codec, nullptr);
                draining = true;
                continue;
            }
            // Packets of other streams may still arrive despite the discard setting made in Open.
            if (packet->stream_index == stream) {
                // A damaged packet is dropped; the decoder recovers at the next one it can use.
                av->avcodec_send_packet(codec, packet);
            }
            // Needed for skipped packets too, since the next read reuses the same packet object.
            av->av_packet_unref(packet);
        }
        return false;
    }

    // On failure this returns with its objects half built, and VideoDecoder::Open then calls
    // Release to free them.
    bool Open(const std::string& file) {
        path = file;
        std::error_code error;
        // The error_code overloads keep a file system failure from throwing.
        if (!std::filesystem::is_regular_file(file, error)) {
            Report(path, std::filesystem::exists(file, error) ? "not a file" : "file not found");
            return false;
        }
        std::string why;
        av = AcquireFfmpeg(why);
        if (!av) {
            Report(path, why);
            return false;
        }

        // Local files only: the "file:" prefix stops a name with a colon from being read as a
        // protocol, and the white list stops the container from pulling in anything else.
        AVDictionary* options = nullptr;
        av->av_dict_set(&options, "protocol_whitelist", "file", 0);
        const std::string url = "file:" + file;
        const int opened = av->avformat_open_input(&format, url.c_str(), nullptr, &options);
        // Opening leaves the options it did not use in the dictionary, so it is freed on success
        // and failure alike.
        av->av_dict_free(&options);
        if (opened < 0) {
            Report(path, "cannot open: " + ErrorText(opened));
            return false;
        }
        const int info = av->avformat_find_stream_info(format, nullptr);
        if (info < 0) {
            Report(path, "cannot read its streams: " + ErrorText(info));
            return false;
        }

        const AVCodec* decoder = nullptr;
        stream = av->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0) {
            Report(path, stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video codec"
                                                             : "no video stream");
            return false;
        }
        AVStream* video = format->streams[stream];
        // Lets the demuxer drop audio and other streams early instead of handing their packets to
        // Decode.
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        }

        codec = av->avcodec_alloc_context3(decoder);
        if (!codec || av->avcodec_parameters_to_context(codec, video->codecpar) < 0) {
            Report(path, "cannot set up its video decoder");
            return false;
        }
        const int ready = av->avcodec_open2(codec, decoder, nullptr);
        if (ready < 0) {
            Report(path, "cannot open its video decoder: " + ErrorText(ready));
            return false;
        }

        width = video->codecpar->width;
        height = video->codecpar->height;
        timeBase = video->time_base;
        startTs = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        // The stream's length is in timeBase ticks, the container's in units of 1/AV_TIME_BASE
        // second: 5000000 there means 5 s. With neither, the duration stays 0.
        if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
            duration = static_cast<double>(video->duration) * av_q2d(timeBase);
        } else if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
            duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        }
        // The average rate is preferred and the other is the fallback. A rate of 30000/1001 gives
        // about 29.97.
        AVRational rate = video->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) rate = video->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameRate = av_q2d(rate);

        packet = av->av_packet_alloc();
        decoded = av->av_frame_alloc();
        converted = av->av_frame_alloc();
        if (!packet || !decoded || !converted) {
            Report(path, "out of memory");
            return false;
        }

        if (!Decode(pending)) {
            if (!reported) Report(path, "no picture could be decoded");
            return false;
        }
        hasPending = true;
        // The header may give no size; the first decoded picture then supplies it.
        if (width <= 0 || height <= 0) {
            width = pending.w;
            height = pending.h;
        }
        return true;
    }
};

// These are defaulted here because unique_ptr needs the complete Impl to destroy it, and the
// header only declares it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;
VideoDecoder::VideoDecoder(VideoDecoder&&) noexcept = default;
VideoDecoder& VideoDecoder::operator=(VideoDecoder&&) noexcept = default;

bool VideoDecoder::Open(const std::string& path) {
    // Replacing the old Impl closes any video still open, even if the new file then fails.
    impl_ = std::make_unique<Impl>();
    if (impl_->Open(path)) return true;
    impl_->Release();
    return false;
}

void VideoDecoder::Close() {
    if (impl_) impl_->Release();
}

bool VideoDecoder::IsOpen() const {
    return impl_ && impl_->stream >= 0;
}

bool VideoDecoder::Next(VideoFrame& frame) {
    if (!IsOpen()) return false;
    if (impl_->hasPending) {
        frame = std::move(impl_->pending);
        // Moving empties the pixel vector but leaves the plain numbers behind, so the slot is
        // reset.
        impl_->pending = VideoFrame{};
        impl_->hasPending = false;
        return true;
    }
    return impl_->Decode(frame);
}

int VideoDecoder::Width() const {
    return IsOpen() ? impl_->width : 0;
}

int VideoDecoder::Height() const {
    return IsOpen() ? impl_->height : 0;
}

double VideoDecoder::Duration() const {
    return IsOpen() ? impl_->duration : 0.0;
}

double VideoDecoder::FrameRate() const {
    return IsOpen() ? impl_->frameRate : 0.0;
}

const std::string& VideoDecoder::Path() const {
    // Gives the returned reference something that outlives the call when no file was ever opened.
    static const std::string none;
    return impl_ ? impl_->path : none;
}

}  // namespace eng
