// vantorel-corpus-bench: many real files, as a user scans a system's folders. It lists
// every regular file of 4 bytes or more under the folders given (links left out, in
// byte order of their paths, so the list is the same on the same system), reads each
// once so that all of them come from the page cache, then times on all processors
//   - `vantorel scan --json --files-from LIST` (and the text report, for comparison),
//   - `yara -p N --scan-list` with the rules `vantorel export --yara` writes for the same
//     database (every value in both byte orders), compiled beforehand by yarac,
//   - `vantorel scan -r --json` and `yara -r` over the first folder,
// best of --repeat runs, and the peak resident memory of `vantorel scan --json` over
// the first 5,000, 10,000 and 20,000 files of the list and over all of it. Prints
// Markdown tables; the list and the rules stay under --dir with --keep.
//
//   vantorel-corpus-bench [--dir DIR] [--keep] [--repeat N] [--no-yara] [--vantorel PATH]
//                         [--db PATH] [FOLDER...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "platform/file_system.h"
#include "platform/thread.h"

namespace vantorel::bench {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string dir;
  bool keep = false;
  int repeat = 3;
  bool yara = true;
  std::string vantorel;
  std::string database;
  std::vector<std::string> folders;
};

struct CorpusFile {
  std::string path;
  std::uint64_t size;
};

// Reads the whole file once (into the page cache). False when it cannot be opened or read.
bool ReadThrough(const std::string& path, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  ssize_t got;
  while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
  }
  close(fd);
  return got == 0;
}

// Every regular file of 4 bytes up to 4 GiB - 1 under `folder`, not through links,
// whose path holds no newline (the lists are one path a line) and which can be read.
std::vector<CorpusFile> FilesUnder(const std::string& folder) {
  std::vector<CorpusFile> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
    const std::uint64_t size = it->file_size(fileEc);
    const std::string path = it->path().string();
    if (fileEc || size < 4 || size > 0xFFFFFFFFull || path.find('\n') != std::string::npos) continue;
    files.push_back({path, size});
  }
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
  return files;
}

bool WriteList(const std::string& path, const std::vector<CorpusFile>& files, std::size_t count) {
  std::ofstream out(path, std::ios::trunc);
  for (std::size_t i = 0; i < count && i < files.size(); ++i) out << files[i].path << '\n';
  return static_cast<bool>(out.flush());
}

std::string Rate(double amount, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", seconds > 0 ? amount / seconds : 0.0);
  return text;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// A command as it would be typed, for the report.
std::string Shown(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& a : argv) text += (text.empty() ? "" : " ") + a;
  return text;
}

struct Timed {
  std::string what;
  std::vector<std::string> argv;
  std::size_t files = 0;
  std::uint64_t bytes = 0;
  // The folder walks: files counted from the reports of the untimed run (links to
  // files are followed, and files too short to scan are reported as failures, exit 1).
  bool walk = false;
  double best = 1e300;
  long peakKiB = 0;
  int exitStatus = -1;
};

// The best of `repeat` runs of each command, the commands taking turns run by run so
// that the machine's other work falls on all of them alike; one run first, untimed.
void TimeInTurns(std::vector<Timed>& commands, int repeat) {
  for (int run = 0; run <= repeat; ++run) {
    for (Timed& t : commands) {
      std::fprintf(stderr, "%s: run %d of %d\n", t.what.c_str(), run, repeat);
      std::size_t lines = 0;
      const ProcessRun r = run == 0 && t.walk && t.argv.front() != "yara"
                               ? RunReadingLines(t.argv, [&](const std::string&) { ++lines; })
                               : RunQuiet(t.argv);
      if (lines != 0) t.files = lines;
      t.exitStatus = r.exitStatus;
      t.peakKiB = std::max(t.peakKiB, r.maxRssKiB);
      const bool finished = r.started && (r.exitStatus == 0 || (t.walk && r.exitStatus == 1));
      if (run > 0 && finished) t.best = std::min(t.best, r.seconds);
    }
  }
}

