/*
 * Finds out how a level can be won and lost by playing move sequences in the real game. Check runs
 * one Search per level; in rounds, each search hands out plans one move longer, a Pool plays them
 * through Simulate in worker processes, and the search absorbs the results in the same order.
 * LevelScenes gives each play a scene with the other levels emptied where that is possible. When a
 * search ends, its graph of states is counted into a LevelReport, which RunCheckLevels prints,
 * judges by the level-set rules and writes out.
 */
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/LevelSetRules.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "game/level/Levelshandler.h"
#include "tools/levelcheck/LevelSheet.h"
#include "tools/levelcheck/PlayStage.h"

namespace levelcheck {

namespace {

using Clock = std::chrono::steady_clock;

// These words travel between the processes, and OutcomeFrom has to know the same ones.
const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Undecided: return "undecided";
  }
  return "?";
}

// Any other text, including the "?" of OutcomeName, reads as undecided.
Outcome OutcomeFrom(const std::string& s) {
  if (s == "won") return Outcome::Won;
  if (s == "lost") return Outcome::Lost;
  return Outcome::Undecided;
}

// A worker sends its result in this form. Dumped without indentation it holds no raw line break,
// since JSON escapes those inside strings, so one line is one play.
nlohmann::json PlayToJson(const Play& p) {
  return {{"plan", p.plan},     {"outcome", OutcomeName(p.outcome)}, {"cause", p.cause},
          {"error", p.error},   {"seconds", p.seconds},              {"fingerprint", p.fingerprint},
          {"usable", p.usable}, {"moves", p.moves},                  {"pieces", p.pieces}};
}

// A missing key throws, so a field added to one of these two functions has to be added to the
// other.
Play PlayFromJson(const nlohmann::json& j) {
  Play p;
  p.plan = j.at("plan").get<std::vector<int>>();
  p.outcome = OutcomeFrom(j.at("outcome").get<std::string>());
  p.cause = j.at("cause").get<std::string>();
  p.error = j.at("error").get<std::string>();
  p.seconds = j.at("seconds").get<float>();
  p.fingerprint = j.at("fingerprint").get<uint64_t>();
  p.usable = j.at("usable").get<std::vector<int>>();
  p.moves = j.at("moves").get<std::vector<std::string>>();
  p.pieces = j.at("pieces").get<std::vector<std::string>>();
  return p;
}


// The name the loader gives the object `o` of a content file: its own, or for a prefab instance
// without one, its prefab's root name. Empty when that cannot be told.
std::string ObjectName(const nlohmann::json& o, std::map<std::string, std::string>& prefabNames, int depth = 0) {
  if (auto it = o.find("name"); it != o.end()) return it->is_string() ? it->get<std::string>() : "";
  auto it = o.find("prefab");
  // The depth limit also ends a prefab that leads back to itself.
  if (it == o.end() || !it->is_string() || depth > int(eng::kMaxPrefabNesting)) return "";
  std::string prefab = it->get<std::string>();
  // A stored empty name counts as known too, so a prefab that cannot be read is not opened again
  // for each of its instances.
  if (auto known = prefabNames.find(prefab); known != prefabNames.end()) return known->second;
  std::string name;
  try {
    std::filesystem::path file = eng::ContentDir() / prefab;
    if (!prefab.ends_with(".json")) file += ".json";
    nlohmann::json root = eng::ReadJsonFile(file);
    if (root.is_object()) name = ObjectName(root, prefabNames, depth + 1);
  } catch (const std::exception&) {
  }
  return prefabNames[prefab] = name;
}

// Where the one object at `path` ("Levels/Level3") stands among the scene's `objects`, as a
// JSON pointer; empty when no object or more than one may answer to it.
std::string ObjectAt(const nlohmann::json& objects, const std::string& path,
                     std::map<std::string, std::string>& prefabNames) {
  // Each round matches one part of the path among the objects of one list and then goes down to
  // the children of the match. If "Levels" is the first object and "Level3" its third child,
  // "Levels/Level3" becomes "/objects/0/children/2". The pointer is built from indexes, so odd
  // characters in names need no escaping.
  const nlohmann::json* list = &objects;
  std::string pointer = "/objects";
  size_t at = 0;
  for (;;) {
    size_t slash = path.find('/', at);
    std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (!list->is_array()) return "";
    const nlohmann::json* found = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& o = (*list)[i];
      if (!o.is_object()) continue;
      std::string own = ObjectName(o, prefabNames);
      if (own.empty()) return "";  // might answer to any name
      if (own != name) continue;
      // A second object of the same name makes the path ambiguous, so the search goes on to the
      // end of the list even after a match.
      if (found) return "";
      found = &o;
      index = i;
    }
    if (!found) return "";
    pointer += "/" + std::to_string(index);
    if (slash == std::string::npos) return pointer;
    auto children = found->find("children");
    if (children == found->end()) return "";
    list = &*children;
    pointer += "/children";
    at = slash + 1;
  }
}

