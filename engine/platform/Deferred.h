#pragma once

#include <cstddef>
#include <functional>

namespace eng {

// Results of platform services that must not arrive inside the call that asked for them wait
// here until the frame loop runs them (PollServices).
void PostToFrameLoop(std::function<void()> call);
// Runs the calls posted so far; calls posted meanwhile wait for the next frame.
void RunPostedCalls();
std::size_t PostedCallCount();
// Drops what is still waiting, so one test never receives another's results.
void ClearPostedCalls();

}  // namespace eng
