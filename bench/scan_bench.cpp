// vantorel-bench: how fast the scan runs next to a plain read of the same file, and
// next to YARA looking for the same values. It makes three corpora (system binaries,
// random bytes, zeros) and three databases (1,000, 5,000 and 20,000 values) under a
// temporary folder, times each way of scanning several times and keeps the best run,
// checks that our hit counts equal YARA's wherever YARA did not stop counting, runs the
// stress case of one hit per byte, times loading and committing, and prints the lot as
// Markdown tables with the machine they ran on.
//
//   vantorel-bench [--dir DIR] [--keep] [--size MIB] [--repeat N] [--no-yara]
//                  [--vantorel PATH] [--shipped PATH] [--wine-cli PATH]
//
// --wine-cli names the Windows build's vantorel-cli.exe: the stress case then also
// runs under Wine, where the 32-bit process cannot hold the hits and must say so.
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_address_maps.h"
#include "bench/bench_corpus.h"
#include "bench/bench_process.h"
#include "bench/bench_yara.h"
#include "definitions/group_entry.h"
#include "platform/file_system.h"
#include "platform/thread.h"
#include "scan/candidate_finder.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"

namespace vantorel::bench {
namespace {

namespace fs = std::filesystem;

// What the command line decides. The defaults of `dir`, `vantorel` and `shipped` are left to main,
// which derives them from the environment and from the folder of the running executable. `size` is
// in bytes although --size is given in MiB: the default is 256 << 20 = 268,435,456.
struct Options {
  std::string dir;
  bool keep = false;
  std::uint64_t size = 256ull << 20;
  int repeat = 5;
  bool yara = true;
  std::string vantorel;
  std::string shipped;
  std::string wineCli;  // the Windows build's vantorel-cli.exe, for the stress case
};

// Seconds on a steady clock, so that setting the system time during a run cannot bend a
// measurement. Its zero point means nothing; use differences alone.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Where the passes leave their sums, so that the compiler keeps the reads.
volatile std::uint64_t passSum;

// The best of `repeat` runs: the one least disturbed by whatever else the machine does.
double BestOf(int repeat, const std::function<double()>& run) {
  // 1e300 loses to every real time, so the first run replaces it. A run can also return 1e300
  // itself to say that its time must not count, as the commit timing below does.
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) best = std::min(best, run());
  return best;
}

// Reading the file once from the page cache, in 1 MiB reads, touching every byte (a
// sum of 64-bit words): what any program that looks at all of a file must at least do.
double PlainRead(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  // Words rather than bytes, so that the sum can read the buffer directly with the right
  // alignment: 1,048,576 / 8 = 131,072 words, which fread fills as bytes.
  std::vector<std::uint64_t> buffer((1 << 20) / 8);
  const double start = Now();
  std::uint64_t sum = 0;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size() * 8, f)) > 0) {
    // Whole words only: a read of 20 bytes adds two words and leaves the last 4 bytes out of the
    // sum, though fread has copied them.
    for (std::size_t i = 0; i < got / 8; ++i) sum += buffer[i];
  }
  const double seconds = Now() - start;
  std::fclose(f);
  passSum = sum;
  return seconds;
}

// The same through a fresh read-only mapping, as the scan reads files.
double MappedPass(const std::string& path) {
  // The clock starts before the file is opened and stops after it is closed, so the cost of
  // mapping and unmapping counts here. PlainRead opens its file and allocates its buffer before
  // its clock starts.
  const double start = Now();
  MappedFile file;
  if (file.OpenRead(path.c_str()) == nullptr) return 0;
  const std::span<const std::uint8_t> bytes = file.bytes();
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    // memcpy reads a word out of a byte buffer without breaking aliasing or alignment rules. The
    // loop condition keeps all eight bytes inside the mapping: with 20 bytes it reads at 0 and 8
    // and stops, because 16 + 8 is past the end.
    std::memcpy(&w, bytes.data() + i, 8);
    sum += w;
  }
  file.Close();
  passSum = sum;
  return Now() - start;
}

// The time covers mapping, scanning and unmapping, and comes with a stopped scan as well as with a
// complete one, so look at `outcome` before taking the time for that of a whole file.
struct LibraryRun {
  double seconds = 0;
  ScanOutcome outcome = ScanOutcome::Complete;
};

