#include "engine/scene/ContentPrefetch.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Cores.h"
#include "engine/scene/ContentLoader.h"

namespace eng {

using nlohmann::json;

namespace {

// More readers than this only wait on the one thread that builds.
constexpr int kMaxWorkers = 4;

// The process's readers, started at the first load that can use them and kept until it ends.
class Pool {
 public:
  explicit Pool(int workers) {
    // Where no thread can start (a process limit), the loads read in place as without readers.
    try {
      for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
    }
  }
  ~Pool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int size() const { return int(threads_.size()); }
  void Push(std::function<void()> job) {
    {
      std::lock_guard lock(m_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }

  // Documents done with are freed on a reader, a few at a time (each call wakes one).
  void Discard(json&& doc) {
    std::vector<json> batch;
    {
      std::lock_guard lock(m_);
      discarded_.push_back(std::move(doc));
      if (discarded_.size() < kDiscardBatch) return;
      batch.swap(discarded_);
    }
    Free(std::move(batch));
  }
  void FreeDiscarded() {
    std::vector<json> batch;
    {
      std::lock_guard lock(m_);
      batch.swap(discarded_);
    }
    if (!batch.empty()) Free(std::move(batch));
  }

  static Pool* Get();

 private:
  static constexpr size_t kDiscardBatch = 8;
  void Free(std::vector<json>&& batch) {
    auto held = std::make_shared<std::vector<json>>(std::move(batch));
    Push([held]() mutable { held.reset(); });
  }
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_);
        ready_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex m_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<json> discarded_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

std::mutex gPoolMutex;
std::unique_ptr<Pool> gPool;  // this process's pool, once made; joins the readers at exit
bool gPoolMade = false;

// The level checker forks its workers, which already play side by side: a forked child reads
// in place and starts no threads of its own. The parent's pool is left untouched (and unfreed)
// in the child: its threads are not there to join, nor its locks to tear down.
[[maybe_unused]] const bool kForkedChildrenReadInPlace = [] {
  pthread_atfork([] { gPoolMutex.lock(); }, [] { gPoolMutex.unlock(); },
                 [] {
                   (void)gPool.release();
                   gPoolMade = true;
                   gPoolMutex.unlock();
                 });
  return true;
}();

Pool* Pool::Get() {
  std::lock_guard lock(gPoolMutex);
  if (!gPoolMade) {
    gPoolMade = true;
    int workers = std::min(UsableCores() - 1, kMaxWorkers);
    if (workers > 0) {
      gPool = std::make_unique<Pool>(workers);
      if (gPool->size() == 0) gPool.reset();
    }
  }
  return gPool.get();
}

bool PlainName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

enum class Kind { Prefab, Controller, Clip };

struct Named {
  Kind kind;
  std::string name;
};

// What a document names, in the order a load uses it: prefabs as it builds, assets as it
// resolves references, animator controllers when its animators learn their states; the clips
// of a controller.
void NamesIn(const json& j, std::vector<Named>& prefabs, std::vector<Named>& assets,
             std::vector<Named>& controllers) {
  if (j.is_object()) {
    for (auto& [key, v] : j.items()) {
      if (v.is_string()) {
        if (key == "prefab") prefabs.push_back({Kind::Prefab, v.get<std::string>()});
        else if (key == "asset") assets.push_back({Kind::Prefab, v.get<std::string>()});
        else if (key == "controller") controllers.push_back({Kind::Controller, v.get<std::string>()});
      } else {
        NamesIn(v, prefabs, assets, controllers);
      }
    }
  } else if (j.is_array()) {
    for (auto& v : j) NamesIn(v, prefabs, assets, controllers);
  }
}

std::vector<Named> NamesIn(const json& doc, Kind kind) {
  std::vector<Named> prefabs, assets, controllers;
  if (kind == Kind::Controller) {
    if (doc.is_object() && doc.contains("states") && doc["states"].is_array())
      for (auto& s : doc["states"])
        if (s.is_object() && s.contains("clip") && s["clip"].is_string())
          prefabs.push_back({Kind::Clip, s["clip"].get<std::string>()});
    return prefabs;
  }
  if (kind == Kind::Clip) return {};
  NamesIn(doc, prefabs, assets, controllers);
  prefabs.insert(prefabs.end(), assets.begin(), assets.end());
  prefabs.insert(prefabs.end(), controllers.begin(), controllers.end());
  return prefabs;
}

}  // namespace

struct ContentPrefetch::Shared : std::enable_shared_from_this<Shared> {
  enum class State { Waiting, Parsing, Ready, Taken };
  struct Entry {
    Kind kind;
    State state = State::Waiting;
    json doc;
    std::exception_ptr error;
  };

  std::filesystem::path root;
  Pool* pool = nullptr;
  size_t window = 0;  // documents parsing or parsed and not yet taken, at most

  std::mutex m;
  std::condition_variable parsed;
  std::unordered_map<std::string, Entry> entries;  // by file; kept once taken, so read once
  std::deque<std::string> waiting;                  // not yet begun, the next wanted first
  size_t ahead = 0;                                 // parsing, or parsed and untaken
  int readers = 0;                                  // readers called for this session
  bool closed = false;

  std::filesystem::path FileOf(const Named& n) const {
    switch (n.kind) {
      case Kind::Prefab: return ContentFile(root, n.name);
      case Kind::Controller: return ControllerFile(root, n.name);
      case Kind::Clip: return ClipFile(root, n.name);
    }
    return {};
  }

