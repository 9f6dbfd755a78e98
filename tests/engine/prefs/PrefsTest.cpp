/*
 * Checks the SQLite preference store through its own calls and through its file, which tests
 * damage, edit, lock or read directly. A write goes to disk at once if it can; while another
 * connection holds the file it is kept in memory, where reads see it, and the next write, a flush
 * or the close tries again. Damaged files are kept aside and a fresh store starts, while an
 * unusable path throws. Two tests fork a child to see what outlasts its process.
 */
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/StoreLock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Only root_ is created up front; folder_ does not exist yet, so opening a store has to create it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // Creates the folder and writes its real name over the X's, which is why `pattern` can be
        // used as the path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path File() const { return folder_ / eng::Prefs::kFileName; }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Takes the bytes as they are, NULs included; a file that cannot be opened gives an empty
    // string.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(PrefsTest, ValuesOfEachTypeSurviveCloseAndReopen) {
    {
        auto store = eng::Prefs::Open(folder_);
        // The smallest int is written as a subtraction because 2147483648 on its own does not fit
        // an int.
        EXPECT_TRUE(store->SetInt("STORECOINS", -2147483647 - 1));
        EXPECT_TRUE(store->SetInt("LEVELSUNLOCK", 12));
        // Writes the key a second time: the new value has to replace the old row.
        EXPECT_TRUE(store->SetInt("LEVELSUNLOCK", 13));
        EXPECT_TRUE(store->SetFloat("Volume", 0.1f));
        EXPECT_TRUE(store->SetFloat("Huge", 3.4e38f));
        // SQLite turns a NaN bound as a real into NULL, so this value needs care to come back as
        // NaN and not as the default.
        EXPECT_TRUE(store->SetFloat("NotANumber", std::nanf("")));
        EXPECT_TRUE(store->SetString("Characterstatus", "1,0,0,1"));
        EXPECT_TRUE(store->SetString("Empty", ""));
        // The explicit length keeps the NUL and the "b" after it, which a C string would lose.
        EXPECT_TRUE(store->SetString("Binary", std::string("a\0b", 3)));
        EXPECT_TRUE(store->SetInt("Gone", 1));
        EXPECT_TRUE(store->DeleteKey("Gone"));
    }
    auto store = eng::Prefs::Open(folder_);
    EXPECT_EQ(store->GetInt("STORECOINS", 5), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 13);
    // Exact equality is meant: a float widened to a double and back loses nothing, so even 0.1f
    // must return unchanged.
    EXPECT_EQ(store->GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store->GetFloat("Huge"), 3.4e38f);
    EXPECT_TRUE(std::isnan(store->GetFloat("NotANumber")));
    EXPECT_EQ(store->GetString("Characterstatus"), "1,0,0,1");
    EXPECT_TRUE(store->HasKey("Empty"));
    // An empty string is a stored value, not an absent one, so the fallback must not appear.
    EXPECT_EQ(store->GetString("Empty", "fallback"), "");
    EXPECT_EQ(store->GetString("Binary"), std::string("a\0b", 3));
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_FALSE(store->DamagedFileKeptAt());
}

TEST_F(PrefsTest, WriteSurvivesProcessKilledRightAfterIt) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child has to end inside this block; if it returned, it would run the remaining tests a
    // second time.
    if (child == 0) {
        try {
            auto store = eng::Prefs::Open(folder_);
            bool ok = store->SetInt("LEVELSUNLOCK", 42) && store->SetFloat("Music", 0.5f) &&
                      store->SetString("Name", "Pine");
            if (!ok) _exit(1);
            // SIGKILL cannot be caught, so no destructor or exit handler runs. What the parent
            // finds must have left the process before the setters returned.
            kill(getpid(), SIGKILL);
        } catch (...) {
        }
        // Reached when opening or writing threw. A plain exit is no signal, so the parent's check
        // on SIGKILL fails.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    auto store = eng::Prefs::Open(folder_);
    EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 42);
    EXPECT_EQ(store->GetFloat("Music"), 0.5f);
    EXPECT_EQ(store->GetString("Name"), "Pine");
}

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
    auto store = eng::Prefs::Open(folder_);
    EXPECT_FALSE(store->HasKey("SessionCount"));
    EXPECT_EQ(store->GetInt("SessionCount"), 0);
    EXPECT_EQ(store->GetInt("SessionCount", 7), 7);
    EXPECT_EQ(store->GetFloat("SessionCount", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("SessionCount", "none"), "none");

    store->SetInt("a", 1);
    store->SetString("b", "x");
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b", "none"), "none");
}

