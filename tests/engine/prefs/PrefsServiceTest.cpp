#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/prefs/StoreLock.h"

namespace fs = std::filesystem;

namespace {

// With no objects in the scene, a toast can only come from the runtime itself.
constexpr const char* kEmptyScene = R"({"objects": []})";

// The game running on a store in a temporary data folder, with stand-in platform services.
class PrefsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the same string
        // then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "prefs-service-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The current store is cleared before it is destroyed, so nothing is left pointing at it.
        // The folder goes last, because closing the store may still write there.
        eng::SetCurrentPrefs(nullptr);
        store_.reset();
        fs::remove_all(folder_);
    }

    // The fixture owns the store while SetCurrentPrefs gets a bare pointer, so the store stays
    // alive until TearDown. What is printed while opening is captured and thrown away.
    eng::Prefs& OpenCurrent() {
        testing::internal::CaptureStderr();
        store_ = eng::Prefs::Open(folder_);
        testing::internal::GetCapturedStderr();
        eng::SetCurrentPrefs(store_.get());
        return *store_;
    }
    fs::path File() const { return folder_ / eng::Prefs::kFileName; }

    fs::path folder_;
    std::unique_ptr<eng::Prefs> store_;
    eng::ScopedLogCapture quiet_;
    eng::StandInServices services_;
};

TEST_F(PrefsServiceTest, DamagedStoreIsToldToThePlayerOnceTheFirstSceneIsUp) {
    std::ofstream(File(), std::ios::binary) << "not a database at all\n";
    OpenCurrent();

    eng::Runtime runtime;
    EXPECT_TRUE(services_.toast.History().empty()) << "told before any scene is up";
    runtime.LoadSceneJson(kEmptyScene);
    runtime.Step(3);
    // A second scene in the same runtime must not raise the toast again.
    runtime.LoadSceneJson(kEmptyScene);
    runtime.Step(3);
    EXPECT_EQ(services_.toast.History(),
              std::vector<std::string>{"Saved progress could not be read; starting fresh"});

    // A second game on the same runtime process (a new world) does not repeat it.
    eng::Runtime again;
    again.LoadSceneJson(kEmptyScene);
    EXPECT_EQ(services_.toast.History().size(), 1u);
}

TEST_F(PrefsServiceTest, HealthyStoreShowsNoToast) {
    // The temporary store is destroyed at the end of this statement, so OpenCurrent finds a
    // closed, valid file with one row.
    eng::Prefs::Open(folder_)->SetInt("LEVELSUNLOCK", 2);
    OpenCurrent();
    eng::Runtime runtime;
    runtime.LoadSceneJson(kEmptyScene);
    runtime.Step(3);
    EXPECT_TRUE(services_.toast.History().empty());
}

TEST_F(PrefsServiceTest, FrameLoopWritesAWaitingValueOnceTheStoreIsFree) {
    eng::Prefs& store = OpenCurrent();
    eng::Runtime runtime;
    runtime.LoadSceneJson(kEmptyScene);
    {
        prefs_test::StoreLock lock(File());
        testing::internal::CaptureStderr();
        store.SetInt("STORECOINS", 1500);
        testing::internal::GetCapturedStderr();
        runtime.Step(10);
        // Read from the file, because the store itself would already answer with the value it
        // keeps in memory.
        EXPECT_EQ(prefs_test::RowOnDisk(File(), "STORECOINS"), std::nullopt);
    }
    // Frames go on with no further write from the game; the value lands within a few retries.
    testing::internal::CaptureStderr();
    // Up to 300 rounds of 10 ms give the retries about three seconds of real time; the loop ends
    // as soon as the row is there.
    for (int i = 0; i < 300 && !prefs_test::RowOnDisk(File(), "STORECOINS"); ++i) {
        runtime.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    testing::internal::GetCapturedStderr();
    // The part before the colon is the stored type, 0 for an int.
    EXPECT_EQ(prefs_test::RowOnDisk(File(), "STORECOINS"), "0:1500");
}

}  // namespace
