#pragma once

#include <memory>

#include "engine/prefs/Prefs.h"

namespace test {

// A fresh in-memory preferences store, the current one for as long as it lives, so a fixture
// holding one needs no set-up or tear-down of its own for preferences.
class InMemoryPrefs {
 public:
  eng::Prefs* operator->() const { return store_.get(); }
  eng::Prefs& operator*() const { return *store_; }
  eng::Prefs* get() const { return store_.get(); }

 private:
  std::unique_ptr<eng::Prefs> store_ = eng::Prefs::OpenInMemory();
  eng::ScopedPrefs current_{*store_};
};

}  // namespace test