// Whether anything in `j` outside the two skipped parts refers to `path` or into it.
bool RefersTo(const nlohmann::json& j, const std::string& path, const nlohmann::json* skip1,
              const nlohmann::json* skip2) {
  // This compares addresses and not contents, so the skipped parts must be nodes of the very
  // document being walked; an equal copy elsewhere is still searched.
  if (&j == skip1 || &j == skip2) return false;
  if (j.is_object()) {
    if (auto it = j.find("ref"); it != j.end() && it->is_string()) {
      const std::string& r = it->get_ref<const std::string&>();
      // The added slash keeps whole names apart: "Levels/Level3/Pin" lies inside "Levels/Level3",
      // but "Levels/Level30" does not.
      if (r == path || r.rfind(path + "/", 0) == 0) return true;
    }
    for (auto& v : j)
      if (RefersTo(v, path, skip1, skip2)) return true;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (RefersTo(v, path, skip1, skip2)) return true;
  }
  return false;
}

// Searches depth first and returns the first list found. The result points into `objects` and
// lives no longer than that document.
const nlohmann::json* FindLevelList(const nlohmann::json& objects) {
  if (!objects.is_array()) return nullptr;
  for (auto& o : objects) {
    if (!o.is_object()) continue;
    if (auto c = o.find("components"); c != o.end() && c->is_array())
      for (auto& comp : *c)
        if (comp.is_object() && comp.value("type", "") == "Levelshandler" && comp.contains("Alllevels") &&
            comp["Alllevels"].is_array())
          return &comp["Alllevels"];
    if (auto ch = o.find("children"); ch != o.end())
      if (const nlohmann::json* list = FindLevelList(*ch)) return list;
  }
  return nullptr;
}

}  // namespace

LevelScenes::LevelScenes(Source source) : source_(std::move(source)) {}

LevelScenes::~LevelScenes() = default;

// Works out which levels can be emptied. `levels_` gets one entry per level, with the level's
// place and name; an entry with an empty place marks a level that has to stay whole in the scene.
void LevelScenes::Read() {
  // Set before the work starts, so a scene that fails to read is not tried again on each call of
  // For.
  read_ = true;
  try {
    whole_ = std::make_unique<nlohmann::json>(
        source_.json.empty() ? eng::ReadJsonFile(eng::ContentDir() / "scenes" / (source_.scene + ".json"))
                             : eng::ParseJson(source_.json, "<inline scene>"));
    if (!whole_->is_object() || !whole_->contains("objects")) return;
    const nlohmann::json& objects = (*whole_)["objects"];
    const nlohmann::json* list = FindLevelList(objects);
    if (!list) return;
    std::vector<std::string> paths;
    // An entry that is no reference becomes an empty path instead of being left out, because the
    // position in the list gives the level number: index 0 is level 1.
    for (auto& r : *list)
      paths.push_back(r.is_object() && r.contains("ref") && r["ref"].is_string() ? r["ref"].get<std::string>()
                                                                                  : std::string());
    std::map<std::string, std::string> prefabNames;
    std::set<std::string> pointers;
    levels_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
      const std::string& path = paths[i];
      // Two levels that share one object cannot be emptied separately, since emptying one would
      // take away the other.
      if (path.empty() || std::count(paths.begin(), paths.end(), path) > 1) continue;
      std::string pointer = ObjectAt(objects, path, prefabNames);
      if (pointer.empty() || !pointers.insert(pointer).second) continue;
      // Anything outside the level that refers into it needs it whole.
      const nlohmann::json& level = (*whole_)[nlohmann::json::json_pointer(pointer)];
      // The level list is skipped because it refers to every level by its nature, and the level
      // itself because its inner references go away with it.
      if (RefersTo(objects, path, list, &level)) continue;
      // For a path without a slash, rfind returns npos, and npos + 1 wraps round to 0, so the
      // whole path is the name.
      levels_[i] = {pointer, path.substr(path.rfind('/') + 1)};
    }
  } catch (const std::exception&) {
    levels_.clear();  // the whole scene's own load tells what is wrong with it
  }
}

// Returns the scene for one level, or null when nothing can be emptied, in which case the caller
// loads the whole scene. The scene belongs to `made_` and stays valid as long as this object does.
const nlohmann::json* LevelScenes::For(int level) {
  if (!read_) Read();
  if (auto it = made_.find(level); it != made_.end()) return it->second.get();
  std::unique_ptr<nlohmann::json> scene;
  for (size_t i = 0; i < levels_.size(); ++i) {
    // The level to be played stays whole, and so do those that Read could not single out.
    if (int(i) + 1 == level || levels_[i].first.empty()) continue;
    // The whole scene is copied when the first level to empty turns up, so a scene with none costs
    // no copy. Each emptied level is replaced in its array and not erased, which keeps the indexes
    // in the other pointers right.
    if (!scene) scene = std::make_unique<nlohmann::json>(*whole_);
    (*scene)[nlohmann::json::json_pointer(levels_[i].first)] = {{"name", levels_[i].second}, {"active", false}};
  }
  // Null is stored as well, so the loop does not run again for a level that has no thinned scene.
  return (made_[level] = std::move(scene)).get();
}

