#pragma once

#include <string>
#include <vector>

namespace eng {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
  // Alternating off and on durations in ms; `repeat` is the index to loop from, -1 for once.
  virtual void Vibrate(const std::vector<int>& patternMs, int repeat) = 0;
  virtual void Cancel() = 0;
};

// Desktop default until the front end puts the controller's rumble behind this interface.
class LogVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override;
  void Vibrate(const std::vector<int>& patternMs, int repeat) override;
  void Cancel() override;
};

class RecordingVibration final : public Vibration {
 public:
  enum class Kind { Once, Pattern, Cancel };
  struct Call {
    Kind kind;
    int milliseconds = 0;
    std::vector<int> pattern;
    int repeat = -1;
  };

  void Vibrate(int milliseconds) override;
  void Vibrate(const std::vector<int>& patternMs, int repeat) override;
  void Cancel() override;
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::vector<Call> calls_;
};

}  // namespace eng
