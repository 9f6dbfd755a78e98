/*
 * Holds the journal the recorders append to and registers Recorder's fields and its Ping method by
 * name.
 */
#include "tests/support/Recorder.h"

#include "engine/core/FieldTypes.h"

namespace test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

void Recorder::Created() {
  Note("created");
  // Runs after the note, so "created" stands before anything the deactivation itself adds.
  if (deactivateWhenCreated) object().SetActive(false);
}

}  // namespace test

using test::Recorder;
PE_COMPONENT(Recorder, eng::Component) {
  t.Field("label", &Recorder::label);
  t.Field("recordFrames", &Recorder::recordFrames);
  t.Field("deactivateWhenCreated", &Recorder::deactivateWhenCreated);
  t.Field("target", &Recorder::target);
  t.Method("Ping", &Recorder::Ping);
}
