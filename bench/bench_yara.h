// YARA as the benchmark's yardstick: the same values as 4-byte hex strings (the file's
// byte order), rules compiled beforehand by yarac, and the matches of a scan counted
// per value from `yara -s`. POSIX; call from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::bench {

// YARA stops recording a string's matches here.
inline constexpr std::uint64_t kYaraMatchCap = 1000000;

// Writes rules for `values` (string $vI for values[I], a thousand strings a rule) to
// `source` and compiles them with yarac into `compiled`. False, with a message on
// standard error, when either step fails.
bool CompileYaraRules(const std::vector<std::uint32_t>& values, const std::string& source,
                      const std::string& compiled);

struct YaraCount {
  bool ran = false;
  std::vector<std::uint64_t> perValue;  // matches of $vI
  double seconds = 0;
};

// Scans `file` with the compiled rules, printing matched strings, and counts them.
YaraCount CountYaraMatches(const std::string& compiled, const std::string& file, std::size_t valueCount);

}  // namespace vantorel::bench
