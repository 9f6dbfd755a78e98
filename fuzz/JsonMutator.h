#pragma once

// A libFuzzer mutator that knows JSON: most byte-level changes to a content file only break its
// syntax, so a parsed input has one of its values changed for another of any type, one at the
// edge of what a field holds, a copy of another part of the file, or nothing (a key or element
// removed). Input that does not parse is left to libFuzzer's own mutations.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

inline nlohmann::json EdgeValue(std::mt19937& rng) {
  static const char* const kValues[] = {
      "0", "-1", "1", "0.5", "-0.0", "1e-45", "3.4e38", "-3.4e38", "3.5e38", "1e39", "1e300", "-1e300",
      "2147483647", "2147483648", "-2147483649", "4294967307", "99999999999", "18446744073709551615",
      "true", "false", "null", "\"\"", "\"x\"", "\"..\"", "\"Main Camera\"", "[]", "{}", "[0]", "[0, 0]",
      "[1e39, 0, 0]", "[0, 0, 0, 0]", "{\"ref\": \"\"}", "{\"ref\": \"..\"}", "{\"asset\": \"prefabs/Fuzz\"}",
      "{\"ref\": 3}"};
  size_t pick = rng() % (std::size(kValues) + 1);
  if (pick < std::size(kValues)) return nlohmann::json::parse(kValues[pick]);
  // Deeper than any file may nest.
  nlohmann::json deep = 1;
  for (int i = 0; i < 80; ++i) deep = nlohmann::json::array({deep});
  return deep;
}

// Every value of the tree, parents before children.
inline void Collect(nlohmann::json& j, std::vector<nlohmann::json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& v : j) Collect(v, out);
}

inline size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  std::mt19937 rng(seed);
  if (doc.is_discarded() || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<nlohmann::json*> nodes;
  Collect(doc, nodes);
  nlohmann::json& target = *nodes[rng() % nodes.size()];
  switch (rng() % 4) {
    case 0:
    case 1: target = EdgeValue(rng); break;
    case 2: target = *nodes[rng() % nodes.size()]; break;  // a copy of another part (or of itself)
    case 3:
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, rng() % target.size());
        target.erase(it);
      } else if (target.is_array() && !target.empty()) {
        target.erase(target.begin() + long(rng() % target.size()));
      } else {
        target = EdgeValue(rng);
      }
      break;
  }
  std::string text = doc.dump();
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace fuzz
