// Writers racing on one database: real vantorel processes started together, each adding
// a group of its own. Every one must report the save and every group must be in the
// file afterwards, whichever order the writers took their turns in; a writer that adds
// a name another has just saved must be told the name is taken.
#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/constant_store.h"
#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

#ifdef _WIN32
constexpr int kWriters = 5;  // each process start under Wine takes a good part of a second
#else
constexpr int kWriters = 10;
#endif
constexpr int kRounds = 20;

class ConcurrentSaveTest : public CliTest {
 protected:
  // Starts one `vantorel add --db DATABASE FILE` per definition file at once and waits
  // for all of them.
  std::vector<ChildResult> AddAtOnce(const std::string& database, const std::vector<std::string>& files) const {
    std::vector<ChildResult> results(files.size());
    std::vector<std::thread> writers;
    for (std::size_t i = 0; i < files.size(); ++i) {
      writers.emplace_back([&, i] { results[i] = Vantorel({"add", "--db", database, files[i]}); });
    }
    for (std::thread& writer : writers) writer.join();
    return results;
  }

  std::set<std::string> StoredGroups(const std::string& database) const {
    ConstantStore store;
    EXPECT_EQ(store.Load(dir_.Path(database).c_str()), kStatusOk);
    return {store.groupNames().begin(), store.groupNames().end()};
  }
};

TEST_F(ConcurrentSaveTest, EveryConcurrentAddKeepsItsGroup) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Odd rounds race on a database that exists already; even ones race to create it.
    const std::string database = "race" + std::to_string(round) + ".mvt";
    std::set<std::string> expected;
    if (round % 2 == 1) {
      AddGroups(database, {"name=\"existing\"\ninit={1,2,3}\n"});
      expected.insert("existing");
    }
    std::vector<std::string> files;
    for (int w = 0; w < kWriters; ++w) {
      const std::string name = "writer " + std::to_string(w);
      std::string definition = "name=\"" + name + "\"\n\"values\"={";
      for (int v = 0; v < 200; ++v) definition += std::to_string(w * 1000 + v) + (v < 199 ? "," : "}");
      files.push_back(Write("r" + std::to_string(round) + "w" + std::to_string(w) + ".def", definition));
      expected.insert(name);
    }
    const std::vector<ChildResult> results = AddAtOnce(database, files);
    for (const ChildResult& result : results) {
      EXPECT_EQ(result.exitCode, 0) << Describe(result);
      EXPECT_NE(result.out.find(text::kSaved), std::string::npos) << Describe(result);
    }
    EXPECT_EQ(StoredGroups(database), expected);
    EXPECT_EQ(TemporariesIn(dir_), 0);
  }
}

TEST_F(ConcurrentSaveTest, OfWritersAddingOneNameExactlyOneSucceeds) {
  std::vector<std::string> files;
  for (int w = 0; w < kWriters; ++w)
    files.push_back(Write("same" + std::to_string(w) + ".def", "name=\"same\"\ninit={" + std::to_string(w + 1) + "}\n"));
  const std::vector<ChildResult> results = AddAtOnce("same.mvt", files);
  int saved = 0;
  for (const ChildResult& result : results) {
    if (result.exitCode == 0) {
      ++saved;
    } else {
      EXPECT_NE(result.err.find(text::kNameTaken), std::string::npos) << Describe(result);
    }
  }
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(StoredGroups("same.mvt"), std::set<std::string>{"same"});
}

}  // namespace
}  // namespace vantorel::testing