int Run(const Options& options) {
  const std::string loadBefore = LoadAverage();
  std::error_code ec;
  fs::create_directories(options.dir, ec);
  const unsigned processors = ProcessorCount();
  const std::string jobs = std::to_string(processors);

  // --- the corpus -----------------------------------------------------------------
  std::vector<CorpusFile> files;
  std::vector<std::vector<CorpusFile>> perFolder;
  for (const std::string& folder : options.folders) {
    perFolder.push_back(FilesUnder(folder));
    files.insert(files.end(), perFolder.back().begin(), perFolder.back().end());
  }
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
  files.erase(std::unique(files.begin(), files.end(),
                          [](const CorpusFile& a, const CorpusFile& b) { return a.path == b.path; }),
              files.end());
  std::fprintf(stderr, "reading %zu files into the page cache\n", files.size());
  std::vector<char> buffer(1 << 20);
  std::erase_if(files, [&](const CorpusFile& f) { return !ReadThrough(f.path, buffer); });
  std::uint64_t bytes = 0;
  for (const CorpusFile& f : files) bytes += f.size;
  if (files.size() < 20000) {
    std::fprintf(stderr, "vantorel-corpus-bench: only %zu readable files; the corpus needs 20,000\n", files.size());
    return 1;
  }
  const std::string list = options.dir + "/corpus.list";
  if (!WriteList(list, files, files.size())) {
    std::fprintf(stderr, "vantorel-corpus-bench: cannot write %s\n", list.c_str());
    return 1;
  }
  const std::string& walked = options.folders.front();
  std::uint64_t walkedBytes = 0;
  for (const CorpusFile& f : perFolder.front()) walkedBytes += f.size;

  // --- the same constants for YARA --------------------------------------------------
  const std::string rules = options.dir + "/rules.yar";
  const std::string compiled = options.dir + "/rules.yarc";
  bool yara = options.yara;
  if (yara) {
    const ProcessRun exported = RunQuiet(
        {"sh", "-c", "'" + options.vantorel + "' export --yara --db '" + options.database + "' > '" + rules + "'"});
    const ProcessRun compiledRun = RunQuiet({"yarac", "-w", rules, compiled});
    if (exported.exitStatus != 0 || compiledRun.exitStatus != 0) {
      std::fprintf(stderr, "vantorel-corpus-bench: cannot make the YARA rules; YARA is left out\n");
      yara = false;
    }
  }

  // --- the runs ---------------------------------------------------------------------
  const std::vector<std::string> ours = {options.vantorel, "scan", "--db", options.database, "-j", jobs};
  auto with = [](std::vector<std::string> argv, std::initializer_list<std::string> more) {
    argv.insert(argv.end(), more);
    return argv;
  };
  std::vector<Timed> listed = {
      {"`vantorel scan --json`, the list", with(ours, {"--json", "--files-from", list}), files.size(), bytes},
      {"`vantorel scan` (text), the list", with(ours, {"--files-from", list}), files.size(), bytes},
  };
  if (yara) {
    listed.push_back({"`yara --scan-list`, the list", {"yara", "-w", "-C", "-p", jobs, "--scan-list", compiled, list},
                      files.size(), bytes});
  }
  listed.push_back({"`vantorel scan -r --json`, " + walked, with(ours, {"-r", "--json", walked}),
                    perFolder.front().size(), walkedBytes, true});
  if (yara) {
    listed.push_back({"`yara -r`, " + walked, {"yara", "-w", "-C", "-p", jobs, "-r", compiled, walked},
                      perFolder.front().size(), walkedBytes, true});
  }
  TimeInTurns(listed, options.repeat);
  // YARA walks the same folder: as many files as our reports.
  if (yara) listed.back().files = listed[listed.size() - 2].files;

  // Peak memory against the number of files, and a check that every file is reported.
  struct MemoryRow {
    std::size_t files;
    long peakKiB;
    std::size_t reported;
    int exitStatus;
  };
  std::vector<MemoryRow> memory;
  for (std::size_t count : {std::size_t{5000}, std::size_t{10000}, std::size_t{20000}, files.size()}) {
    const std::string part = options.dir + "/first" + std::to_string(count) + ".list";
    WriteList(part, files, count);
    std::size_t lines = 0;
    std::fprintf(stderr, "memory: %zu files\n", count);
    const ProcessRun r = RunReadingLines(with(ours, {"--json", "--files-from", part}), [&](const std::string&) { ++lines; });
    memory.push_back({count, r.maxRssKiB, lines, r.exitStatus});
  }

  // --- the report -------------------------------------------------------------------
  std::printf("## Corpus: %zu files, %.0f MB\n\n", files.size(), bytes / 1e6);
  std::printf("Every regular file of 4 bytes or more under");
  for (const std::string& folder : options.folders) std::printf(" %s", folder.c_str());
  std::printf(" (links left out), in byte order of their paths, read once into the page cache before the runs; "
              "%u processors, load average before %s, after %s; best of %d runs.\n\n",
              processors, loadBefore.c_str(), LoadAverage().c_str(), options.repeat);
  std::printf("| run | files | seconds | files/s | MB/s | peak resident MiB | exit |\n|---|---:|---:|---:|---:|---:|---:|\n");
  for (const Timed& t : listed) {
    std::printf("| %s | %zu | %.2f | %s | %s | %ld | %d |\n", t.what.c_str(), t.files, t.best,
                Rate(static_cast<double>(t.files), t.best).c_str(), Rate(t.bytes / 1e6, t.best).c_str(),
                t.peakKiB >> 10, t.exitStatus);
  }
  std::printf("\nCommands:\n\n```\n");
  for (const Timed& t : listed) std::printf("%s\n", Shown(t.argv).c_str());
  std::printf("```\n\n## Memory against the number of files (`vantorel scan --json`)\n\n"
              "| files | peak resident MiB | reports | exit |\n|---:|---:|---:|---:|\n");
  for (const MemoryRow& m : memory) {
    std::printf("| %zu | %ld | %zu | %d |\n", m.files, m.peakKiB >> 10, m.reported, m.exitStatus);
  }
  if (yara) {
    const double oursRate = listed[0].files / listed[0].best;
    const double yaraRate = listed[2].files / listed[2].best;
    std::printf("\n## Target\n\n| target | measured | met |\n|---|---|---|\n");
    std::printf("| `scan --json` at least 10 times YARA's files per second | %.1f times | %s |\n",
                oursRate / yaraRate, oursRate >= 10 * yaraRate ? "yes" : "NO");
    // The folder walked by both programs: each finds its own files.
    const double walkRate = listed[3].files / listed[3].best;
    const double yaraWalkRate = listed[4].files / listed[4].best;
    std::printf("| `scan -r --json` at least 10 times `yara -r`'s files per second | %.1f times | %s |\n",
                walkRate / yaraWalkRate, walkRate >= 10 * yaraWalkRate ? "yes" : "NO");
  }
  bool flat = true;
  for (const MemoryRow& m : memory) flat &= m.reported == m.files && m.peakKiB <= 2 * memory.front().peakKiB;
  std::printf("| peak memory at most twice the 5,000-file figure, every file reported | %ld to %ld MiB | %s |\n",
              memory.front().peakKiB >> 10, memory.back().peakKiB >> 10, flat ? "yes" : "NO");
  if (!options.keep) fs::remove_all(options.dir, ec);
  return 0;
}

}  // namespace
}  // namespace vantorel::bench

