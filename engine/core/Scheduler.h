#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
struct Time;

// Delayed calls by method name and timed routines, run once per frame after the frame updates.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(&time) {}
  ~Scheduler();

  void Invoke(Component& target, const MethodInfo& method, float delay, float interval);
  void Cancel(const Component& target, std::string_view method);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view method) const;
  size_t PendingCalls() const { return calls_.size(); }

  int Start(Component& owner, Routine routine);
  void Stop(int id);
  void StopAll(const Component& owner);
  size_t RunningRoutines() const { return routines_.size(); }

  // Runs the delayed calls that are due, then resumes the routines whose wait is over.
  void Run();
  void Clear();

 private:
  struct Call {
    Component* target;
    std::shared_ptr<LifeToken> life;
    const MethodInfo* method;
    double due;
    double interval;  // 0: once
    uint64_t seq;
    long frame;       // scheduled in this frame: never runs before the next one
    bool cancelled = false;
  };
  struct Running {
    int id;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    Routine::HandleType handle;
    long frame;
  };

  bool Ready(Running& r);
  // Runs the routine to its next wait; false when it has finished.
  bool Resume(Running& r);

  std::vector<Call> calls_;
  std::vector<Running> routines_;
  void Kill(Running& r);

  const Time* time_;
  std::vector<int> resuming_;  // routines being run right now, innermost last
  std::vector<int> killed_;    // stopped while running: destroyed once they yield
  uint64_t nextSeq_ = 0;
  int nextRoutine_ = 1;
};

}  // namespace eng
