// A group of constants as the generators know it (every value of the algorithm's
// tables, in table order) and as it is shipped (the telling values only, each once).
// Plain values; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::generators {

inline constexpr const char* kInitialization = "initialization";  // written as `init`
inline constexpr const char* kCalculation = "calculation";        // written as `calc`

struct ConstantBlock {
  std::string description;
  std::vector<std::uint32_t> values;
};

struct ConstantGroup {
  std::string fileStem;            // the definition file is data/<fileStem>.def
  std::string name;                // the group's name in the database
  std::vector<std::string> about;  // comment lines that open the file
  std::vector<ConstantBlock> blocks;
};

struct LeftOutValue {
  std::uint32_t value;
  std::string description;  // the block it was dropped from
  bool repeated;            // true: already listed earlier in the group; false: too common
};

struct ShippedGroup {
  ConstantGroup group;  // blocks without the left-out values; empty blocks dropped
  std::vector<LeftOutValue> leftOut;
};

// Drops every trivially common value and every repeat of a value listed earlier in
// the group (a value listed twice would keep the group below 100%).
ShippedGroup Ship(const ConstantGroup& group);

}  // namespace vantorel::generators
