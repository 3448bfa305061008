// Prints how the platform's text order (CompareTextOrder) compares every pair of a set
// of texts: the group names of a database and the lines of a UTF-8 file of cases. One
// line per pair "SIGN\tA\tB" (SIGN is <, = or >; texts in UTF-8), pairs in input order.
// Built by both builds, so a script can set the native order beside lstrcmpA's under
// Wine and show every pair on which they disagree.
//   text_order_signs [--db DATABASE] [CASES_FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/text_order.h"
#include "store/constant_store.h"

using vantorel::CompareTextOrder;

namespace {

bool ReadCases(const char* path, std::vector<std::string>& texts) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line "<empty>" stands for the empty text, which a file cannot show otherwise.
    if (line == "<empty>") line.clear();
    std::string cp;
    std::size_t bad = 0;
    if (!vantorel::Utf8ToCp1251(line, cp, bad)) {
      std::cerr << path << ": no code page 1251 form for: " << line << "\n";
      return false;
    }
    texts.push_back(cp);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--db" && i + 1 < argc) {
      vantorel::ConstantStore store;
      if (store.Load(argv[++i]) != vantorel::kStatusOk) {
        std::cerr << "cannot load " << argv[i] << "\n";
        return 1;
      }
      for (const std::string& name : store.groupNames()) texts.push_back(name);
    } else if (!ReadCases(argv[i], texts)) {
      std::cerr << "cannot read " << argv[i] << "\n";
      return 1;
    }
  }
  if (texts.empty()) {
    std::cerr << "usage: text_order_signs [--db DATABASE] [CASES_FILE]\n";
    return 2;
  }
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const int sign = CompareTextOrder(texts[i].c_str(), texts[j].c_str());
      out += sign < 0 ? '<' : (sign > 0 ? '>' : '=');
      out += '\t' + vantorel::Cp1251ToUtf8(texts[i]) + '\t' + vantorel::Cp1251ToUtf8(texts[j]) + '\n';
    }
  }
  // Binary output: the Windows console would otherwise turn each \n into \r\n.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) return 1;
  return 0;
}
