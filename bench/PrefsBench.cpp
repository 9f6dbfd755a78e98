// What the preferences store costs the frame loop: a write into a free file, the first write
// that finds the file held by another process, each later write while it stays held, and the
// per-frame retry check when nothing waits.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Another connection holding the file's write lock while it lives.
class Held {
public:
    explicit Held(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~Held() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

void WriteToAFreeFile(benchmark::State& state) {
    Folder folder;
    auto store = eng::Prefs::Open(folder.path());
    int coins = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("STORECOINS", ++coins));
}
BENCHMARK(WriteToAFreeFile)->Unit(benchmark::kMillisecond);

void FirstWriteToAHeldFile(benchmark::State& state) {
    Folder folder;
    auto store = eng::Prefs::Open(folder.path());
    int coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto held = std::make_unique<Held>(store->File());
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->SetInt("STORECOINS", ++coins));
        state.PauseTiming();
        held.reset();
        store->Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstWriteToAHeldFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void LaterWriteToAHeldFile(benchmark::State& state) {
    Folder folder;
    auto store = eng::Prefs::Open(folder.path());
    Held held(store->File());
    int coins = 0;
    store->SetInt("STORECOINS", ++coins);
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("STORECOINS", ++coins));
}
BENCHMARK(LaterWriteToAHeldFile)->Unit(benchmark::kMicrosecond);

void IdleFrameCheck(benchmark::State& state) {
    Folder folder;
    auto store = eng::Prefs::Open(folder.path());
    for (auto _ : state) {
        store->FlushWhenDue();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(IdleFrameCheck);

}  // namespace