// Maps the file and scans it, as a front end does (whole, or through windows as `plan`
// says); the hits stay in `hits`.
LibraryRun LibraryScan(const std::string& path, const ConstantStore& store, ScanHits& hits, unsigned threads,
                       const ViewPlan& plan = {}) {
  LibraryRun run;
  const double start = Now();
  MappedFile file;
  if (file.OpenRead(path.c_str(), plan) == nullptr) return run;
  ScanNotices quiet;
  // A thread count of 0 is what the callers pass for their "all cores" columns. They also hand in
  // the same `hits` run after run and read the counts after the last one, so the figures rely on
  // each scan replacing what `hits` held.
  run.outcome = ScanWorker(file, store, hits, quiet, ScanOptions{threads, 0, 0});
  file.Close();
  run.seconds = Now() - start;
  return run;
}

// Returns the whole line, prefix included, or an empty string if the file cannot be read or no
// line starts with the prefix. /proc/cpuinfo repeats its "model name" line for each processor; the
// first is enough.
std::string ReadFirstMatching(const char* path, const char* prefix) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, std::strlen(prefix), prefix) == 0) return line;
  }
  return "";
}

// Keeps what follows the first colon, without leading blanks: "MemTotal:   16318480 kB" becomes
// "16318480 kB". Text without a colon loses only its leading blanks, and an empty or blank value
// gives "".
std::string Trimmed(std::string s) {
  const std::size_t colon = s.find(':');
  if (colon != std::string::npos) s = s.substr(colon + 1);
  const std::size_t first = s.find_first_not_of(" \t");
  return first == std::string::npos ? "" : s.substr(first);
}

// The first three fields are the averages over 1, 5 and 15 minutes; the rest of the line is
// ignored. Run calls this once before any work and again while printing the report.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Megabytes here are decimal, while corpus sizes are in MiB: 268,435,456 bytes in 0.1 s print as
// "2684". A time of 0 prints "0" instead of dividing by it.
std::string Mbps(std::uint64_t bytes, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", seconds > 0 ? bytes / seconds / 1e6 : 0.0);
  return text;
}

// How many times as long as `base`: 0.25 s against 0.10 s gives "2.50". Above 1 means slower than
// the base, and a base of 0 gives "0.00".
std::string Times(double seconds, double base) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", base > 0 ? seconds / base : 0.0);
  return text;
}

// `plainRead` is the base for the ratios of this corpus; `mapped` is reported only as a speed of
// its own.
struct Corpus {
  std::string name;
  std::string path;
  double plainRead = 0;
  double mapped = 0;
};

// The order of `values` matters twice: YARA's counts are matched to them by index, and the commit
// step looks them up with a binary search, which needs them ascending. `yaraRules` is the path of
// the compiled rules.
struct Database {
  std::size_t count;
  std::vector<std::uint32_t> values;
  std::string path;
  std::string yaraRules;
};

// One corpus with one database. The times are best seconds, `plain` being copied from the corpus
// so that a row can work out its own ratios. `agreement` stays empty when YARA is not run.
struct Row {
  std::string corpus;
  std::size_t values = 0;
  double plain = 0, single = 0, all = 0, process = 0, yara = 0;
  std::uint64_t ourHits = 0, yaraHits = 0;
  std::string agreement;
};

// One corpus scanned whole and through moving windows, best seconds of each.
struct WindowRow {
  std::string corpus;
  std::uint32_t window = 0;  // bytes a window holds
  double wholeSingle = 1e300, windowedSingle = 1e300, wholeAll = 1e300, windowedAll = 1e300;
  bool sameHits = true;
};

// One line of the closing table: the promise, the figure as text, and whether the figure keeps the
// promise.
struct Target {
  std::string what;
  std::string measured;
  bool met;
};

