/*
 * Turns values into YARA rules, has yarac compile them, and counts a scan's matches per value. The
 * two halves are tied by the string name: $vI carries the index into the values, which the counter
 * parses back out of yara's output.
 */
#include "bench/bench_yara.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/bench_process.h"

namespace vantorel::bench {

bool CompileYaraRules(const std::vector<std::uint32_t>& values, const std::string& source,
                      const std::string& compiled) {
  {
    // The enclosing block closes the stream, so the text is on file before yarac opens it.
    std::ofstream out(source, std::ios::trunc);
    constexpr std::size_t kPerRule = 1000;  // YARA allows 10,000 strings a rule
    // 2,500 values make values_0 to values_2, the last with 500 strings; string numbers run on
    // across rules.
    for (std::size_t first = 0; first < values.size(); first += kPerRule) {
      out << "rule values_" << first / kPerRule << " {\n  strings:\n";
      for (std::size_t i = first; i < values.size() && i < first + kPerRule; ++i) {
        char line[64];
        const std::uint32_t v = values[i];
        // Lowest byte first: 0x12345678 becomes { 78 56 34 12 }.
        std::snprintf(line, sizeof line, "    $v%zu = { %02X %02X %02X %02X }\n", i, v & 0xFFu, (v >> 8) & 0xFFu,
                      (v >> 16) & 0xFFu, v >> 24);
        out << line;
      }
      out << "  condition:\n    any of them\n}\n";
    }
    if (!out) {
      std::fprintf(stderr, "vantorel-bench: cannot write %s\n", source.c_str());
      return false;
    }
  }
  const ProcessRun run = RunQuiet({"yarac", "-w", source, compiled});
  if (!run.started || run.exitStatus != 0) {
    std::fprintf(stderr, "vantorel-bench: yarac failed on %s\n", source.c_str());
    return false;
  }
  return true;
}

YaraCount CountYaraMatches(const std::string& compiled, const std::string& file, std::size_t valueCount) {
  YaraCount count;
  count.perValue.assign(valueCount, 0);
  // Match lines read "0xOFFSET:$vI: XX XX XX XX".
  const ProcessRun run = RunReadingLines({"yara", "-w", "-s", "-C", compiled, file}, [&](const std::string& line) {
    // Skips the lines that name a matching rule.
    if (line.compare(0, 2, "0x") != 0) return;
    const std::size_t at = line.find(":$v");
    if (at == std::string::npos) return;
    // Parsing stops at the colon after the number, so "0x1f:$v42: ..." counts for value 42.
    const std::size_t i = std::strtoull(line.c_str() + at + 3, nullptr, 10);
    if (i < valueCount) ++count.perValue[i];
  });
  count.ran = run.started && run.exitStatus == 0;
  count.seconds = run.seconds;
  return count;
}

}  // namespace vantorel::bench