TEST_F(PrefsTest, ReadOfAnotherTypeGivesTheDefaultAndWarnsOncePerKey) {
    auto store = eng::Prefs::Open(folder_);
    // The text looks like a number on purpose: reads go by the stored type and do not parse it.
    store->SetString("s", "12");
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);

    testing::internal::CaptureStderr();
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
    // An int is not widened to a float either; the types have to match exactly.
    EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    std::string log = testing::internal::GetCapturedStderr();

    // Two wrong reads were made per key, but each key may appear once. The quotes belong to the
    // searched text, so a one-letter key does not match letters elsewhere in the log.
    for (const char* key : {"\"s\"", "\"i\"", "\"f\""}) {
        size_t first = log.find(key);
        ASSERT_NE(first, std::string::npos) << key << " not in: " << log;
        EXPECT_EQ(log.find(key, first + 1), std::string::npos) << key << " twice in: " << log;
    }
    EXPECT_NE(log.find(File().string()), std::string::npos) << log;
    // The stored values are left as they were.
    EXPECT_EQ(store->GetString("s"), "12");
    EXPECT_EQ(store->GetInt("i"), 3);
}

TEST_F(PrefsTest, ValuesTamperedWithOutsideTheGameGiveTheDefault) {
    // Creates the table and closes the store at once, so the rows below go in through a connection
    // of the test's own.
    eng::Prefs::Open(folder_).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // The columns are key, type and value. 4294967296 is 2 to the power 32, so cutting it to 32
    // bits would give 0 where the default of -1 is expected. The next two rows hold a value that
    // does not fit their type, text under an int and a blob under a string, and the last has type
    // 9.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('big', 0, 4294967296), ('text', 0, 'x'), "
                           "('blob', 2, x'00'), ('odd', 9, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = eng::Prefs::Open(folder_);
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(store->GetInt("odd", -1), -1);
}

TEST_F(PrefsTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    // A quote ends an SQL literal, % and _ are wildcards in LIKE and * is one in GLOB; the empty
    // key is valid too. Each value is its key plus "!", so mixed-up rows would show.
    const std::string keys[] = {
        "it's",  "say \"hi\"", "'); DROP TABLE prefs; --", "a%_b*", "", "ключ", "x\ny",
    };
    {
        auto store = eng::Prefs::Open(folder_);
        // This row would be gone if the DROP TABLE in one of the keys were run as SQL.
        store->SetInt("Survivor", 9);
        for (const auto& key : keys) ASSERT_TRUE(store->SetString(key, key + "!"));
    }
    auto store = eng::Prefs::Open(folder_);
    for (const auto& key : keys) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetString(key), key + "!");
    }
    EXPECT_FALSE(store->HasKey("a"));
    // As a LIKE pattern "a%" would match the stored "a%_b*", so this shows that keys are compared
    // whole.
    EXPECT_FALSE(store->HasKey("a%"));
    EXPECT_EQ(store->GetInt("Survivor"), 9);
    store->DeleteKey("a%_b*");
    EXPECT_TRUE(store->HasKey("it's"));
    EXPECT_FALSE(store->HasKey("a%_b*"));
}

struct DamageCase {
    const char* name;
    // Leaves a damaged store at the given path.
    void (*damage)(const fs::path& file);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Plain text without the header that a SQLite file starts with.
void NotSqlite(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "these are not the prefs you are looking for\n";
}

void ZeroedPage(const fs::path& file) {
    {
        // 400 rows make the file long enough to reach the part that is overwritten below. The
        // block closes the store before the file is touched.
        auto store = eng::Prefs::Open(file.parent_path());
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), "value");
    }
    // Opening for both reading and writing keeps the contents; writing alone would empty the file
    // first.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // The first 12288 bytes stay intact, so the file still begins like a proper database and the
    // damage lies further in.
    out.seekp(3 * 4096);
    out << std::string(4096, '\0');
}