// Inline JSON takes precedence over the scene's name.
void LoadScene(eng::Runtime& rt, const Source& source) {
  if (source.json.empty())
    rt.LoadScene(source.scene);
  else
    rt.LoadSceneJson(source.json);
}

namespace {

// Loads `scene`, the thinned level scene, when there is one; when it does not load, the whole
// scene is loaded instead, so that any message is the one the game itself would give.
void LoadLevelScene(eng::Runtime& rt, const Source& source, const nlohmann::json* scene) {
  if (scene) {
    try {
      rt.scenes().LoadJsonNow(*scene, source.json.empty() ? source.scene : "<inline scene>");
      return;
    } catch (const std::exception&) {
    }
  }
  LoadScene(rt, source);
}

}  // namespace

// Plays one plan from a freshly loaded scene to its end. Failures come back in `error` and not as
// exceptions, so one bad play does not stop a batch.
Play Simulate(const Source& source, int level, const std::vector<int>& plan, const Settle& settle,
              const nlohmann::json* scene) {
  Play play;
  play.plan = plan;
  // Declared before the runtime and outside the try block, so it is still there while the runtime
  // is torn down, also after an exception.
  PlayStage stage(level);
  try {
    eng::Runtime rt;
    LoadLevelScene(rt, source, scene);
    if (!Levelshandler::Obj) {
      play.error = "the scene has no level handler";
      return play;
    }
    // A different number here means the handler did not take up the level asked for, and playing
    // on would report on the wrong level.
    if (Levelshandler::Levelnumber != level) {
      play.error = "the scene has no level " + std::to_string(level) + " (it has " +
                   std::to_string(Levelshandler::Obj->NumberOfLevels()) + ")";
      return play;
    }
    LevelPlayer player(rt, plan, settle);
    // Every move gets its settle time and its gesture; a level past that is stuck in a loop.
    const double limit = double(plan.size() + 2) * double(settle.maxSeconds + 2);
    // A plan of 3 moves with a settle time of at most 10 may take (3 + 2) * (10 + 2) = 60 seconds.
    // The limit counts the runtime's own time and not the wall clock.
    while (!player.finished() && rt.time().time < limit) {
      player.BeforeFrame();
      rt.Step();
      player.AfterFrame();
    }
    play.outcome = player.outcome();
    play.cause = player.cause();
    play.error = player.error();
    play.seconds = float(rt.time().time);
    play.moves = player.movesMade();
    for (const Piece& p : player.pieces()) play.pieces.push_back(p.name);
    // Just an undecided play can be continued, so just that one needs a fingerprint to compare
    // states by and the pieces that can still be moved.
    if (play.outcome == Outcome::Undecided && play.error.empty()) {
      play.fingerprint = player.Fingerprint();
      play.usable = player.Usable();
    }
  } catch (const std::exception& e) {
    play.error = e.what();
  }
  return play;
}

// Worker processes, each playing one sequence at a time in a world of its own: the game keeps
// its running level in statics, so two plays cannot share a process.
class LevelChecker::Pool {
 public:
  struct Job {
    int level;
    std::vector<int> plan;
  };