int main(int argc, char** argv) {
  vantorel::bench::Options options;
  const std::string self = vantorel::ModulePath();
  const std::string here = self.empty() ? "." : std::filesystem::path(self).parent_path().string();
  options.vantorel = here + "/vantorel";
  options.database = here + "/vantorel.mvt";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantorel-corpus-bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--dir") {
      options.dir = value();
    } else if (a == "--keep") {
      options.keep = true;
    } else if (a == "--repeat") {
      options.repeat = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--no-yara") {
      options.yara = false;
    } else if (a == "--vantorel") {
      options.vantorel = value();
    } else if (a == "--db") {
      options.database = value();
    } else if (!a.empty() && a[0] != '-') {
      options.folders.push_back(a);
    } else {
      std::fprintf(stderr,
                   "usage: vantorel-corpus-bench [--dir DIR] [--keep] [--repeat N] [--no-yara] [--vantorel PATH] "
                   "[--db PATH] [FOLDER...]\n");
      return 2;
    }
  }
  if (options.folders.empty()) options.folders = {"/usr/share", "/usr/bin", "/usr/lib/x86_64-linux-gnu"};
  if (options.dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantorel-corpus-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "vantorel-corpus-bench: cannot make a temporary folder\n");
      return 1;
    }
    options.dir = pattern;
  }
  return vantorel::bench::Run(options);
}