void ForeignSchema(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A sound database whose `prefs` table has other columns. SQLite has nothing to complain about
    // here, so the store has to notice the layout itself.
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    std::optional<fs::path> earlier;
    // The same path is damaged twice, so the second copy has to find a free name beside the first.
    for (int round = 0; round < 2; ++round) {
        // In the first round nothing has created the data folder yet, and the damage functions
        // write straight into it.
        fs::create_directories(folder_);
        GetParam().damage(File());
        // Read before the store opens, since opening sets the damaged file aside.
        const std::string damagedBytes = ReadFile(File());

        testing::internal::CaptureStderr();
        auto store = eng::Prefs::Open(folder_);
        std::string log = testing::internal::GetCapturedStderr();

        ASSERT_TRUE(store->DamagedFileKeptAt());
        const fs::path aside = *store->DamagedFileKeptAt();
        EXPECT_EQ(aside.parent_path(), folder_);
        // rfind from position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(aside.filename().string().rfind("prefs.db.damaged-", 0), 0u) << aside;
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary content.
        EXPECT_TRUE(ReadFile(aside) == damagedBytes) << "the kept copy differs from the damaged file";
        EXPECT_NE(log.find(File().string()), std::string::npos) << log;
        EXPECT_NE(log.find(aside.string()), std::string::npos) << log;

        // The zeroed-page file was filled with keys of this form; finding one would mean that old
        // data leaked into the fresh store.
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_TRUE(store->SetInt("LEVELSUNLOCK", 2));
        EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 2);

        // A second damage within the same second must not replace the first copy.
        if (earlier) {
            EXPECT_NE(aside, *earlier);
            EXPECT_TRUE(fs::exists(*earlier));
        }
        earlier = aside;
        // Closes the store before its file is removed. The copy set aside stays for the next
        // round's check.
        store.reset();
        fs::remove(File());
    }
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest,
                         ::testing::Values(DamageCase{"NotSqlite", NotSqlite},
                                           DamageCase{"ZeroedPage", ZeroedPage},
                                           DamageCase{"ForeignSchema", ForeignSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, WritesWhileTheStoreIsHeldElsewhereAreReadBackAndSavedAtClose) {
    auto store = eng::Prefs::Open(folder_);
    ASSERT_TRUE(store->SetInt("LEVELSUNLOCK", 3));
    ASSERT_TRUE(store->SetString("Characterstatus", "100000000000000"));
    {
        prefs_test::StoreLock lock(File());
        testing::internal::CaptureStderr();
        // Two writes to the same key while the file is held: the later one has to win, in memory
        // and at close.
        store->SetInt("LEVELSUNLOCK", 4);
        store->SetInt("LEVELSUNLOCK", 5);
        store->SetString("Characterstatus", "110000000000000");
        store->SetFloat("Volume", 0.25f);
        std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 5);
        EXPECT_EQ(store->GetString("Characterstatus"), "110000000000000");
        EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
        EXPECT_TRUE(store->HasKey("Volume"));
        // The file still holds the 3 from before the lock, so the 5 read above came from memory.
        EXPECT_EQ(prefs_test::RowOnDisk(File(), "LEVELSUNLOCK"), "0:3");
        // One line for the busy store, naming it, not one per write.
        size_t first = log.find(File().string());
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(File().string(), first + 1), std::string::npos) << log;
    }
    // The lock is gone by now, so the writes kept in memory can land while the store closes.
    // Nothing else has tried to write them since.
    store.reset();

    store = eng::Prefs::Open(folder_);
    EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 5);
    EXPECT_EQ(store->GetString("Characterstatus"), "110000000000000");
    EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
}