// Makes the inputs, times everything, then prints the report in one go on standard output;
// progress goes to standard error, so the Markdown can be redirected. The result is 1 only when a
// corpus, a database or the YARA rules cannot be made. A missed target prints "NO" and still
// returns 0.
int Run(const Options& options) {
  const double benchStart = Now();
  const std::string loadBefore = LoadAverage();
  std::error_code ec;
  // With an error code the call does not throw on a file system error. A folder that could not be
  // made shows up just below, when the corpora are written.
  fs::create_directories(options.dir, ec);

  // --- inputs ---------------------------------------------------------------------
  std::vector<Corpus> corpora = {{"binaries", options.dir + "/binaries.bin"},
                                 {"random", options.dir + "/random.bin"},
                                 {"zeros", options.dir + "/zeros.bin"}};
  std::fprintf(stderr, "making corpora of %llu MiB in %s\n", static_cast<unsigned long long>(options.size >> 20),
               options.dir.c_str());
  // The indexes follow the list above, and the stress case later takes corpora[2] as the zeros, so
  // keep the order of both.
  if (!MakeBinariesCorpus(corpora[0].path, options.size,
                          {"/usr/bin", "/usr/sbin", "/usr/lib/x86_64-linux-gnu", "/usr/lib", "/usr/libexec"}) ||
      !MakeRandomCorpus(corpora[1].path, options.size, 1) || !MakeZeroCorpus(corpora[2].path, options.size)) {
    std::fprintf(stderr, "vantorel-bench: cannot make the corpora\n");
    return 1;
  }
  std::vector<std::uint32_t> shipped;
  {
    ConstantStore store;
    // Only the values are kept; the store itself is freed at the end of this block, before
    // anything is timed. A missing database is no error: DatabaseValues then gets an empty list.
    if (store.Load(options.shipped.c_str()) == kStatusOk) {
      for (const ValueEntry& e : store.entries()) shipped.push_back(e.value);
    } else {
      std::fprintf(stderr, "note: no shipped database at %s; the databases are random values\n",
                   options.shipped.c_str());
    }
  }
  std::vector<Database> databases;
  // The targets look up rows by exactly these three counts, and databases.back() is taken as the
  // largest one by the window, load and commit steps. Changing a count or the order means changing
  // those as well.
  for (std::size_t count : {1000, 5000, 20000}) {
    Database db{count, DatabaseValues(shipped, count, count), options.dir + "/db" + std::to_string(count) + ".mvt",
                options.dir + "/db" + std::to_string(count) + ".yarc"};
    if (!SaveDatabase(db.path, db.values)) {
      std::fprintf(stderr, "vantorel-bench: cannot write %s\n", db.path.c_str());
      return 1;
    }
    // Compiled once, ahead of the runs, so that the time of a yara process holds the loading of
    // its rules but not their compilation.
    if (options.yara && !CompileYaraRules(db.values, options.dir + "/db" + std::to_string(count) + ".yar",
                                          db.yaraRules)) {
      return 1;
    }
    databases.push_back(std::move(db));
  }

  // --- the scans ------------------------------------------------------------------
  std::vector<Row> rows;
  std::vector<WindowRow> windowRows;
  for (Corpus& corpus : corpora) {
    std::fprintf(stderr, "%s: plain read\n", corpus.name.c_str());
    PlainRead(corpus.path);  // into the page cache
    // Every ratio for this corpus divides by this time, so a disturbed figure here would shift all
    // its columns. It gets two runs more than the scans, 7 by default.
    corpus.plainRead = BestOf(options.repeat + 2, [&] { return PlainRead(corpus.path); });
    corpus.mapped = BestOf(options.repeat, [&] { return MappedPass(corpus.path); });
    // The databases take turns, run by run, so that whatever else the machine does at
    // one moment falls on all of them alike: the targets compare them with each other.
    std::vector<std::unique_ptr<ConstantStore>> stores;
    // `stores`, `hits` and `here` run parallel to `databases`: index d means the same database in
    // all four. The hits outlive the runs because the windowed scans and YARA's counts are
    // compared with them afterwards.
    std::vector<ScanHits> hits(databases.size());
    std::vector<Row> here(databases.size());
    for (std::size_t d = 0; d < databases.size(); ++d) {
      stores.push_back(std::make_unique<ConstantStore>());
      stores[d]->Load(databases[d].path.c_str());
      here[d].corpus = corpus.name;
      here[d].values = databases[d].count;
      here[d].plain = corpus.plainRead;
      // No run yet. The minimum taken after each run replaces this, and a process that fails
      // leaves it untouched.
      here[d].single = here[d].all = here[d].process = here[d].yara = 1e300;
    }
    LibraryScan(corpus.path, *stores[0], hits[0], 1);  // the first mapping of a file costs more
    for (int run = 0; run < options.repeat; ++run) {
      std::fprintf(stderr, "%s: run %d of %d\n", corpus.name.c_str(), run + 1, options.repeat);
      for (std::size_t d = 0; d < databases.size(); ++d) {
        const Database& db = databases[d];
        Row& row = here[d];
        row.single = std::min(row.single, LibraryScan(corpus.path, *stores[d], hits[d], 1).seconds);
        // This scan comes after the one on a single thread, so the counts left in hits[d] for the
        // later comparisons are those of a scan on all cores.
        row.all = std::min(row.all, LibraryScan(corpus.path, *stores[d], hits[d], 0).seconds);
        // The whole command as a user sees it: process start, loading the database, scan and
        // output. A run that did not exit with 0 is dropped, since a quick failure would otherwise
        // win as the best time.
        const ProcessRun ours = RunQuiet({options.vantorel, "scan", "--db", db.path, corpus.path});
        if (ours.started && ours.exitStatus == 0) row.process = std::min(row.process, ours.seconds);
        if (options.yara) {
          const ProcessRun yara = RunQuiet({"yara", "-w", "-C", db.yaraRules, corpus.path});
          if (yara.started && yara.exitStatus == 0) row.yara = std::min(row.yara, yara.seconds);
        }
      }
    }
    // Whole against windows (as a 32-bit build reads files above 256 MiB), with the
    // largest database; the hits must be the same, entry by entry.
    if (corpus.name != "zeros") {
      const std::size_t d = databases.size() - 1;
      // Small windows put the edges to the test: 4 MiB windows cut a 256 MiB corpus in at least 63
      // places, and a value lying across a cut must still be found once, not missed or counted
      // twice.
      for (const std::uint32_t window : {kWindowSize, 4u << 20}) {
        std::fprintf(stderr, "%s: whole view and %u MiB windows\n", corpus.name.c_str(), window >> 20);
        WindowRow w{corpus.name, window};
        ScanHits windowed;
        const ViewPlan plan{0, window};
        for (int run = 0; run < options.repeat; ++run) {
          w.wholeSingle = std::min(w.wholeSingle, LibraryScan(corpus.path, *stores[d], hits[d], 1).seconds);
          w.windowedSingle = std::min(w.windowedSingle, LibraryScan(corpus.path, *stores[d], windowed, 1, plan).seconds);
          w.wholeAll = std::min(w.wholeAll, LibraryScan(corpus.path, *stores[d], hits[d], 0).seconds);
          w.windowedAll = std::min(w.windowedAll, LibraryScan(corpus.path, *stores[d], windowed, 0, plan).seconds);
        }
        // The total alone would not do: a hit lost for one value and a false one gained for
        // another leave it unchanged.
        for (std::uint32_t e = 0; e < stores[d]->entryCount(); ++e) {
          w.sameHits = w.sameHits && windowed.HitCount(e) == hits[d].HitCount(e);
        }
        w.sameHits = w.sameHits && windowed.hitTotal() == hits[d].hitTotal();
        windowRows.push_back(w);
      }
    }
    for (std::size_t d = 0; d < databases.size(); ++d) {
      const Database& db = databases[d];
      const ConstantStore& store = *stores[d];
      Row& row = here[d];
      row.ourHits = hits[d].hitTotal();
      if (options.yara) {
        std::fprintf(stderr, "%s, %zu values: counting YARA's matches\n", corpus.name.c_str(), db.count);
        const YaraCount count = CountYaraMatches(db.yaraRules, corpus.path, db.values.size());
        std::size_t capped = 0, differing = 0, compared = 0;
        for (std::size_t i = 0; i < db.values.size(); ++i) {
          // Capped counts go into this total too, so YARA's column can show fewer hits than ours
          // on a row that is still called equal.
          row.yaraHits += count.perValue[i];
          // At the cap YARA stopped counting, so its number is only a lower bound and says nothing
          // about ours. Such values are counted as capped and left out of the comparison.
          if (count.perValue[i] >= kYaraMatchCap) {
            ++capped;
            continue;
          }
          std::uint32_t entry = 0;
          // The value is looked up because its place in db.values need not be its entry number in
          // the store. A value the store lacks counts as 0 hits, and so differs if YARA found any.
          const std::uint64_t ours = store.FindValue(db.values[i], entry) ? hits[d].HitCount(entry) : 0;
          ++compared;
          differing += ours != count.perValue[i];
        }
        // Tested first, because the counts of a failed run prove nothing. The targets later accept
        // any text that begins with "equal", such as "equal (3 capped)", so both wordings of
        // success must keep that start.
        if (!count.ran) {
          row.agreement = "YARA failed";
        } else if (differing == 0) {
          row.agreement = capped == 0 ? "equal" : "equal (" + std::to_string(capped) + " capped)";
        } else {
          row.agreement = std::to_string(differing) + " of " + std::to_string(compared) + " differ";
        }
      }
      rows.push_back(row);
    }
  }

  // --- one hit per byte -------------------------------------------------------------
  std::fprintf(stderr, "stress: 0x00000000 over zeros\n");
  const std::string zeroDb = options.dir + "/zero.mvt";
  SaveDatabase(zeroDb, {0});
  ConstantStore zeroStore;
  zeroStore.Load(zeroDb.c_str());
  std::uint64_t stressHits = 0;
  std::uint64_t stressHitsAll = 0;
  LibraryRun stressSingle, stressAll;
  {
    // Each run has its own block so that its hits are freed before the next begins. At 8 bytes a
    // hit, 256 MiB of zeros needs about 2 GiB, and keeping both sets would double that.
    ScanHits zeroHits;
    stressSingle = LibraryScan(corpora[2].path, zeroStore, zeroHits, 1);
    stressHits = zeroHits.hitTotal();
  }
  {
    ScanHits zeroHits;
    stressAll = LibraryScan(corpora[2].path, zeroStore, zeroHits, 0);
    stressHitsAll = zeroHits.hitTotal();
  }
  // A separate process, so that its peak memory can be reported apart from that of this benchmark.
  const ProcessRun stressProcess = RunQuiet({options.vantorel, "scan", "--db", zeroDb, corpora[2].path});
  // The 32-bit build cannot hold 2 GiB of hits: it must say so and stop cleanly.
  ProcessRun stressWine;
  std::string wineSays;
  if (!options.wineCli.empty()) {
    std::fprintf(stderr, "stress: the same under Wine\n");
    // WINEDEBUG=-all silences Wine's own messages, and the empty override for mscoree and mshtml
    // disables those two libraries. Standard error is folded into standard output, so that an
    // error message reaches the line reader.
    stressWine = RunReadingLines({"sh", "-c", "WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' wine '" + options.wineCli + "' scan --db '" + zeroDb +
                                                  "' '" + corpora[2].path + "' 2>&1"},
                                 [&](const std::string& line) {
                                   // Keeps the last line that is not empty. The report prints it,
                                   // and the stress target searches it for "out of memory".
                                   if (!line.empty()) wineSays = line;
                                 });
  }

  // --- loading and committing -------------------------------------------------------
  const std::string& bigDb = databases.back().path;
  // Every run loads into a new store, built before the clock starts and destroyed after the time
  // is taken, so only Load is measured.
  const double load = BestOf(options.repeat + 2, [&] {
    ConstantStore store;
    const double start = Now();
    store.Load(bigDb.c_str());
    return Now() - start;
  });
  std::string definition = "name=\"bench commit\"\n\"new values\" = {\n";
  {
    // At most 20,000 of these can already be in the largest database, so 25,000 distinct values
    // leave at least the 5,000 that are wanted.
    std::vector<std::uint32_t> fresh = DatabaseValues({}, 25000, 99);
    std::size_t added = 0;
    for (std::uint32_t v : fresh) {
      if (std::binary_search(databases.back().values.begin(), databases.back().values.end(), v)) continue;
      char number[16];
      std::snprintf(number, sizeof number, " 0x%08X", v);
      definition += number;
      // Breaks the line after every eighth value. `added` counts only values that were written,
      // not those skipped above.
      if (++added % 8 == 0) definition += '\n';
      if (added == 5000) break;
    }
    definition += "\n}\n";
  }
  const double commit = BestOf(options.repeat, [&] {
    const std::string copy = options.dir + "/commit.mvt";
    // Each run commits into a new copy. The commit saves to the file it is given, so a second run
    // on the same file would find the 5,000 values already there. Copying and loading stay outside
    // the clock.
    fs::copy_file(bigDb, copy, fs::copy_options::overwrite_existing);
    ConstantStore store;
    store.Load(copy.c_str());
    const double start = Now();
    const CommitOutcome outcome = CommitDefinition(store, definition, copy.c_str());
    const double seconds = Now() - start;
    // A commit that was not saved must not win by being quick. If no run is saved, the best stays
    // at 1e300 and the target is missed.
    return outcome.result == CommitResult::Saved ? seconds : 1e300;
  });

  // --- the report -------------------------------------------------------------------
  struct utsname machine {};
  uname(&machine);
  const std::string cpu = Trimmed(ReadFirstMatching("/proc/cpuinfo", "model name"));
  const std::string memory = Trimmed(ReadFirstMatching("/proc/meminfo", "MemTotal"));
  const std::string yaraVersion = options.yara ? FirstLineOf({"yara", "--version"}) : "not run";
  std::printf("## Machine\n\n");
  std::printf("- CPU: %s, %u processors online; kernel %s %s; memory %s\n", cpu.c_str(), ProcessorCount(),
              machine.sysname, machine.release, memory.c_str());
  // The kernel and the compiler are those of this benchmark and the library linked into it; a
  // command named with --vantorel may have been built differently.
  std::printf("- scan kernel: %s; compiler: gcc %s; YARA %s\n", HasAvx2Kernel() ? "AVX2" : "portable",
              __VERSION__, yaraVersion.c_str());
  std::printf("- load average before: %s, after: %s (other work on the machine slows every column alike)\n",
              loadBefore.c_str(), LoadAverage().c_str());
  std::printf("- corpora of %llu MiB; best of %d runs each; ratios are times the plain read of the same run\n\n",
              static_cast<unsigned long long>(options.size >> 20), options.repeat);

  std::printf("## Plain read\n\n| corpus | read() MB/s | mapped pass MB/s |\n|---|---:|---:|\n");
  for (const Corpus& c : corpora) {
    // Speeds are worked out from the requested size, not from the file's, so they hold only if
    // each corpus has exactly that many bytes.
    std::printf("| %s | %s | %s |\n", c.name.c_str(), Mbps(options.size, c.plainRead).c_str(),
                Mbps(options.size, c.mapped).c_str());
  }
  std::printf("\n## Scans\n\nMB/s (times the plain read).\n\n");
  std::printf("| corpus | values | library, 1 thread | library, all cores | `vantorel scan` | YARA | our hits | "
              "YARA hits | per value |\n|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
  for (const Row& r : rows) {
    std::printf("| %s | %zu | %s (%s) | %s (%s) | %s (%s) | %s (%s) | %llu | %llu | %s |\n", r.corpus.c_str(),
                r.values, Mbps(options.size, r.single).c_str(), Times(r.single, r.plain).c_str(),
                Mbps(options.size, r.all).c_str(), Times(r.all, r.plain).c_str(),
                Mbps(options.size, r.process).c_str(), Times(r.process, r.plain).c_str(),
                options.yara ? Mbps(options.size, r.yara).c_str() : "-",
                options.yara ? Times(r.yara, r.plain).c_str() : "-", static_cast<unsigned long long>(r.ourHits),
                static_cast<unsigned long long>(r.yaraHits), r.agreement.c_str());
  }

  struct rusage self {};
  // On Linux ru_maxrss is in KiB, so the shift by 10 below gives MiB. It is the peak of this
  // process since it started, without its children, and so includes the stress case run above.
  getrusage(RUSAGE_SELF, &self);
  auto outcomeText = [](ScanOutcome o) { return o == ScanOutcome::Complete ? "complete" : "out of memory"; };
  std::printf("\n## Whole view and moving window\n\nMB/s of the library's scan with %zu values, the file "
              "mapped in one view or read through windows (as the 32-bit build reads files above 256 MiB).\n\n",
              databases.back().count);
  std::printf("| corpus | window | whole, 1 thread | windows, 1 thread | whole, all cores | windows, all cores | "
              "hits |\n|---|---:|---:|---:|---:|---:|---|\n");
  for (const WindowRow& w : windowRows) {
    std::printf("| %s | %u MiB | %s | %s | %s | %s | %s |\n", w.corpus.c_str(), w.window >> 20,
                Mbps(options.size, w.wholeSingle).c_str(), Mbps(options.size, w.windowedSingle).c_str(),
                Mbps(options.size, w.wholeAll).c_str(), Mbps(options.size, w.windowedAll).c_str(),
                w.sameHits ? "the same" : "DIFFER");
  }
  std::printf("\n## One hit per byte (0x00000000 over %llu MiB of zeros)\n\n",
              static_cast<unsigned long long>(options.size >> 20));
  std::printf("| run | outcome | hits | seconds |\n|---|---|---:|---:|\n");
  std::printf("| library, 1 thread | %s | %llu | %.2f |\n", outcomeText(stressSingle.outcome),
              static_cast<unsigned long long>(stressHits), stressSingle.seconds);
  std::printf("| library, all cores | %s | %llu | %.2f |\n", outcomeText(stressAll.outcome),
              static_cast<unsigned long long>(stressHitsAll), stressAll.seconds);
  std::printf("| `vantorel scan` | exit %d, peak %ld MiB resident | | %.2f |\n", stressProcess.exitStatus,
              stressProcess.maxRssKiB >> 10, stressProcess.seconds);
  if (!options.wineCli.empty()) {
    std::printf("| `vantorel-cli.exe scan` (32-bit, Wine) | exit %d: %s | | %.2f |\n", stressWine.exitStatus,
                wineSays.c_str(), stressWine.seconds);
  }
  std::printf("\nA hit node is %zu bytes; this benchmark's own peak resident memory was %ld MiB.\n",
              sizeof(HitSlot), self.ru_maxrss >> 10);
  std::printf("\n## Database\n\n| operation | ms |\n|---|---:|\n| load 20,000 values | %.2f |\n"
              "| commit 5,000 values into 20,000 | %.1f |\n",
              load * 1e3, commit * 1e3);

  // Address maps of real files: the headers of each format, mapped already.
  const std::vector<AddressMapTiming> maps = TimeAddressMaps(
      {"/usr/lib/x86_64-linux-gnu/libcrypto.so.3", "/usr/bin/ls", "/usr/mips-linux-gnu/lib/libc.so.6",
       "/usr/powerpc-linux-gnu/lib/libc.so.6", "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ntdll.dll",
       "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll", options.dir + "/binaries.bin"},
      1000);
  std::printf("\n## Address maps (best of 1,000 builds)\n\n| file | bytes | format | sections | us |\n"
              "|---|---:|---|---:|---:|\n");
  double slowestMap = 0;
  for (const AddressMapTiming& t : maps) {
    std::printf("| %s | %llu | %s | %zu | %.1f |\n", t.path.c_str(), t.size, t.format.c_str(), t.sections,
                t.seconds * 1e6);
    slowestMap = std::max(slowestMap, t.seconds);
  }

  // --- targets ----------------------------------------------------------------------
  auto find = [&](const std::string& corpus, std::size_t values) -> const Row& {
    for (const Row& r : rows) {
      if (r.corpus == corpus && r.values == values) return r;
    }
    return rows.front();
  };
  std::vector<Target> targets;
  char text[160];
  const Row& b5 = find("binaries", 5000);
  // `text` is reused for one target after another. That works because Target holds a std::string,
  // so each push_back copies the characters before the next snprintf overwrites them.
  std::snprintf(text, sizeof text, "%.2f times", b5.single / b5.plain);
  targets.push_back({"one thread, binaries, 5,000 values: at most 4 times the plain read", text,
                     b5.single <= 4 * b5.plain});
  // Only an upper bound: with 0.30 s for 5,000 values the limit is 0.39 s, and a scan that is
  // faster than the base meets the target as well.
  for (std::size_t n : {1000, 20000}) {
    const Row& r = find("binaries", n);
    std::snprintf(text, sizeof text, "%.2f times the 5,000-value scan", r.single / b5.single);
    targets.push_back({"one thread, binaries, " + std::to_string(n) + " values: within 1.3 times of 5,000", text,
                       r.single <= 1.3 * b5.single});
  }
  double worstAll = 0;
  for (const Row& r : rows) worstAll = std::max(worstAll, r.all / r.plain);
  std::snprintf(text, sizeof text, "worst %.2f times", worstAll);
  targets.push_back({"all cores, every corpus and database: within 1.5 times the plain read", text, worstAll <= 1.5});
  // Starts false with --no-yara, so a comparison that was not made is shown as not met. Otherwise
  // one row whose text does not begin with "equal" is enough to fail it.
  bool yaraEqual = options.yara;
  for (const Row& r : rows) yaraEqual &= r.agreement.rfind("equal", 0) == 0;
  targets.push_back({"hit counts equal YARA's wherever it is not capped",
                     options.yara ? (yaraEqual ? "all equal" : "see the table") : "YARA not run", yaraEqual});
  std::snprintf(text, sizeof text, "%zu bytes a hit node", sizeof(HitSlot));
  targets.push_back({"at most 8 bytes of memory per hit", text, sizeof(HitSlot) <= 8});
  std::snprintf(text, sizeof text, "%s / %s / exit %d", outcomeText(stressSingle.outcome),
                outcomeText(stressAll.outcome), stressProcess.exitStatus);
  // Running out of memory is an accepted end here, so exit 1 passes as well as 0. A process that
  // never started or ended with another status fails.
  bool stressClean = stressProcess.started && (stressProcess.exitStatus == 0 || stressProcess.exitStatus == 1);
  std::string stressText = text;
  if (!options.wineCli.empty()) {
    // Exit 1 with the out-of-memory line, or 0 if the hits fit after all; a crash is neither.
    const bool said = wineSays.find("out of memory") != std::string::npos;
    // Under Wine exit 1 passes only together with the message, so that some other failure with the
    // same status is not taken for a clean stop.
    stressClean &= stressWine.started && (stressWine.exitStatus == 0 || (stressWine.exitStatus == 1 && said));
    stressText += "; 32-bit under Wine: exit " + std::to_string(stressWine.exitStatus) + (said ? ", out of memory reported" : "");
  } else {
    stressText += "; 32-bit build not run (--wine-cli)";
  }
  targets.push_back({"0x00000000 over zeros finishes or reports running out of memory", stressText, stressClean});
  std::snprintf(text, sizeof text, "%.2f ms", load * 1e3);
  targets.push_back({"load a 20,000-value database in under 20 ms", text, load < 0.020});
  std::snprintf(text, sizeof text, "%.0f ms", commit * 1e3);
  targets.push_back({"commit 5,000 values into 20,000 in under 1 s", text, commit < 1.0});
  std::snprintf(text, sizeof text, "slowest %.1f us", slowestMap * 1e6);
  // Without the check for an empty list, no timings at all would leave slowestMap at 0 and meet
  // the target.
  targets.push_back({"the address map of any file above in under 1 ms", text, !maps.empty() && slowestMap < 1e-3});
  // Counted from the start of Run, so making the corpora and compiling the rules are part of the
  // 900 s.
  const double total = Now() - benchStart;
  std::snprintf(text, sizeof text, "%.0f s", total);
  targets.push_back({"the whole benchmark in under 15 minutes", text, total < 900});
  std::printf("\n## Targets\n\n| target | measured | met |\n|---|---|---|\n");
  for (const Target& t : targets) std::printf("| %s | %s | %s |\n", t.what.c_str(), t.measured.c_str(), t.met ? "yes" : "NO");

  if (!options.keep) fs::remove_all(options.dir, ec);
  return 0;
}

}  // namespace
}  // namespace vantorel::bench

