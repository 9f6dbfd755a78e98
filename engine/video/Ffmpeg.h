#pragma once

// The engine's own door to FFmpeg (video decoding, and checking downloaded pictures).

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

namespace eng {

// FFmpeg and the hundred-odd libraries behind it (every codec, muxer and network protocol it was
// built with) take some 18 MB of resident pages just to be loaded, and the game needs them only
// while a video plays (the splash, the house adverts) or a downloaded picture is checked. So they
// are loaded by the first user and let go when the last one is done.
struct Ffmpeg {
    // The calls the engine makes, named as FFmpeg names them.
#define PE_FFMPEG_CALLS(X)                                                                        \
    X(av_strerror) X(av_log_set_level) X(av_dict_set) X(av_dict_free) X(av_frame_alloc)            \
    X(av_frame_free) X(av_frame_unref) X(av_frame_get_buffer) X(av_packet_alloc) X(av_packet_free) \
    X(av_packet_unref) X(av_read_frame) X(av_find_best_stream) X(avformat_open_input)              \
    X(avformat_find_stream_info) X(avformat_close_input) X(avcodec_alloc_context3)                 \
    X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2)                      \
    X(avcodec_send_packet) X(avcodec_receive_frame) X(sws_getCachedContext) X(sws_scale)           \
    X(sws_freeContext) X(avcodec_find_decoder)
#define PE_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    PE_FFMPEG_CALLS(PE_FFMPEG_POINTER)
#undef PE_FFMPEG_POINTER
};

// Under AddressSanitizer the libraries stay mapped once loaded: its leak check cannot name, nor
// reach, what an unloaded library still held.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFfmpegUnloads = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kFfmpegUnloads = false;
#else
inline constexpr bool kFfmpegUnloads = true;
#endif
#else
inline constexpr bool kFfmpegUnloads = true;
#endif

// The calls, loading the libraries for the first user; null (with `why` set) when they cannot be
// loaded. Every call that returns the calls is matched by one ReleaseFfmpeg.
const Ffmpeg* AcquireFfmpeg(std::string& why);
void ReleaseFfmpeg();

}  // namespace eng
