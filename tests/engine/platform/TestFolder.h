/*
 * Names each folder by process id and a running counter, so parallel test processes, or several
 * folders within one test, do not share files.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace eng::platform_test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TestFolder {
 public:
  TestFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("pe-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a killed run may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace eng::platform_test