  Pool(const Source& source, const Settle& settle, int workers) : source_(source), settle_(settle) {
    // A fork copies text still waiting in the output buffers, and a flush in the child would then
    // print it a second time.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    try {
      // With no workers the list stays empty, and Run plays the jobs in this process.
      for (int i = 0; i < workers; ++i) workers_.push_back(Start());
    } catch (const WorkerError& e) {
      // The count is read before Stop empties the list. Stop has to be called here because the
      // destructor does not run for an object whose constructor throws.
      int started = int(workers_.size());
      Stop();
      throw WorkerError(std::string(e.what()) + " (" + std::to_string(started) + " of " + std::to_string(workers) +
                        " started)");
    }
  }

  ~Pool() { Stop(); }

  // Plays all the jobs and returns when the last is done. results[i] belongs to jobs[i] whichever
  // worker finishes first, and Search::Absorb relies on that order.
  std::vector<Play> Run(const std::vector<Job>& jobs) {
    std::vector<Play> results(jobs.size());
    if (workers_.empty()) {
      for (size_t i = 0; i < jobs.size(); ++i) results[i] = Play1(jobs[i].level, jobs[i].plan);
      return results;
    }
    size_t next = 0, done = 0;
    // A worker holds one job at a time, and `job` remembers which, so its answer needs no number
    // of its own. When no jobs are left the worker stays idle with job -1.
    auto give = [&](Worker& w) {
      if (next >= jobs.size()) return;
      w.job = long(next);
      nlohmann::json j = {{"level", jobs[next].level}, {"plan", jobs[next].plan}};
      if (!WriteAll(w.toWorker, j.dump() + "\n")) w.dead = true;
      ++next;
    };
    for (Worker& w : workers_) give(w);
    while (done < jobs.size()) {
      // Rebuilt in each round, because a replaced worker has new pipes. The order follows
      // `workers_`, so fds[i] and workers_[i] belong together.
      std::vector<pollfd> fds;
      for (Worker& w : workers_) fds.push_back({w.fromWorker, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        throw WorkerError(std::string("the level checker lost its workers: ") + std::strerror(errno));
      }
      for (size_t i = 0; i < workers_.size(); ++i) {
        Worker& w = workers_[i];
        // A worker that died may report a hang-up without any data to read, so those events have
        // to lead to ReadLine as well.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || w.job < 0) continue;
        std::string line;
        if (!ReadLine(w, line)) {
          // A play that crashed its worker is that play's result; the others go on.
          results[w.job].plan = jobs[w.job].plan;
          // Such a play has no piece names, so the search will speak of "piece 3" and not of its
          // name.
          results[w.job].error = "the game crashed while playing this sequence";
          w.job = -1;
          ++done;
          // The slot gets a new process first and then the next job, so a crash does not reduce
          // the number of workers.
          Replace(i);
          give(workers_[i]);
          continue;
        }
        if (line.empty()) continue;  // more of the line is coming
        results[w.job] = PlayFromJson(nlohmann::json::parse(line));
        w.job = -1;
        ++done;
        give(w);
      }
    }
    return results;
  }

 private:
  // The checker's side of one process. `job` is an index into the running batch, or -1 when idle,
  // and `buffer` keeps the start of a line that has not fully arrived.
  struct Worker {
    pid_t pid = -1;
    int toWorker = -1, fromWorker = -1;
    long job = -1;
    bool dead = false;
    std::string buffer;
  };

  // A pipe may take just part of a long line, so the rest is written in further rounds.
  static bool WriteAll(int fd, const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
      ssize_t n = write(fd, s.data() + at, s.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += size_t(n);
    }
    return true;
  }

  // Reads what is there; `line` stays empty until a whole line has come. False at the end.
  static bool ReadLine(Worker& w, std::string& line) {
    char chunk[65536];
    ssize_t n = read(w.fromWorker, chunk, sizeof chunk);
    // An interrupted read is not the end of the pipe; with `line` still empty the caller simply
    // polls again.
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    w.buffer.append(chunk, size_t(n));
    if (size_t end = w.buffer.find('\n'); end != std::string::npos) {
      line = w.buffer.substr(0, end);
      w.buffer.erase(0, end + 1);
    }
    return true;
  }

  // The pipes are closed before the wait: the worker leaves Serve when its input ends, and waiting
  // first would block for good. Resetting the worker makes a second End do nothing.
  static void End(Worker& w) {
    if (w.toWorker >= 0) close(w.toWorker);
    if (w.fromWorker >= 0) close(w.fromWorker);
    if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    w = Worker{};
  }

  void Stop() {
    // Closing every pipe first lets all the workers end together.
    for (Worker& w : workers_) {
      if (w.toWorker >= 0) close(w.toWorker);
      // Marked as closed so that End does not close the same number again, which could by then
      // belong to another file.
      w.toWorker = -1;
    }
    for (Worker& w : workers_) End(w);
    workers_.clear();
  }

  // If Start throws, the slot is left as an empty worker, which Stop can still pass over.
  void Replace(size_t i) {
    End(workers_[i]);
    workers_[i] = Start();
  }

  // Opens two pipes, `down` for jobs and `up` for results, and forks. The parent keeps the writing
  // end of the first and the reading end of the second, and the child keeps the opposite two.
  Worker Start() {
    int down[2], up[2];
    if (pipe(down) != 0) throw WorkerError(std::string("cannot open a pipe to a worker: ") + std::strerror(errno));
    if (pipe(up) != 0) {
      // The error number is saved first because close may change it.
      int error = errno;
      close(down[0]);
      close(down[1]);
      throw WorkerError(std::string("cannot open a pipe to a worker: ") + std::strerror(error));
    }
    pid_t pid = fork();
    if (pid < 0) {
      int error = errno;
      for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
      throw WorkerError(std::string("cannot start a worker process: ") + std::strerror(error));
    }
    if (pid == 0) {
      close(down[1]);
      close(up[0]);
      // The child inherits the parent's ends of the pipes to the earlier workers. If it kept them
      // open, those workers would not see their input end when the parent closes its side.
      for (const Worker& w : workers_) {
        if (w.toWorker >= 0) close(w.toWorker);
        if (w.fromWorker >= 0) close(w.fromWorker);
      }
      Serve(down[0], up[1]);
      // Ends the child here, without running the parent's cleanup or going back into the parent's
      // code, of which the child is a copy.
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    Worker w;
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
    return w;
  }

  // The worker's loop: read a line, play it, write a line. It returns when the input ends or a
  // result cannot be written.
  void Serve(int in, int out) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
      size_t end;
      while ((end = buffer.find('\n')) == std::string::npos) {
        ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        buffer.append(chunk, size_t(n));
      }
      nlohmann::json job = nlohmann::json::parse(buffer.substr(0, end));
      // Whatever was read past this line stays in the buffer for the next round.
      buffer.erase(0, end + 1);
      Play p = Play1(job.at("level").get<int>(), job.at("plan").get<std::vector<int>>());
      if (!WriteAll(out, PlayToJson(p).dump() + "\n")) return;
    }
  }

  // Each level is loaded on its own (see LevelScenes), its scene made once in each process.
  Play Play1(int level, const std::vector<int>& plan) {
    return Simulate(source_, level, plan, settle_, scenes_.For(level));
  }

  Source source_;
  Settle settle_;
  std::vector<Worker> workers_;
  // Members are set up in the order they are declared, so `source_` has to stay above this one.
  LevelScenes scenes_{source_};
};

