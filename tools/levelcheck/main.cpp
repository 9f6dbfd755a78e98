// pe-levelcheck: the level checker on its own, the same as `pin-escape check-levels`.
#include <iostream>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelChecker.h"

int main(int argc, char** argv) {
  return levelcheck::RunCheckLevels(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
