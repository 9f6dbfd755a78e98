#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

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
// <folder>/prefs.db. Every write is committed to disk before the call returns.
// Reads never throw: an absent key, a value of another type or a storage failure
// gives the default. Main thread only.
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";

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

    // Return false (and log) when the value could not be stored.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found by Open was moved to, if any.
    const std::optional<std::filesystem::path>& DamagedFileKeptAt() const { return damagedCopy_; }

private:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    enum class Outcome;
    struct Statements;

    Prefs() = default;
    void Close();
    Outcome Connect(const char* path, bool inMemory, std::string& error);
    // The read statement stepped onto the row of `key` when it holds `wanted`, else null.
    sqlite3_stmt* Find(std::string_view key, Type wanted);
    bool Run(sqlite3_stmt* st, const std::string& what);
    void WarnOnce(std::string_view key, const std::string& message);
    void WarnMalformed(std::string_view key, Type wanted);
    std::string Where() const;

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> damagedCopy_;
    std::unordered_set<std::string> warnedKeys_;
};

// The store the game reads and writes. Before SetCurrentPrefs is called (headless
// tests, tools) this is an in-memory store.
Prefs& prefs();
// Makes `store` current (not owned); nullptr goes back to the in-memory store.
// A store that is destroyed while current stops being current.
void SetCurrentPrefs(Prefs* store);

}  // namespace eng
