#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Raised when a store cannot be opened at all (folder not writable, file locked, ...).
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The app's data folder: $XDG_DATA_HOME/com.quorbel.pinescape, else
// ~/.local/share/com.quorbel.pinescape. Throws PrefsError if no home can be found.
std::filesystem::path DefaultDataDir();

// Persistent key-value store of 32-bit ints, floats and strings, kept in
// <folder>/prefs.db. A write is committed to disk before the call returns, unless the
// file is busy (another process holds it) or failing: then the newest value per key is
// kept in memory, read back from there, and written as soon as the file takes it (a
// later write, Flush, the frame loop, and at the latest when the store is closed).
// Reads never throw: an absent key, a value of another type or a storage failure
// gives the default. Main thread only.
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";
    // What the player is told when Open had to set a damaged store aside.
    static constexpr const char* kDamagedNotice =
        "Saved progress could not be read; starting fresh";

    // How long a write waits for a busy file before its value is kept for later. Short,
    // as the game is waiting; brief contention (one commit elsewhere) still passes.
    static constexpr int kWriteWaitMs = 100;
    // How long closing waits for a busy file to take the values still kept.
    static constexpr int kCloseWaitMs = 2000;
    // Kept values are tried again this often from the frame loop, without waiting.
    static constexpr std::chrono::milliseconds kRetryInterval{250};

    // Opens (creating the folder and file if needed) the store in `folder`. A damaged
    // file is kept aside under a new name and a fresh store is started.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& folder);
    // A store that lives only as long as the object.
    static std::unique_ptr<Prefs> OpenInMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0);
    float GetFloat(std::string_view key, float def = 0.f);
    std::string GetString(std::string_view key, std::string_view def = "");

    // True when the change is on disk; false (logged once per busy spell) when it is kept
    // to be written later. Either way the next read sees it.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes the kept changes now, all in one transaction, waiting up to kWriteWaitMs for
    // a busy file. True when nothing is left waiting.
    bool Flush();
    // Called every frame: costs a test when nothing waits; otherwise tries the kept
    // changes every kRetryInterval without waiting for the file.
    void FlushWhenDue() {
        if (HasWaitingWrites()) RetryWaiting();
    }
    bool HasWaitingWrites() const { return clearWaiting_ || !waiting_.empty(); }

    // Empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found by Open was moved to, if any.
    const std::optional<std::filesystem::path>& DamagedFileKeptAt() const { return damagedCopy_; }
    // True the first time it is asked after Open set a damaged file aside: whoever tells
    // the player (kDamagedNotice) asks, so they are told once.
    bool TakeDamagedNotice();

private:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    enum class Outcome;
    struct Statements;
    // A change the file has not taken yet; the alternatives after the first follow Type.
    using Change = std::variant<std::monostate /* deleted */, int32_t, float, std::string>;

    Prefs() = default;
    void Close();
    void FlushBeforeClose();
    Outcome Connect(const char* path, bool inMemory, std::string& error);
    // The read statement stepped onto the row of `key` when it holds `wanted`, else null.
    sqlite3_stmt* Find(std::string_view key, Type wanted);
    // Steps a write statement; on failure error_ says why.
    bool Run(sqlite3_stmt* st);
    bool Exec(const char* sql);
    bool Apply(std::string_view key, const Change& change);
    bool ApplyClear();
    bool Write(std::string_view key, Change change);
    // The file refused `what`, now kept: says so once for this busy spell.
    void StartWaiting(const std::string& what);
    // Writes every kept change in one transaction, waiting up to `waitMs` for the file.
    bool WriteWaiting(int waitMs);
    void RetryWaiting();
    // The kept change that decides what `key` reads as, or null when the file does.
    const Change* Waiting(std::string_view key) const;
    template <class T>
    T Held(std::string_view key, const Change& change, Type wanted, T def);
    void WarnOnce(std::string_view key, const std::string& message);
    void WarnMalformed(std::string_view key, Type wanted);
    std::string Where() const;

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> damagedCopy_;
    bool damagedNoticeDue_ = false;
    std::unordered_set<std::string> warnedKeys_;
    std::string error_;
    std::map<std::string, Change, std::less<>> waiting_;
    // A DeleteAll the file has not taken: it goes before the changes in waiting_.
    bool clearWaiting_ = false;
    std::chrono::steady_clock::time_point nextRetry_;
};

// The store the game reads and writes. Before SetCurrentPrefs is called (headless
// tests, tools) this is an in-memory store.
Prefs& prefs();
// Makes `store` current (not owned); nullptr goes back to the in-memory store.
// A store that is destroyed while current stops being current.
void SetCurrentPrefs(Prefs* store);

}  // namespace eng
