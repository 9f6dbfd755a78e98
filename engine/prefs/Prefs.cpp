/*
 * Stores typed settings in a SQLite table, with a type code beside each value. Open sets a damaged
 * file aside and starts a fresh one. A write goes straight to the table; if that fails it is kept
 * in waiting_, and later writes join it until WriteWaiting commits the whole set in one
 * transaction. Reads therefore look at the waiting changes before the table. The next write,
 * RetryWaiting, Flush or the destructor tries the kept changes again.
 */
#include "engine/prefs/Prefs.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

namespace fs = std::filesystem;

namespace eng {

namespace {

// A start-up may meet another process finishing its writes; later writes wait less.
constexpr int kOpenWaitMs = 2000;

// Not owned. The destructor resets it when the store it points to goes away, so prefs() cannot
// return a dead store.
Prefs* gCurrent = nullptr;

void Log(const std::string& message) {
    std::fprintf(stderr, "prefs: %s\n", message.c_str());
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// The codes are those of the table's type column, which equal the index of the value in Change
// minus one.
const char* TypeName(int type) {
    switch (type) {
        case 0: return "an int";
        case 1: return "a float";
        case 2: return "a string";
        default: return "an unknown type";
    }
}

// Binding a null pointer would store SQL NULL, so an empty view is bound as "".
void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// Leaves a cached statement ready for its next use, whatever path the caller takes.
class Rewind {
public:
    explicit Rewind(sqlite3_stmt* st) : st_(st) {}
    // Bindings are cleared too, because BindText binds with SQLITE_STATIC and the statement would
    // otherwise keep pointing at the caller's text.
    ~Rewind() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Rewind(const Rewind&) = delete;
    Rewind& operator=(const Rewind&) = delete;

private:
    sqlite3_stmt* st_;
};

bool IsDamage(int rc) {
    // Extended result codes carry the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB)
    // becomes 11 (SQLITE_CORRUPT).
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a damaged store out of the way without ever replacing an earlier copy, and
// returns where it went. Its journal files go with it: left in place, SQLite would
// replay them into the fresh store.
fs::path KeepAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    std::string aside = base;
    // A name is free only if its journal names are free as well. A second copy within the same
    // second gets "-1" at the end.
    for (int n = 1; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-journal"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        throw PrefsError("prefs: " + file.string() + " is damaged and could not be moved to " +
                         aside + ": " + ec.message());
    for (const char* suffix : {"-wal", "-journal"}) {
        if (Exists(file.string() + suffix)) fs::rename(file.string() + suffix, aside + suffix, ec);
    }
    // The -shm file is only an index over the WAL that SQLite rebuilds, so it is deleted rather
    // than kept.
    fs::remove(file.string() + "-shm", ec);
    return aside;
}

}  // namespace

// The prepared statements of one connection. They are finalized on destruction, which has to
// happen before the connection is closed; a statement that was never prepared is null, which
// sqlite3_finalize ignores.
struct Prefs::Statements {
    struct Stmt {
        sqlite3_stmt* p = nullptr;
        ~Stmt() { sqlite3_finalize(p); }
    };
    Stmt get, set, has, erase, eraseAll;
};

enum class Prefs::Outcome { Ok, Damaged, Failed };


// Takes XDG_DATA_HOME if it is absolute, then HOME, then the home folder in the user database.
// HOME=/home/user gives /home/user/.local/share/com.quorbel.pinescape. The folder is not created
// here; Open does that.
fs::path DefaultDataDir() {
    constexpr const char* kApp = "com.quorbel.pinescape";
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / kApp;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (!home || !home[0])
        throw PrefsError("prefs: no data folder: neither XDG_DATA_HOME nor HOME is set");
    return fs::path(home) / ".local" / "share" / kApp;
}

// Damage is repaired once: the file is moved aside and Connect runs again on the now free path.
// Any other failure, or a second one, throws and leaves the file where it is.
std::unique_ptr<Prefs> Prefs::Open(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw PrefsError("prefs: cannot create the data folder " + folder.string() + ": " +
                         ec.message());

    std::unique_ptr<Prefs> store(new Prefs());
    store->file_ = folder / kFileName;
    std::string error;
    Outcome outcome = store->Connect(store->file_.c_str(), false, error);
    if (outcome == Outcome::Damaged) {
        store->Close();
        fs::path aside = KeepAside(store->file_);
        Log("the store " + store->file_.string() + " is damaged (" + error +
            "); it was kept as " + aside.string() + " and a fresh store was started");
        store->damagedCopy_ = aside;
        store->damagedNoticeDue_ = true;
        outcome = store->Connect(store->file_.c_str(), false, error);
    }
    if (outcome != Outcome::Ok)
        throw PrefsError("prefs: cannot open " + store->file_.string() + ": " + error);
    return store;
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    std::unique_ptr<Prefs> store(new Prefs());
    std::string error;
    if (store->Connect(":memory:", true, error) != Outcome::Ok)
        throw PrefsError("prefs: cannot open an in-memory store: " + error);
    return store;
}

Prefs::~Prefs() {
    if (gCurrent == this) gCurrent = nullptr;
    // Must come before Close, since the last attempt needs the open connection and its statements.
    FlushBeforeClose();
    Close();
}

void Prefs::FlushBeforeClose() {
    // The last attempt is made inside this condition; the code below runs only if changes are
    // still unsaved, and names the keys that are lost.
    if (!db_ || !HasWaitingWrites() || WriteWaiting(kCloseWaitMs)) return;
    std::string keys;
    for (const auto& [key, change] : waiting_) keys += (keys.empty() ? "" : ", ") + Quoted(key);
    if (clearWaiting_) keys += std::string(keys.empty() ? "" : ", ") + "the deletion of all keys";
    Log("could not save " + keys + " to " + Where() + " before closing: " + error_);
}

bool Prefs::TakeDamagedNotice() {
    // True at most once per damaged store, as reading the flag clears it.
    return std::exchange(damagedNoticeDue_, false);
}

void Prefs::Close() {
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while any is still alive.
    // Calling Close twice is harmless because both members end up null.
    st_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Opens the file, checks its integrity, creates the table if needed and prepares the statements.
// Each failure path closes the connection, so the caller can move the file or connect again.
Prefs::Outcome Prefs::Connect(const char* path, bool inMemory, std::string& error) {
    auto fail = [&](int rc) {
        // The message is fetched before Close, which drops the handle it belongs to. Without a
        // handle only the generic text for the code is available.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
    };

    int rc = sqlite3_open_v2(path, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    if (!inMemory) {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            // A sound file yields the single row "ok"; otherwise the first row describes a
            // problem. The text is copied because finalizing the statement frees it.
            std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            sqlite3_finalize(check);
            if (verdict != "ok") {
                Close();
                error = "integrity check: " + verdict;
                return Outcome::Damaged;
            }
        } else {
            // A file that is no database at all lands here with SQLITE_NOTADB, which fail reports
            // as damage. The statement is finalized first so that Close can succeed.
            sqlite3_finalize(check);
            return fail(rc);
        }
    }

    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs ("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    st_ = std::make_unique<Statements>();
    const std::pair<Statements::Stmt*, const char*> sql[] = {
        {&st_->get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&st_->set,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&st_->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&st_->erase, "DELETE FROM prefs WHERE key = ?1"},
        {&st_->eraseAll, "DELETE FROM prefs"},
    };
    // Preparing also tests the table's shape: CREATE TABLE IF NOT EXISTS accepts an existing prefs
    // table with other columns, but these statements do not compile against it.
    for (const auto& [stmt, text] : sql) {
        rc = sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &stmt->p, nullptr);
        if (rc == SQLITE_ERROR) {
            // A "prefs" table of another shape: this file is not one of our stores.
            error = std::string("not a preferences store: ") + sqlite3_errmsg(db_);
            Close();
            return Outcome::Damaged;
        }
        if (rc != SQLITE_OK) return fail(rc);
    }

    // Only now that the file is known to be ours may it be changed. WAL with full sync:
    // one fsync per write, and a committed write survives a killed process and a power cut.
    if (!inMemory) {
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return Outcome::Ok;
}

void Prefs::WarnOnce(std::string_view key, const std::string& message) {
    // One warning per key for the life of the store, even if a later one has another cause, so a
    // value read every frame does not flood the log.
    if (warnedKeys_.insert(std::string(key)).second) Log(message);
}

std::string Prefs::Where() const {
    return file_.empty() ? std::string("the in-memory store") : file_.string();
}

// Steps the shared get statement and returns it standing on the row, or null if the key is absent,
// unreadable or of another type. The caller needs a Rewind on that statement before the call and
// must read column 1 while it lives.
sqlite3_stmt* Prefs::Find(std::string_view key, Type wanted) {
    sqlite3_stmt* st = st_->get.p;
    BindText(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) {
        WarnOnce(key, "cannot read " + Quoted(key) + " from " + Where() + ": " +
                          sqlite3_errmsg(db_) + "; using the default");
        return nullptr;
    }
    int stored = sqlite3_column_int(st, 0);
    if (stored != static_cast<int>(wanted)) {
        WarnOnce(key, Quoted(key) + " in " + Where() + " holds " + TypeName(stored) +
                          ", not " + TypeName(static_cast<int>(wanted)) + "; using the default");
        return nullptr;
    }
    return st;
}

void Prefs::WarnMalformed(std::string_view key, Type wanted) {
    WarnOnce(key, Quoted(key) + " in " + Where() + " holds a malformed value for " +
                      TypeName(static_cast<int>(wanted)) + "; using the default");
}

// Null means that the table decides. Otherwise the result is the newest state of the key, where
// std::monostate stands for deleted.
const Prefs::Change* Prefs::Waiting(std::string_view key) const {
    // Whatever a waiting DeleteAll left behind reads as absent.
    static const Change kGone;
    if (!HasWaitingWrites()) return nullptr;
    if (auto it = waiting_.find(key); it != waiting_.end()) return &it->second;
    return clearWaiting_ ? &kGone : nullptr;
}

template <class T>
T Prefs::Held(std::string_view key, const Change& change, Type wanted, T def) {
    if (const T* value = std::get_if<T>(&change)) return *value;
    // A waiting deletion has index 0, so held is -1 and the default is returned without a warning.
    if (const int held = static_cast<int>(change.index()) - 1; held >= 0)
        WarnOnce(key, Quoted(key) + " in " + Where() + " holds " + TypeName(held) + ", not " +
                          TypeName(static_cast<int>(wanted)) + "; using the default");
    return def;
}

int32_t Prefs::GetInt(std::string_view key, int32_t def) {
    // A waiting change hides the table's row, so the game reads back what it last set even while
    // the file is busy.
    if (const Change* change = Waiting(key)) return Held(key, *change, Type::Int, def);
    Rewind rewind(st_->get.p);
    sqlite3_stmt* row = Find(key, Type::Int);
    if (!row) return def;
    sqlite3_int64 value = sqlite3_column_int64(row, 1);
    // SQLite integers have 64 bits, so a stored 3000000000 is reported as malformed instead of
    // being cut to 32 bits.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER ||
        value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        WarnMalformed(key, Type::Int);
        return def;
    }
    return static_cast<int32_t>(value);
}

float Prefs::GetFloat(std::string_view key, float def) {
    if (const Change* change = Waiting(key)) return Held(key, *change, Type::Float, def);
    Rewind rewind(st_->get.p);
    sqlite3_stmt* row = Find(key, Type::Float);
    if (!row) return def;
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(row, 1));
        // SQLite keeps a NaN as NULL.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: WarnMalformed(key, Type::Float); return def;
    }
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    if (const Change* change = Waiting(key))
        return Held(key, *change, Type::String, std::string(def));
    Rewind rewind(st_->get.p);
    sqlite3_stmt* row = Find(key, Type::String);
    if (!row) return std::string(def);
    if (sqlite3_column_type(row, 1) != SQLITE_TEXT) {
        WarnMalformed(key, Type::String);
        return std::string(def);
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    // The byte count keeps text with embedded zero bytes whole, and is asked for after the
    // conversion to text, as SQLite requires.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1)));
}

bool Prefs::Run(sqlite3_stmt* st) {
    if (sqlite3_step(st) == SQLITE_DONE) return true;
    // Kept for the message in StartWaiting or FlushBeforeClose.
    error_ = sqlite3_errmsg(db_);
    return false;
}

bool Prefs::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error_ = sqlite3_errmsg(db_);
    return false;
}

// Writes one change: std::monostate deletes the row, any other value inserts or replaces it.
// Deleting an absent key succeeds. It serves both direct writes and the steps of WriteWaiting's
// transaction.
bool Prefs::Apply(std::string_view key, const Change& change) {
    if (std::holds_alternative<std::monostate>(change)) {
        sqlite3_stmt* st = st_->erase.p;
        Rewind rewind(st);
        BindText(st, 1, key);
        return Run(st);
    }
    sqlite3_stmt* st = st_->set.p;
    Rewind rewind(st);
    BindText(st, 1, key);
    sqlite3_bind_int(st, 2, static_cast<int>(change.index()) - 1);
    if (const int32_t* i = std::get_if<int32_t>(&change)) sqlite3_bind_int64(st, 3, *i);
    if (const float* f = std::get_if<float>(&change)) sqlite3_bind_double(st, 3, *f);
    if (const std::string* text = std::get_if<std::string>(&change)) BindText(st, 3, *text);
    return Run(st);
}

bool Prefs::ApplyClear() {
    Rewind rewind(st_->eraseAll.p);
    return Run(st_->eraseAll.p);
}

// True means the change reached the database. False means it is held in memory, where reads
// already see it and a later attempt will try to store it.
bool Prefs::Write(std::string_view key, Change change) {
    // Behind changes that already wait, a change joins them, so that no older change can
    // land after it, and the game does not wait again for a file just found busy.
    if (HasWaitingWrites()) {
        // Only the newest change per key is kept: setting a key to 1 and then 2 while the file is
        // busy writes just the 2.
        waiting_.insert_or_assign(std::string(key), std::move(change));
        return WriteWaiting(0);
    }
    if (Apply(key, change)) return true;
    waiting_.insert_or_assign(std::string(key), std::move(change));
    StartWaiting(Quoted(key));
    return false;
}

void Prefs::StartWaiting(const std::string& what) {
    Log("cannot write " + what + " to " + Where() + " now (" + error_ +
        "); it is kept and written once the file takes it");
    nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
}

// Writes the kept changes all or nothing, waiting up to waitMs for a lock; 0 gives up at once. On
// failure they all stay for the next try.
bool Prefs::WriteWaiting(int waitMs) {
    if (!HasWaitingWrites()) return true;
    sqlite3_busy_timeout(db_, waitMs);
    // IMMEDIATE takes the write lock at the start, so a busy file is noticed here and not halfway
    // through the changes.
    bool ok = Exec("BEGIN IMMEDIATE");
    // The deletion goes first because the kept changes are newer: DeleteAll followed by
    // SetInt("a", 1) must end with a present.
    if (ok && clearWaiting_) ok = ApplyClear();
    for (auto it = waiting_.begin(); ok && it != waiting_.end(); ++it)
        ok = Apply(it->first, it->second);
    if (ok) ok = Exec("COMMIT");
    // Autocommit is off only while a transaction is open, so nothing is rolled back if BEGIN
    // failed or SQLite has already undone it. Calling sqlite3_exec directly leaves the original
    // cause in error_.
    if (!ok && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Restored on both outcomes, or later direct writes would run with this call's wait.
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    if (!ok) {
        nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
        return false;
    }
    // Forgotten only after the commit; until then this is the sole copy of the changes.
    waiting_.clear();
    clearWaiting_ = false;
    Log("the kept changes are written to " + Where());
    return true;
}

void Prefs::RetryWaiting() {
    // Meant to be called often: before nextRetry_ it does nothing, and the attempt itself does not
    // wait for a lock.
    if (std::chrono::steady_clock::now() >= nextRetry_) WriteWaiting(0);
}

bool Prefs::Flush() {
    return WriteWaiting(kWriteWaitMs);
}

bool Prefs::SetInt(std::string_view key, int32_t value) {
    return Write(key, value);
}

bool Prefs::SetFloat(std::string_view key, float value) {
    return Write(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

// The type is not checked, so this can be true for a key whose GetInt returns the default because
// it holds a string.
bool Prefs::HasKey(std::string_view key) {
    if (const Change* change = Waiting(key))
        return !std::holds_alternative<std::monostate>(*change);
    sqlite3_stmt* st = st_->has.p;
    Rewind rewind(st);
    BindText(st, 1, key);
    return sqlite3_step(st) == SQLITE_ROW;
}

bool Prefs::DeleteKey(std::string_view key) {
    return Write(key, std::monostate{});
}

bool Prefs::DeleteAll() {
    if (HasWaitingWrites()) {
        // Everything kept so far is older than this deletion, so it is dropped; changes made
        // afterwards gather again and are applied after the clear.
        waiting_.clear();
        clearWaiting_ = true;
        return WriteWaiting(0);
    }
    if (ApplyClear()) return true;
    clearWaiting_ = true;
    StartWaiting("the deletion of all keys");
    return false;
}

// Without a current store, settings go to an in-memory one created on first need. Its values last
// until the program ends and do not move to a store that is set later.
Prefs& prefs() {
    if (gCurrent) return *gCurrent;
    static std::unique_ptr<Prefs> fallback = Prefs::OpenInMemory();
    return *fallback;
}

// The caller keeps ownership; null brings back the in-memory fallback.
void SetCurrentPrefs(Prefs* store) {
    gCurrent = store;
}

}  // namespace eng