namespace {

// The search of one level, breadth first: the plays of one layer are sequences one move
// longer than the layer before. A move that leaves the level as it was is dropped; plays that
// reach a state already reached by another sequence of the same length share its future.
class Search {
 public:
  Search(int level, const CheckSettings& settings) : settings_(settings) { report_.level = level; }

  bool done() const { return done_; }
  const LevelReport& report() const { return report_; }

  // Returns the plans of the next layer and notes the parent of each in `pending_`, at the same
  // index. The first call returns the empty plan with parent -1, which shows the level with
  // nothing moved. Each call has to be followed by Absorb with the plays in this order.
  std::vector<std::vector<int>> Pending() {
    pending_.clear();
    std::vector<std::vector<int>> plans;
    if (nodes_.empty()) {
      plans.push_back({});
      pending_.push_back(-1);
      return plans;
    }
    for (int n : layer_)
      for (int piece : Moves(nodes_[n])) {
        plans.push_back(nodes_[n].plan);
        plans.back().push_back(piece);
        pending_.push_back(n);
      }
    return plans;
  }

  // Turns the plays of one layer into nodes and links, and collects the nodes to go on from. Plays
  // are matched to their parents through `pending_`.
  void Absorb(const std::vector<Play>& plays) {
    std::vector<int> next;
    // Starts empty for each layer, so just plans of equal length are merged. States reached with
    // different numbers of moves keep separate nodes, as they have different numbers of moves
    // left.
    std::unordered_map<uint64_t, int> reached;
    std::set<int> grew;
    for (size_t i = 0; i < plays.size(); ++i) {
      const Play& p = plays[i];
      int parent = pending_[i];
      report_.simulations++;
      report_.simulatedSeconds += p.seconds;
      if (!p.error.empty()) {
        // The first error is kept and ends the search once this layer is taken in.
        if (report_.error.empty())
          report_.error = p.plan.empty() ? p.error : "playing " + Words(p) + ": " + p.error;
        continue;
      }
      if (parent < 0) report_.pieces = p.pieces;
      if (parent >= 0 && p.outcome == Outcome::Undecided && p.fingerprint == nodes_[parent].fingerprint) continue;
      if (parent >= 0) grew.insert(parent);
      int child;
      if (p.outcome == Outcome::Undecided && parent >= 0) {
        if (auto it = reached.find(p.fingerprint); it != reached.end()) {
          // The parent links to the node that is already there. If plans [0, 1] and [1, 0] reach
          // the same state, one node has two parents and its future is played once but counted for
          // both orders.
          nodes_[parent].children.push_back(it->second);
          continue;
        }
      }
      // Nodes are linked by index and not by address, because the vector may move them as it
      // grows.
      child = int(nodes_.size());
      nodes_.push_back(Node{p.plan, p.outcome, p.cause, p.fingerprint, p.usable, {}, p.moves, p.seconds});
      if (parent >= 0) nodes_[parent].children.push_back(child);
      // Layers come in order of length, so the first win found is a shortest one; later wins of
      // the same length do not replace it.
      if (p.outcome == Outcome::Won && report_.shortestWin.empty()) {
        report_.shortestWin = p.plan;
        report_.shortestWinMoves = p.moves;
        report_.shortestWinSeconds = p.seconds;
      }
      // A finished play, or one with no moves left, stays a leaf.
      if (p.outcome == Outcome::Undecided && !Moves(nodes_[child]).empty()) {
        reached[p.fingerprint] = child;
        next.push_back(child);
      }
    }
    // A state whose every move changed nothing stands still.
    for (int n : layer_)
      if (!grew.count(n)) nodes_[n].children.clear();
    layer_ = std::move(next);
    if (!report_.error.empty() || layer_.empty()) Finish();
  }

 private:
  // One state of the level, with the first plan that reached it. `children` may name the same node
  // more than once, once for each move that leads there.
  struct Node {
    std::vector<int> plan;
    Outcome outcome;
    std::string cause;
    uint64_t fingerprint;
    std::vector<int> usable;
    std::vector<int> children;
    std::vector<std::string> moves;
    float seconds;
  };
  // How many sequences from a node onward win, lose or stop undecided. Merged states make these
  // numbers grow far faster than the nodes.
  struct Count {
    long long wins = 0, losses = 0, still = 0;
    std::map<std::string, long long> causes;
  };

