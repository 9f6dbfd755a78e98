#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// Reads and parses the content files a load is about to use on a few worker threads, while the
// load itself builds on its own thread. Only reading and parsing run on the workers: the load
// takes each document when it comes to it, and a file that cannot be used raises its usual
// message then, from Take; a file read ahead and never taken raises nothing.
//
// A session lives for one load. The files it names are read in about the order the load takes
// them: the scene's own in the order they stand in it, and the prefabs, animator controllers and
// clips each document names right after it. At most a few documents wait parsed at once.
// A document the workers have not begun is parsed by Take itself; on a machine with one
// processor, in a process forked from another, or where no thread can start, there are no
// workers and every Take parses in place.
class ContentPrefetch {
 public:
  // `built`: prefabs the loader already holds, which are not read again.
  ContentPrefetch(std::filesystem::path contentRoot, const std::vector<std::string>& built);
  ~ContentPrefetch();  // what is queued is dropped; a file being parsed is let finish unseen
  ContentPrefetch(const ContentPrefetch&) = delete;
  ContentPrefetch& operator=(const ContentPrefetch&) = delete;

  // Reads ahead what `doc` names ("prefab" and "asset" names, animator controllers and their
  // clips) and, the workers permitting, what those name in turn.
  void ReadAheadFrom(const nlohmann::json& doc);
  // The parsed content of `file`, as ReadJsonFile(file) would give it; each file read ahead is
  // handed over once, later calls read it again.
  nlohmann::json Take(const std::filesystem::path& file);

  // The file a scene, level or prefab, an animator controller or a clip of this name is read
  // from (as the loader and the animation library name them); ".json" may be left off a
  // content file's name.
  static std::filesystem::path ContentFile(const std::filesystem::path& root, const std::string& name);
  static std::filesystem::path ControllerFile(const std::filesystem::path& root, const std::string& name);
  static std::filesystem::path ClipFile(const std::filesystem::path& root, const std::string& name);

  // Lets a worker free a document that is done with, instead of the caller's thread.
  static void Discard(nlohmann::json&& doc);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace eng