TEST_F(PrefsTest, ProcessThatFindsTheStoreHeldSavesItsWriteOnANormalExit) {
    // The temporary store closes before the fork, because an open SQLite connection must not be
    // carried into a child.
    eng::Prefs::Open(folder_)->SetInt("LEVELSUNLOCK", 1);
    // The lock is taken after the fork: a child must not inherit SQLite's view of it.
    int locked[2], queued[2];
    // Each pipe carries one signal: `locked` tells the child that the file is held, `queued` tells
    // the parent that the child has made its write.
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(queued), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // With its own copy of the write end closed, the child's read returns 0 if the parent goes
        // away, and the child exits with 1 instead of waiting for ever.
        close(locked[1]);
        close(queued[0]);
        char byte = 0;
        int code = 1;
        try {
            if (read(locked[0], &byte, 1) == 1) {
                // The file is held at this moment, so opening a store must work under the lock as
                // well.
                auto store = eng::Prefs::Open(folder_);
                store->SetInt("LEVELSUNLOCK", 9);
                if (store->GetInt("LEVELSUNLOCK") == 9) code = 0;
                // The parent lets go of the store while this one closes.
                if (write(queued[1], "x", 1) != 1) code = 1;
            }
        } catch (...) {
            code = 1;
        }
        // _exit runs no destructors. The store is closed earlier, at the end of the `if` block
        // above, and that is where the value gets saved.
        _exit(code);
    }
    close(locked[0]);
    close(queued[1]);
    {
        prefs_test::StoreLock lock(File());
        // Sent only once the lock is held, so the child's write is sure to meet it.
        EXPECT_EQ(write(locked[1], "x", 1), 1);
        char byte = 0;
        // Waits for the child's write to be queued. Leaving the block then frees the file while
        // the child is closing, so that close may still meet the lock for a moment.
        EXPECT_EQ(read(queued[0], &byte, 1), 1);
    }
    close(locked[1]);
    close(queued[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    EXPECT_EQ(eng::Prefs::Open(folder_)->GetInt("LEVELSUNLOCK"), 9);
}

TEST_F(PrefsTest, KeptWritesLandWithTheNextWriteOrFlushOnceTheStoreIsFree) {
    auto store = eng::Prefs::Open(folder_);
    prefs_test::StoreLock lock(File());
    testing::internal::CaptureStderr();
    // False means "not on disk yet", not "lost": the value is kept and counted by
    // HasWaitingWrites.
    EXPECT_FALSE(store->SetInt("STORECOINS", 500));
    EXPECT_FALSE(store->SetInt("GameKeys", 1));
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->HasWaitingWrites());
    lock.Release();

    // One successful write carries the older ones along: STORECOINS lands although only GameKeys
    // is set again, and GameKeys goes straight to 2.
    EXPECT_TRUE(store->SetInt("GameKeys", 2));
    EXPECT_FALSE(store->HasWaitingWrites());
    EXPECT_EQ(prefs_test::RowOnDisk(File(), "STORECOINS"), "0:500");
    EXPECT_EQ(prefs_test::RowOnDisk(File(), "GameKeys"), "0:2");

    prefs_test::StoreLock again(File());
    EXPECT_FALSE(store->SetString("Musicstatus", "Off"));
    again.Release();
    // No further write comes this time, so Flush alone has to bring the value to the file.
    EXPECT_TRUE(store->Flush());
    testing::internal::GetCapturedStderr();
    // The 2 before the colon is the type of a string, as 0 was for the ints above.
    EXPECT_EQ(prefs_test::RowOnDisk(File(), "Musicstatus"), "2:Off");
}

struct HeldCase {
    const char* name;
    // Runs while another connection holds the store, which already has A = 1 and B = 2.
    void (*whileHeld)(eng::Prefs& store);
    // What each of A, B and C reads as afterwards (nothing: absent).
    std::optional<int> a, b, c;
};

class PrefsHeldTest : public PrefsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PrefsHeldTest, ChangesKeptWhileTheStoreIsHeldReadAndLandAsMade) {
    const HeldCase& c = GetParam();
    auto store = eng::Prefs::Open(folder_);
    // Written before the lock is taken, so A and B are on disk and C is not.
    ASSERT_TRUE(store->SetInt("A", 1) && store->SetInt("B", 2));
    // Asks for each key in two ways that must agree: an absent key has HasKey false and reads as
    // -1, a value that none of the cases stores.
    auto expectReads = [&](const char* when) {
        const std::pair<const char*, std::optional<int>> keys[] = {{"A", c.a}, {"B", c.b}, {"C", c.c}};
        for (const auto& [key, value] : keys) {
            EXPECT_EQ(store->HasKey(key), value.has_value()) << key << " " << when;
            EXPECT_EQ(store->GetInt(key, -1), value.value_or(-1)) << key << " " << when;
        }
    };

    testing::internal::CaptureStderr();
    {
        prefs_test::StoreLock lock(File());
        c.whileHeld(*store);
        EXPECT_TRUE(store->HasWaitingWrites());
        // The same expectations are checked three times: from memory under the lock, after the
        // flush, and from a store opened anew.
        expectReads("while held");
    }
    EXPECT_TRUE(store->Flush());
    testing::internal::GetCapturedStderr();
    expectReads("once written");
    store.reset();
    store = eng::Prefs::Open(folder_);
    expectReads("after reopening");
}