// Sets the defaults, lets the arguments override them, settles the working folder and hands over
// to Run. Exit status 2 means a wrong command line, 1 that the folder or the inputs could not be
// made.
int main(int argc, char** argv) {
  using vantorel::bench::Options;
  Options options;
  const std::string self = vantorel::ModulePath();
  // The command and its database are expected beside this executable; if its path is unknown, the
  // current folder is used.
  const std::string here = self.empty() ? "." : std::filesystem::path(self).parent_path().string();
  options.vantorel = here + "/vantorel";
  options.shipped = here + "/vantorel.mvt";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the current option and moves `i` onto it, so that the loop does not
    // read it as an option: for "--size 64" it returns "64" and the loop goes on behind it. Call
    // it once per option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantorel-bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--dir") {
      options.dir = value();
    } else if (a == "--keep") {
      options.keep = true;
    } else if (a == "--size") {
      // Text that is not a number gives 0, which the lower limit after the loop raises to 1 MiB.
      options.size = std::strtoull(value().c_str(), nullptr, 10) << 20;
    } else if (a == "--repeat") {
      // At least one run, whatever is typed: atoi gives 0 for text, and without a run every best
      // time would stay at its starting value.
      options.repeat = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--no-yara") {
      options.yara = false;
    } else if (a == "--vantorel") {
      options.vantorel = value();
    } else if (a == "--shipped") {
      options.shipped = value();
    } else if (a == "--wine-cli") {
      options.wineCli = value();
    } else {
      std::fprintf(stderr,
                   "usage: vantorel-bench [--dir DIR] [--keep] [--size MIB] [--repeat N] [--no-yara] "
                   "[--vantorel PATH] [--shipped PATH] [--wine-cli PATH]\n");
      return 2;
    }
  }
  // The limit is applied after the loop, so it holds wherever --size stands among the arguments.
  if (options.size < (1u << 20)) options.size = 1u << 20;
  if (options.dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like a missing one; otherwise the folder would be made in the
    // root directory.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantorel-bench-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer, and
    // `pattern` holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "vantorel-bench: cannot make a temporary folder\n");
      return 1;
    }
    options.dir = pattern;
  }
  return vantorel::bench::Run(options);
}