  // Under the lock: queues what `names` names, before what is already waiting when `first`.
  void Want(const std::vector<Named>& names, bool first) {
    std::vector<std::string> fresh;
    for (auto& n : names) {
      if (!PlainName(n.name)) continue;
      std::string file = FileOf(n).string();
      if (entries.try_emplace(file, Entry{n.kind, State::Waiting, json(), nullptr}).second)
        fresh.push_back(std::move(file));
    }
    if (first)
      waiting.insert(waiting.begin(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    else
      waiting.insert(waiting.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    Pump();
  }

  // Under the lock: calls readers while there is more to read than readers reading it. Each
  // reader goes on from file to file, so a load wakes each reader about once.
  void Pump() {
    if (!pool || closed) return;
    size_t room = ahead < window ? window - ahead : 0;
    while (readers < pool->size() && size_t(readers) < std::min(room, waiting.size())) {
      ++readers;
      pool->Push([self = shared_from_this()] { self->Read(); });
    }
  }

  // On a reader: parses the files still waiting, first first, while the window has room.
  void Read() {
    std::unique_lock lock(m);
    for (;;) {
      std::string file;
      Entry* e = nullptr;
      while (!closed && ahead < window && !waiting.empty()) {
        file = std::move(waiting.front());
        waiting.pop_front();
        auto it = entries.find(file);
        if (it != entries.end() && it->second.state == State::Waiting) {
          e = &it->second;
          break;
        }
      }
      if (!e) {
        --readers;
        return;
      }
      e->state = State::Parsing;
      ++ahead;
      Kind kind = e->kind;
      lock.unlock();
      json doc;
      std::exception_ptr error;
      std::vector<Named> names;
      try {
        doc = ReadJsonFile(file);
        names = NamesIn(doc, kind);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      // Entries are never erased while the session lives; `e` still stands.
      --ahead;
      if (closed) {
        lock.unlock();
        doc = json();  // freed here, on the reader
        lock.lock();
        continue;
      }
      ++ahead;
      e->doc = std::move(doc);
      e->error = error;
      e->state = State::Ready;
      parsed.notify_all();
      Want(names, true);
    }
  }

  json Take(const std::filesystem::path& path) {
    std::string file = path.string();
    std::unique_lock lock(m);
    auto it = entries.find(file);
    if (it == entries.end() || it->second.state == State::Taken) {
      lock.unlock();
      return ReadHere(path, Kind::Prefab, false);
    }
    Entry& e = it->second;
    if (e.state == State::Waiting) {
      e.state = State::Taken;  // a reader that comes to it passes it by
      Kind kind = e.kind;
      lock.unlock();
      return ReadHere(path, kind, true);
    }
    parsed.wait(lock, [&] { return e.state == State::Ready; });
    e.state = State::Taken;
    --ahead;  // room for one more: a reader that stopped at a full window may go on
    json doc = std::move(e.doc);
    std::exception_ptr error = std::move(e.error);
    e.doc = json();
    Pump();
    lock.unlock();
    if (error) std::rethrow_exception(error);
    return doc;
  }

  // Reads on the caller's thread, as a load without readers does.
  json ReadHere(const std::filesystem::path& path, Kind kind, bool readAhead) {
    json doc = ReadJsonFile(path);
    if (readAhead && pool) {
      std::vector<Named> names = NamesIn(doc, kind);
      std::lock_guard lock(m);
      Want(names, true);
    }
    return doc;
  }

  void Close() {
    std::vector<json> unused;
    {
      std::lock_guard lock(m);
      closed = true;
      waiting.clear();
      for (auto& [file, e] : entries)
        if (e.state == State::Ready) {
          unused.push_back(std::move(e.doc));
          e.state = State::Taken;
          --ahead;
        }
    }
    for (auto& d : unused) Discard(std::move(d));
    if (pool) pool->FreeDiscarded();
  }
};

ContentPrefetch::ContentPrefetch(std::filesystem::path contentRoot, const std::vector<std::string>& built)
    : shared_(std::make_shared<Shared>()) {
  shared_->root = std::move(contentRoot);
  shared_->pool = Pool::Get();
  if (!shared_->pool) return;
  shared_->window = size_t(4 + 2 * shared_->pool->size());
  for (auto& name : built)
    shared_->entries.try_emplace(ContentFile(shared_->root, name).string(),
                                 Shared::Entry{Kind::Prefab, Shared::State::Taken, json(), nullptr});
}

ContentPrefetch::~ContentPrefetch() { shared_->Close(); }

void ContentPrefetch::ReadAheadFrom(const json& doc) {
  if (!shared_->pool) return;
  std::vector<Named> names = NamesIn(doc, Kind::Prefab);
  std::lock_guard lock(shared_->m);
  shared_->Want(names, false);
}

json ContentPrefetch::Take(const std::filesystem::path& file) { return shared_->Take(file); }

std::filesystem::path ContentPrefetch::ContentFile(const std::filesystem::path& root, const std::string& name) {
  return root / (name.size() > 5 && name.ends_with(".json") ? name : name + ".json");
}

std::filesystem::path ContentPrefetch::ControllerFile(const std::filesystem::path& root, const std::string& name) {
  return root / "animations" / (name + ".json");
}

std::filesystem::path ContentPrefetch::ClipFile(const std::filesystem::path& root, const std::string& name) {
  return root / "animations" / "clips" / (name + ".json");
}

void ContentPrefetch::Discard(json&& doc) {
  if (doc.is_primitive()) return;
  if (Pool* p = Pool::Get()) p->Discard(std::move(doc));
  // else freed by the caller, on leaving here
}

}  // namespace eng