// Order decides the outcome: DeleteAll then C = 3 leaves only C, while the reverse leaves nothing.
// DeleteAll must also cover A and B, which are on disk and were not touched under the lock. In
// SetThenDelete, C comes and goes without having been on disk.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsHeldTest,
    ::testing::Values(
        HeldCase{"NewestValueWins",
                 [](eng::Prefs& s) { s.SetInt("A", 5), s.SetInt("A", 6), s.SetInt("A", 8); }, 8, 2, {}},
        HeldCase{"SetThenDelete", [](eng::Prefs& s) { s.SetInt("C", 3), s.DeleteKey("C"); }, 1, 2, {}},
        HeldCase{"DeleteStoredKey", [](eng::Prefs& s) { s.DeleteKey("B"); }, 1, {}, {}},
        HeldCase{"DeleteThenSet", [](eng::Prefs& s) { s.DeleteKey("A"), s.SetInt("A", 7); }, 7, 2, {}},
        HeldCase{"DeleteAllThenSet", [](eng::Prefs& s) { s.DeleteAll(), s.SetInt("C", 3); }, {}, {}, 3},
        HeldCase{"SetThenDeleteAll", [](eng::Prefs& s) { s.SetInt("C", 3), s.DeleteAll(); }, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, KeptValueOfAnotherTypeReadsAsTheDefault) {
    auto store = eng::Prefs::Open(folder_);
    // The file holds an int and memory will hold a string. The type check has to go by the newer
    // one, or GetInt would return the 1 from disk.
    store->SetInt("Musicstatus", 1);
    prefs_test::StoreLock lock(File());
    testing::internal::CaptureStderr();
    store->SetString("Musicstatus", "On");
    EXPECT_EQ(store->GetInt("Musicstatus", -1), -1);
    EXPECT_EQ(store->GetFloat("Musicstatus", -1.f), -1.f);
    EXPECT_EQ(store->GetString("Musicstatus"), "On");
    std::string log = testing::internal::GetCapturedStderr();
    // The message names the key, the file and both types, the stored one first.
    EXPECT_NE(log.find("\"Musicstatus\" in " + File().string() + " holds a string, not an int"),
              std::string::npos)
        << log;
}

TEST_F(PrefsTest, StoreStillHeldAtCloseNamesWhatCouldNotBeSaved) {
    auto store = eng::Prefs::Open(folder_);
    prefs_test::StoreLock lock(File());
    testing::internal::CaptureStderr();
    store->SetInt("STORECOINS", 700);
    store->SetInt("LEVELSUNLOCK", 4);
    // Closes the store while the lock is still held, so its last attempt to save fails too.
    store.reset();
    std::string log = testing::internal::GetCapturedStderr();
    // The keys are listed in alphabetical order, not in the order they were set: STORECOINS was
    // written first.
    EXPECT_NE(log.find("could not save \"LEVELSUNLOCK\", \"STORECOINS\" to " + File().string()),
              std::string::npos)
        << log;
}

TEST_F(PrefsTest, UnwritableFolderIsReportedNotIgnored) {
    WriteFile(root_ / "plainfile", "x");
    // A plain file in the middle of the path stops the folder from being created even for root,
    // whom permission bits would not stop.
    EXPECT_THROW(eng::Prefs::Open(root_ / "plainfile" / "data"), eng::PrefsError);

    fs::create_directories(File());  // a folder where the database file should be
    EXPECT_THROW(eng::Prefs::Open(folder_), eng::PrefsError);
    // The folder is left where it was and not set aside as a damaged store.
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(PrefsTest, CurrentStoreIsInMemoryUntilOneIsSet) {
    eng::prefs().SetInt("Probe", 1);
    // An empty path marks the store in memory, which prefs() gives while no other store is
    // current.
    EXPECT_TRUE(eng::prefs().File().empty());
    {
        auto store = eng::Prefs::Open(folder_);
        // The test does not undo this by hand: destroying the store has to do it, or prefs() would
        // point at a dead object.
        eng::SetCurrentPrefs(store.get());
        EXPECT_EQ(&eng::prefs(), store.get());
        EXPECT_FALSE(eng::prefs().HasKey("Probe"));
    }
    // The destroyed store is no longer current.
    EXPECT_TRUE(eng::prefs().HasKey("Probe"));
    // The store in memory outlives this test, so the key is removed again to leave nothing for
    // others to find.
    eng::prefs().DeleteKey("Probe");
}

TEST(PrefsDataDir, FollowsXdgDataHomeThenHome) {
    // A null `xdg` leaves the variable unset, which is a different case from setting it to an
    // empty string.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only as an absolute path. Unset, empty or relative, it gives way to
    // .local/share under HOME, so "relative" with /home/p ends up in the same folder as no value
    // at all.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/com.quorbel.pinescape"},
        {nullptr, "/home/p", "/home/p/.local/share/com.quorbel.pinescape"},
        {"", "/home/p", "/home/p/.local/share/com.quorbel.pinescape"},
        {"relative", "/home/p", "/home/p/.local/share/com.quorbel.pinescape"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        // Copied into a string at once, because a later setenv may invalidate the pointer.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    // Both variables are saved before the first change. The loop uses EXPECT and not ASSERT, so a
    // failed case still reaches the restore calls below.
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(eng::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
