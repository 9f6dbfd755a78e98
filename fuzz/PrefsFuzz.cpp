// libFuzzer target: a stored preference value of any type, as a damaged or hand-edited store
// holds it, read back through the store and then by the level scene.
//
// Input: [storage class][type column][which game key][value bytes...]. The storage class is
// SQLite's (integer, real, text, blob, null); the type column is what the store wrote beside
// the value. Integers and reals take their bits from the value bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"

namespace fs = std::filesystem;

namespace {

// The keys the level scene reads at start.
const char* const kGameKeys[] = {"STORECOINS",  "LEVELSUNLOCK", "GameKeys",    "Characterstatus",
                                 "IsPlayingSound", "Musicstatus", "Soundstatus", "Vibratestatus"};

fs::path folder;
std::unique_ptr<eng::Prefs> store;
sqlite3* raw = nullptr;  // a second connection that writes rows as they lie in a damaged file

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_prefs: %s\n", what);
    std::abort();
  }
}

void Store(const char* key, int storageClass, int type, std::string_view value) {
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &st,
                           nullptr) == SQLITE_OK,
        "cannot prepare the raw write");
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 2, type);
  unsigned char bits[8] = {};
  std::memcpy(bits, value.data(), std::min(value.size(), sizeof bits));
  switch (storageClass) {
    case 0: {
      int64_t v;
      std::memcpy(&v, bits, sizeof v);
      sqlite3_bind_int64(st, 3, v);
      break;
    }
    case 1: {
      double v;
      std::memcpy(&v, bits, sizeof v);
      sqlite3_bind_double(st, 3, v);
      break;
    }
    case 2: sqlite3_bind_text64(st, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8); break;
    case 3: sqlite3_bind_blob64(st, 3, value.data(), value.size(), SQLITE_STATIC); break;
    default: sqlite3_bind_null(st, 3); break;
  }
  Check(sqlite3_step(st) == SQLITE_DONE, "cannot write the raw row");
  sqlite3_finalize(st);
}

// Whatever the store reads back, it stores again and then reads back the same.
void ReadBack(const char* key) {
  store->HasKey(key);
  int32_t i = store->GetInt(key, 7);
  float f = store->GetFloat(key, 0.5f);
  std::string s = store->GetString(key, "x");
  Check(store->SetInt("copy", i) && store->GetInt("copy", 0) == i, "an int does not read back");
  Check(store->SetFloat("copy", f), "a float is not stored");
  float f2 = store->GetFloat("copy", 0.f);
  Check(f2 == f || (std::isnan(f) && std::isnan(f2)), "a float does not read back");
  Check(store->SetString("copy", s) && store->GetString("copy", "") == s, "a string does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fs::temp_directory_path() / ("pe_fuzz_prefs_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  store = eng::Prefs::Open(folder);
  Check(sqlite3_open((folder / eng::Prefs::kFileName).c_str(), &raw) == SQLITE_OK, "cannot open the store");
  sqlite3_busy_timeout(raw, 2000);
  eng::SetCurrentPrefs(store.get());
  std::atexit([] {
    sqlite3_close(raw);
    eng::SetCurrentPrefs(nullptr);
    store.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  eng::ScopedLogCapture quiet;  // a malformed value is logged on every input
  int storageClass = data[0] % 5;
  int type = int(int8_t(data[1]));
  const char* gameKey = kGameKeys[data[2] % std::size(kGameKeys)];
  std::string_view value(reinterpret_cast<const char*>(data) + 3, size - 3);

  store->DeleteAll();
  Store("k", storageClass, type, value);
  ReadBack("k");

  store->DeleteAll();
  Store(gameKey, storageClass, type, value);
  eng::Runtime rt;
  rt.LoadScene("Game");
  for (int i = 0; i < 20; ++i) rt.Step();
  return 0;
}