  static std::string Words(const Play& p) {
    std::string s;
    for (int piece : p.plan) {
      if (!s.empty()) s += ", ";
      // A play without piece names, such as a crashed one, falls back to the index.
      s += piece < int(p.pieces.size()) ? p.pieces[piece] : "piece " + std::to_string(piece);
    }
    return s;
  }

  // The pieces worth trying next. With maxToggles 2, plan [0, 1, 0] and usable pieces 0 and 1,
  // piece 0 has had its two turns and just 1 is left. The limit on the plan's length is what ends
  // a search in a level where something can always be moved.
  std::vector<int> Moves(const Node& n) const {
    if (n.outcome != Outcome::Undecided || int(n.plan.size()) >= settings_.maxMoves) return {};
    std::vector<int> moves;
    for (int piece : n.usable)
      if (std::count(n.plan.begin(), n.plan.end(), piece) < settings_.maxToggles) moves.push_back(piece);
    return moves;
  }

  void Finish() {
    done_ = true;
    // After an error the graph is incomplete, so no counts are taken from it.
    if (nodes_.empty() || !report_.error.empty()) return;
    // Children are always made after their parents, so one backward sweep counts the paths.
    std::vector<Count> counts(nodes_.size());
    for (int n = int(nodes_.size()) - 1; n >= 0; --n) {
      const Node& node = nodes_[n];
      Count& c = counts[n];
      if (node.outcome == Outcome::Won) {
        c.wins = 1;
      } else if (node.outcome == Outcome::Lost) {
        c.losses = 1;
        c.causes[node.cause] = 1;
      } else if (node.children.empty()) {
        c.still = 1;
      }
      // If both first moves lead to one merged state that wins, that state counts 1, each first
      // move takes over 1, and the start adds them to 2, one for each winning order.
      for (int child : node.children) {
        c.wins += counts[child].wins;
        c.losses += counts[child].losses;
        c.still += counts[child].still;
        for (auto& [cause, k] : counts[child].causes) c.causes[cause] += k;
      }
    }
    // Node 0 is the empty plan, so its counts cover the whole level.
    report_.wins = counts[0].wins;
    report_.losses = counts[0].losses;
    report_.still = counts[0].still;
    report_.lossCauses = counts[0].causes;
  }

  CheckSettings settings_;
  LevelReport report_;
  std::vector<Node> nodes_;
  // The nodes the next plans grow from. Absorb replaces them with the new layer, and an empty
  // layer ends the search.
  std::vector<int> layer_;
  std::vector<int> pending_;
  bool done_ = false;
};

// Accepts a text that is a number from its first to its last character and at least `lo`. "12x"
// stops early and is refused, as are an empty text and a number too large for an int, and `out`
// then keeps its value.
bool ParseNumber(const std::string& s, int& out, int lo) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo) return false;
  out = v;
  return true;
}

}  // namespace

LevelChecker::LevelChecker(Source source, CheckSettings settings)
    : source_(std::move(source)), settings_(settings) {}

LevelChecker::~LevelChecker() = default;

// Returns 0 on failure as well, so the caller has to look at `error` to tell that from a scene
// without levels.
int LevelChecker::CountLevels(std::string& error) const {
  PlayStage stage(1);
  try {
    eng::Runtime rt;
    LoadScene(rt, source_);
    if (!Levelshandler::Obj) {
      error = "the scene " + (source_.json.empty() ? "\"" + source_.scene + "\"" : std::string("given")) +
              " has no level handler";
      return 0;
    }
    return Levelshandler::Obj->NumberOfLevels();
  } catch (const std::exception& e) {
    error = e.what();
    return 0;
  }
}

// Searches all the levels in shared rounds and returns the reports in the order of `levels`. A
// level given twice is searched twice.
std::vector<LevelReport> LevelChecker::Check(const std::vector<int>& levels) {
  Pool pool(source_, settings_.settle, std::max(settings_.jobs, 0));
  std::vector<Search> searches;
  std::vector<Clock::time_point> started;
  for (int level : levels) {
    searches.emplace_back(level, settings_);
    started.push_back(Clock::now());
  }
  std::vector<double> wall(levels.size(), 0);
  // The layers of every level go to the workers together, so small levels fill the gaps.
  for (;;) {
    std::vector<Pool::Job> jobs;
    std::vector<std::pair<size_t, size_t>> spans;  // per search: first job, count
    for (size_t s = 0; s < searches.size(); ++s) {
      size_t first = jobs.size();
      if (!searches[s].done())
        for (auto& plan : searches[s].Pending()) jobs.push_back({levels[s], std::move(plan)});
      // A finished search gets an empty span, which keeps spans[s] in step with searches[s].
      spans.push_back({first, jobs.size() - first});
    }
    // A search that is not done has at least one plan to offer, so no jobs means that all are
    // done.
    if (jobs.empty()) break;
    std::vector<Play> plays = pool.Run(jobs);
    for (size_t s = 0; s < searches.size(); ++s) {
      if (searches[s].done()) continue;
      auto [first, count] = spans[s];
      // Cuts the search's own plays out of the batch. If the first level gave 3 jobs and the
      // second 2, the second gets plays 3 and 4.
      searches[s].Absorb(std::vector<Play>(plays.begin() + long(first), plays.begin() + long(first + count)));
      // Rounds are shared, so this time includes waiting for the plays of the other levels.
      if (searches[s].done()) wall[s] = std::chrono::duration<double>(Clock::now() - started[s]).count();
    }
  }
  std::vector<LevelReport> reports;
  for (size_t s = 0; s < searches.size(); ++s) {
    reports.push_back(searches[s].report());
    reports.back().wallSeconds = wall[s];
  }
  return reports;
}

