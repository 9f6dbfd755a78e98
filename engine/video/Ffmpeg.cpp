/*
 * Loads four FFmpeg shared libraries at run time and fills a table of function pointers from them,
 * so that nothing calls FFmpeg by direct linking here. One shared object counts its users: the
 * first acquire loads, the last release unloads, and a mutex guards the count, the handles and the
 * table. A failed acquire counts no user, so it must not be matched by a release.
 */
#include "engine/video/Ffmpeg.h"

#include <dlfcn.h>

#include <mutex>

namespace eng {
namespace {

class FfmpegLibraries {
public:
    // The calls, loading the libraries for the first user; null (with `why` set) when they
    // cannot be loaded.
    const Ffmpeg* Acquire(std::string& why) {
        // Held through the whole load, so a second user waits for a complete table.
        std::lock_guard lock(mutex_);
        // A failed load leaves the count at 0, and the next caller tries again.
        if (users_ == 0 && !Load(why)) return nullptr;
        ++users_;
        return &calls_;
    }
    // The last user gone, the libraries are unloaded.
    void Release() {
        std::lock_guard lock(mutex_);
        if (users_ > 0 && --users_ == 0) Unload();
    }

private:
    static std::string Soname(const char* name, int major) {
        return std::string("lib") + name + ".so." + std::to_string(major);
    }

    bool Load(std::string& why) {
        // Dependencies come first: avutil serves the other three, and avformat needs avcodec.
        const std::string names[] = {Soname("avutil", LIBAVUTIL_VERSION_MAJOR),
                                     Soname("swscale", LIBSWSCALE_VERSION_MAJOR),
                                     Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                     Soname("avformat", LIBAVFORMAT_VERSION_MAJOR)};
        for (int i = 0; i < kLibraries; ++i) {
            // RTLD_NOW makes an unresolved symbol fail here instead of at its first call.
            handles_[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL | (kFfmpegUnloads ? 0 : RTLD_NODELETE));
            if (!handles_[i]) {
                // Copied into `why` before Unload, whose dlclose calls may overwrite dlerror's
                // text.
                const char* error = dlerror();
                why = "cannot load FFmpeg: " + std::string(error ? error : names[i]);
                Unload();
                return false;
            }
        }
        auto find = [this](const char* name) -> void* {
            for (void* h : handles_)
                if (void* sym = dlsym(h, name)) return sym;
            return nullptr;
        };
        // The search goes on after a miss, but `why` keeps the first missing name.
        bool complete = true;
#define PE_FFMPEG_FIND(name)                                                 \
        calls_.name = reinterpret_cast<decltype(calls_.name)>(find(#name)); \
        if (!calls_.name && complete) {                                      \
            complete = false;                                                \
            why = std::string("cannot load FFmpeg: no ") + #name;            \
        }
        PE_FFMPEG_CALLS(PE_FFMPEG_FIND)
#undef PE_FFMPEG_FIND
        if (!complete) {
            Unload();
            return false;
        }
        // FFmpeg's own logging would add several lines of its internals per broken file; our
        // single line says what failed and where.
        calls_.av_log_set_level(AV_LOG_QUIET);
        return true;
    }

    void Unload() {
        // Also runs after a half-finished load, hence the null test; the order is the reverse of
        // loading.
        for (int i = kLibraries - 1; i >= 0; --i) {
            if (handles_[i]) dlclose(handles_[i]);
            handles_[i] = nullptr;
        }
        calls_ = Ffmpeg{};
    }

    static constexpr int kLibraries = 4;
    std::mutex mutex_;
    int users_ = 0;
    void* handles_[kLibraries] = {};
    Ffmpeg calls_;
};

FfmpegLibraries& Libraries() {
    static FfmpegLibraries* libraries = new FfmpegLibraries;  // outlives every decoder
    return *libraries;
}

}  // namespace

const Ffmpeg* AcquireFfmpeg(std::string& why) { return Libraries().Acquire(why); }

void ReleaseFfmpeg() { Libraries().Release(); }

}  // namespace eng
