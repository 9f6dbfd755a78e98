#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace test {

// Names of parameterised cases may hold only letters, digits and '_':
// "wide, in the left bar" -> "WideInTheLeftBar".
inline std::string CaseName(std::string_view words) {
  std::string name;
  bool wordStart = true;
  for (char ch : words) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? char(std::toupper(c)) : ch;
    wordStart = false;
  }
  return name;
}

// A number in a case name: 5 -> "5", 0.75 -> "0_75", -2 -> "Minus2".
inline std::string CaseNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v < 0 ? -v : v);
  std::string s = buf;
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return v < 0 ? "Minus" + s : s;
}

}  // namespace test