int LevelReport::decoys() const {
  // A set, because a win may move one piece twice: with 4 pieces, the win [0, 2, 0] uses two and
  // leaves two decoys.
  std::set<int> used(shortestWin.begin(), shortestWin.end());
  return std::max(0, pieceCount() - int(used.size()));
}

double LevelReport::difficulty() const {
  if (!solvable()) return 0;
  // Losing orders add up to 4 points. For 3 moves, 1 decoy, a win share of one third and one way
  // to lose, this is 3 + 0.5 + 2.67 + 0.5, rounded to 6.7.
  double score = shortestWinLength() + 0.5 * decoys() + 4.0 * (1.0 - winShare()) + 0.5 * lossCauseCount();
  return std::round(score * 10.0) / 10.0;
}

namespace {

std::string Plural(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string Describe(const LevelReport& r) {
  std::ostringstream os;
  os << "level " << r.level << ": ";
  // A level with an error has no counts worth showing, so the line ends with the error.
  if (!r.error.empty()) {
    os << "UNSOLVABLE, not checked: " << r.error;
    return os.str();
  }
  os << (r.solvable() ? "solvable" : "UNSOLVABLE") << ", ";
  if (r.solvable()) os << "difficulty " << OneDecimal(r.difficulty()) << ", ";
  os << Plural(r.pieceCount(), "piece", "pieces") << ", " << Plural(r.orders(), "order", "orders") << " ("
     << int(std::lround(r.winShare() * 100)) << "% win), " << Plural(r.lossCauseCount(), "way", "ways")
     << " to lose; " << r.wins << " winning and " << r.losses << " losing sequences";
  if (!r.lossCauses.empty()) {
    os << " (";
    bool first = true;
    for (auto& [cause, n] : r.lossCauses) {
      os << (first ? "" : ", ") << cause << " " << n;
      first = false;
    }
    os << ")";
  }
  if (r.still > 0) os << ", " << r.still << " standing still";
  if (r.solvable()) {
    os << "; shortest win in " << r.shortestWinMoves.size() << (r.shortestWinMoves.size() == 1 ? " move" : " moves");
    for (size_t i = 0; i < r.shortestWinMoves.size(); ++i) os << (i ? ", " : ": ") << r.shortestWinMoves[i];
  }
  if (r.pieces.empty()) os << "; the level has no pieces to move";
  return os.str();
}

nlohmann::json ToJson(const std::vector<LevelReport>& reports) {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelReport& r : reports) {
    nlohmann::json j = {{"level", r.level},
                        {"solvable", r.solvable()},
                        {"pieces", r.pieces},
                        {"winning", r.wins},
                        {"losing", r.losses},
                        {"still", r.still},
                        {"losses", r.lossCauses},
                        {"shortestWin", r.shortestWinMoves},
                        {"shortestWinSeconds", r.shortestWinSeconds},
                        {"simulations", r.simulations},
                        {"simulatedSeconds", r.simulatedSeconds},
                        {"wallSeconds", r.wallSeconds},
                        {"pieceCount", r.pieceCount()},
                        {"orders", r.orders()},
                        {"winShare", r.winShare()},
                        {"shortestWinLength", r.shortestWinLength()},
                        {"lossCauseCount", r.lossCauseCount()},
                        {"decoys", r.decoys()}};
    // These two keys are left out when they do not apply, so a reader of the file has to test for
    // them.
    if (r.solvable()) j["difficulty"] = r.difficulty();
    if (!r.error.empty()) j["error"] = r.error;
    levels.push_back(std::move(j));
  }
  return {{"levels", levels}};
}

namespace {

const char* kCheckOptions =
    "  LEVEL                a level number to check (default: every level of the scene)\n"
    "  --json FILE          also write the results to FILE as JSON\n"
    "  --jobs N             play N sequences side by side, at most one per processor\n"
    "                       (default: one per processor; 0 plays in this process)\n"
    "  --chapter N          check the fifteen levels of chapter N (1 is levels 1 to 15)\n"
    "  --sheet FILE         also draw the first frame of each level, with its difficulty, and a\n"
    "                       plot of the difficulties into one picture (PNG)\n";

const std::string kCheckUsage =
    std::string("usage: check-levels [LEVEL...] [--chapter N] [--json FILE] [--jobs N] [--sheet FILE]\n") +
    kCheckOptions;

}  // namespace

const char* CheckLevelsOptions() { return kCheckOptions; }

// Returns 0 when every checked level can be won and no rule is broken, 1 when one of these fails
// or an output file cannot be made, and 2 for wrong arguments, an unusable scene or workers that
// cannot be started.
int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Source& source) {
  // The library may answer 0 when it does not know the number of processors.
  const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  CheckSettings settings;
  settings.jobs = processors;
  std::vector<int> levels;
  int chapter = 0;
  std::string json, sheet;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves `i` past it, so the loop does not read it as a
    // level number. An empty argument counts as missing.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    int n = 0;
    if (a == "--help" || a == "-h") {
      out << kCheckUsage;
      return 0;
    } else if (a == "--json") {
      // The comma prints the message first and then makes 2 the returned value.
      if (!value(json)) return err << "check-levels: --json needs a file name\n" << kCheckUsage, 2;
    } else if (a == "--sheet") {
      if (!value(sheet)) return err << "check-levels: --sheet needs a file name\n" << kCheckUsage, 2;
    } else if (a == "--jobs") {
      if (!value(v) || !ParseNumber(v, settings.jobs, 0))
        return err << "check-levels: --jobs needs a count (0 plays in this process)\n" << kCheckUsage, 2;
    } else if (a == "--chapter") {
      if (!value(v) || !ParseNumber(v, chapter, 1))
        return err << "check-levels: --chapter needs a chapter number from 1\n" << kCheckUsage, 2;
    } else if (ParseNumber(a, n, 1)) {
      levels.push_back(n);
    } else {
      // The text "-3" ends up here as an unknown option, and "0" as not a level number.
      return err << "check-levels: " << (a.rfind("-", 0) == 0 ? "unknown option " : "not a level number: ") << a
                 << "\n" << kCheckUsage, 2;
    }
  }

  if (settings.jobs > processors) {
    err << "check-levels: --jobs " << settings.jobs << " is more than the " << processors
        << " processors; playing " << processors << " side by side\n";
    settings.jobs = processors;
  }

  LevelChecker checker(source, settings);
  std::string error;
  int count = checker.CountLevels(error);
  if (!error.empty()) return err << "check-levels: " << error << "\n", 2;
  if (chapter > 0) {
    if (!levels.empty()) return err << "check-levels: give level numbers or --chapter, not both\n", 2;
    // Chapter 2 begins at level 16. The last chapter may be short: in a scene with 20 levels it
    // gives 16 to 20.
    int first = (chapter - 1) * kLevelsPerChapter + 1;
    if (first > count)
      return err << "check-levels: there is no chapter " << chapter << "; the scene has " << count << " levels\n", 2;
    for (int l = first; l <= std::min(count, chapter * kLevelsPerChapter); ++l) levels.push_back(l);
  }
  if (levels.empty())
    for (int l = 1; l <= count; ++l) levels.push_back(l);
  for (int l : levels)
    if (l > count)
      return err << "check-levels: there is no level " << l << "; the scene has " << count << " levels\n", 2;

  std::vector<LevelReport> reports;
  try {
    reports = checker.Check(levels);
  } catch (const WorkerError& e) {
    return err << "check-levels: " << e.what() << "; --jobs 0 plays in this process\n", 2;
  }
  bool all = true;
  for (const LevelReport& r : reports) {
    out << Describe(r) << "\n";
    all = all && r.solvable();
  }
  // The rules see just the levels checked in this run, so naming a few levels leaves the chapter
  // rules unused.
  std::vector<std::string> breaks = RuleBreaks(reports);
  for (const ChapterSummary& c : Chapters(reports))
    if (c.complete) out << "chapter " << c.chapter << ": mean difficulty " << OneDecimal(c.mean) << "\n";
  for (const std::string& b : breaks) out << "breaks a rule: " << b << "\n";
  if (!json.empty()) {
    nlohmann::json j = ToJson(reports);
    j["ruleBreaks"] = breaks;
    std::ofstream file(json, std::ios::binary);
    file << j.dump(2) << "\n";
    // Tested after the write, which also catches a file that could not be opened. The results have
    // already been printed by then.
    if (!file) return err << "check-levels: cannot write " << json << "\n", 1;
  }
  if (!sheet.empty()) {
    if (!RenderLevelSheet(source, levels, sheet, settings.settle, error, reports))
      return err << "check-levels: " << error << "\n", 1;
    out << "drew " << levels.size() << " levels and their difficulties into " << sheet << "\n";
  }
  return all && breaks.empty() ? 0 : 1;
}

}  // namespace levelcheck
