/*
 * Checks the order in which the online answer is chosen: an override set in code wins, then the
 * PE_ONLINE variable, then the probe of the network interfaces. A scoped helper sets the variable
 * and puts the old state back, because the environment is shared by the whole test process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"

namespace eng {
namespace {

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied, since the setenv below may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~EnvironmentVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a bare pointer, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Reachability, OverrideDecidesWhateverTheProbeSays) {
  FixedReachability reachability(true);
  // Each override is the opposite of the value beneath it, so the right answer cannot come from
  // there by chance.
  reachability.SetReachabilityOverride(false);
  EXPECT_FALSE(reachability.IsOnline());
  reachability.SetOnline(false);
  reachability.SetReachabilityOverride(true);
  EXPECT_TRUE(reachability.IsOnline());
  reachability.SetReachabilityOverride(std::nullopt);
  EXPECT_FALSE(reachability.IsOnline());
}

TEST(DesktopReachability, EnvironmentVariableForcesTheAnswer) {
  // One object serves both values of the variable, so the variable must be read when asked and not
  // at construction.
  DesktopReachability reachability;
  {
    EnvironmentVariable offline("PE_ONLINE", "0");
    EXPECT_FALSE(reachability.IsOnline());
    reachability.SetReachabilityOverride(true);
    EXPECT_TRUE(reachability.IsOnline()) << "the setting beats the environment";
    reachability.SetReachabilityOverride(std::nullopt);
  }
  EnvironmentVariable online("PE_ONLINE", "1");
  EXPECT_TRUE(reachability.IsOnline());
}

TEST(DesktopReachability, UnreadableEnvironmentValueIsReportedOnceAndIgnored) {
  EnvironmentVariable odd("PE_ONLINE", "yes");
  ScopedLogCapture log;
  DesktopReachability reachability;
  // The machine's own network state is unknown, so the expected answer is whatever the probe
  // gives. Asking twice would show a repeated warning as a second line.
  EXPECT_EQ(reachability.IsOnline(), HasLiveNetworkInterface());
  EXPECT_EQ(reachability.IsOnline(), HasLiveNetworkInterface());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("PE_ONLINE=\"yes\""), std::string::npos);
}

}  // namespace
}  // namespace eng
