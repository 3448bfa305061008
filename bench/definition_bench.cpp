// What reading a big definition costs in memory: a 100 MB definition (11,000 blocks of
// 800 numbers, LF line ends, a comment line per block) is checked by `vantorel check`
// from a file and from standard input, and given to `vantorel add`, which reads it, parses
// it and refuses it for its size; each run's peak resident memory is set against the
// text's size. A run of `check` on a one-line definition shows what the program takes
// before any text. Output: a Markdown table on standard output (bench/RESULTS.md).
// Usage: vantorel-definition-bench [--vantorel PATH] [--dir DIR] [--megabytes N]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "platform/file_system.h"

namespace vantorel::bench {
namespace {

// Writes a definition of at least `bytes` bytes; returns its size, 0 on failure.
std::uint64_t WriteDefinition(const std::string& path, std::uint64_t bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::mt19937 random(20261222);
  std::uint64_t written = 0;
  auto put = [&](const std::string& text) {
    written += std::fwrite(text.data(), 1, text.size(), out);
  };
  put("// a definition of about " + std::to_string(bytes / 1000000) + " MB\nname = \"Big definition\"\n");
  for (int block = 0; block == 0 || written < bytes; ++block) {
    put("// block " + std::to_string(block) + ": eight hundred numbers\n\"block " + std::to_string(block) + "\" = {\n");
    for (int line = 0; line < 100; ++line) {
      char text[128];
      int at = 0;
      for (int i = 0; i < 8; ++i) at += std::snprintf(text + at, sizeof text - at, " 0x%08X", static_cast<unsigned>(random()));
      text[at++] = '\n';
      put(std::string(text, static_cast<std::size_t>(at)));
    }
    put("}\n");
  }
  return std::fclose(out) == 0 ? written : 0;
}

struct Row {
  std::string what;
  ProcessRun run;
  std::uint64_t textBytes;
};

}  // namespace
}  // namespace vantorel::bench

int main(int argc, char** argv) {
  using namespace vantorel::bench;
  namespace fs = std::filesystem;
  const std::string self = vantorel::ModulePath();
  std::string vantorel = (self.empty() ? fs::path(".") : fs::path(self).parent_path()).string() + "/vantorel";
  std::string dir;
  std::uint64_t megabytes = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--vantorel") {
      vantorel = argv[i + 1];
    } else if (option == "--dir") {
      dir = argv[i + 1];
    } else if (option == "--megabytes") {
      megabytes = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: vantorel-definition-bench [--vantorel PATH] [--dir DIR] [--megabytes N]\n");
      return 2;
    }
  }
  bool madeDir = false;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantorel-definition-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dir = pattern;
    madeDir = true;
  }
  const std::string big = dir + "/big.def";
  const std::string tiny = dir + "/tiny.def";
  std::fprintf(stderr, "definitions: writing %llu MB\n", static_cast<unsigned long long>(megabytes));
  const std::uint64_t bigBytes = WriteDefinition(big, megabytes * 1000000);
  const std::uint64_t tinyBytes = WriteDefinition(tiny, 1);
  if (bigBytes == 0 || tinyBytes == 0) {
    std::fprintf(stderr, "vantorel-definition-bench: cannot write the definitions in %s\n", dir.c_str());
    return 1;
  }
  std::vector<Row> rows;
  rows.push_back({"`check` of a one-block definition", RunQuiet({vantorel, "check", tiny}), tinyBytes});
  rows.push_back({"`check FILE`", RunQuiet({vantorel, "check", big}), bigBytes});
  rows.push_back({"`check -` (standard input)", RunQuiet({"sh", "-c", "exec \"$0\" check - < \"$1\"", vantorel, big}),
                  bigBytes});
  rows.push_back({"`add` (read, parsed twice, refused: over 65,535 numbers)",
                  RunQuiet({vantorel, "add", "--db", dir + "/refused.mvt", big}), bigBytes});

  std::printf("## Reading a big definition\n\n");
  std::printf("| run | text bytes | exit | peak resident | peak / text | seconds |\n|---|---:|---:|---:|---:|---:|\n");
  double worst = 0;
  for (const Row& row : rows) {
    const double peak = static_cast<double>(row.run.maxRssKiB) * 1024.0;
    const double ratio = peak / static_cast<double>(row.textBytes);
    if (row.textBytes == bigBytes) worst = std::max(worst, ratio);
    char times[32] = "";
    if (row.textBytes == bigBytes) std::snprintf(times, sizeof times, "%.2f", ratio);
    std::printf("| %s | %llu | %d | %.1f MB | %s | %.2f |\n", row.what.c_str(),
                static_cast<unsigned long long>(row.textBytes), row.run.exitStatus, peak / 1e6, times, row.run.seconds);
  }
  const bool met = worst > 0 && worst <= 3.0;
  std::printf("\nTarget \"reading a definition takes at most 3 times its text\": worst %.2f times, %s.\n", worst,
              met ? "met" : "NOT met");
  std::error_code ignored;
  if (madeDir) fs::remove_all(dir, ignored);
  return 0;
}
