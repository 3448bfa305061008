// Address maps of real files (the system's own libraries, Debian's cross libraries for
// 32-bit and big-endian ELF, Wine's DLLs built by a GNU linker) against what binutils
// print for the same files: every section readelf -S lists (or, without section headers,
// every LOAD readelf -l lists) and every section objdump -h lists, with its name, file
// offset, size and address.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/address_map.h"
#include "formats/elf_layout.h"

namespace vantorel {
namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::uint64_t Hex(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 16); }

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

struct ToolSection {
  std::string name;
  std::uint64_t offset, size, address;
  bool loaded;
};

// readelf -SW: "[Nr] Name Type Address Off Size ES Flg Lk Inf Al", Flg possibly empty.
// The null entry and NOBITS sections hold no file bytes and are left out, as in the map.
std::vector<ToolSection> ReadelfSections(const std::string& readelf, const std::string& path) {
  std::vector<ToolSection> sections;
  std::istringstream out(RunCommand(readelf + " -SW '" + path + "'"));
  for (std::string line; std::getline(out, line);) {
    const std::size_t open = line.find("  ["), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos || line.find("[Nr]") != std::string::npos)
      continue;
    const std::vector<std::string> w = Words(line.substr(close + 1));
    if (w.size() < 9 || w[1] == "NULL" || w[1] == "NOBITS") continue;
    const std::string flags = w.size() == 10 ? w[6] : "";
    const bool alloc = flags.find('A') != std::string::npos;
    sections.push_back({w[0], Hex(w[3]), Hex(w[4]), alloc ? Hex(w[2]) : 0, alloc});
  }
  return sections;
}

std::vector<ToolSection> ReadelfLoads(const std::string& path) {
  std::vector<ToolSection> loads;
  std::istringstream out(RunCommand("readelf -lW '" + path + "'"));
  for (std::string line; std::getline(out, line);) {
    const std::vector<std::string> w = Words(line);
    if (w.size() < 6 || w[0] != "LOAD") continue;
    loads.push_back({"LOAD" + std::to_string(loads.size()), Hex(w[1]), Hex(w[4]), Hex(w[2]), true});
  }
  return loads;
}

void ExpectSameSections(const AddressMap& map, const std::vector<ToolSection>& expected) {
  ASSERT_FALSE(expected.empty()) << "the tool listed nothing";
  ASSERT_EQ(map.sections.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MappedSection& s = map.sections[i];
    const ToolSection& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(s.name, e.name);
    EXPECT_EQ(s.fileOffset, e.offset);
    EXPECT_EQ(s.size, e.size);
    EXPECT_EQ(s.loaded, e.loaded);
    if (e.loaded) {
      EXPECT_EQ(s.address, e.address);
    }
  }
}

struct ElfFile {
  const char* path;
  const char* readelf;  // the cross readelf where Debian has one, else the system's
  const char* line;
};

const ElfFile kElfFiles[] = {
    {"/usr/lib/x86_64-linux-gnu/libcrypto.so.3", "readelf", "ELF64 x86-64 little-endian"},
    {"/usr/bin/ls", "readelf", "ELF64 x86-64 little-endian"},
    {"/usr/mips-linux-gnu/lib/libc.so.6", "mips-linux-gnu-readelf", "ELF32 MIPS big-endian"},
    {"/usr/powerpc-linux-gnu/lib/libc.so.6", "readelf", "ELF32 PowerPC big-endian"},
    {"/usr/i686-linux-gnu/lib/libc.so.6", "readelf", "ELF32 i386 little-endian"},
};

std::string ReadelfFor(const ElfFile& f) {
  const std::string cross = f.readelf;
  return RunCommand("command -v " + cross).empty() ? std::string("readelf") : cross;
}

TEST(SystemElfFiles, SectionsEqualReadelfs) {
  for (const ElfFile& f : kElfFiles) {
    SCOPED_TRACE(f.path);
    if (!Exists(f.path)) {
      ADD_FAILURE() << "missing; scripts/install-deps installs it";
      continue;
    }
    const std::vector<std::uint8_t> bytes = ReadWhole(f.path);
    const AddressMap map = BuildAddressMap(bytes);
    EXPECT_EQ(map.Describe(), f.line);
    ExpectSameSections(map, ReadelfSections(ReadelfFor(f), f.path));
  }
}

// The same files with their section header table taken away (e_shoff and e_shnum
// zeroed, as a stripped firmware image has them) map by their LOAD segments.
TEST(SystemElfFiles, WithoutSectionHeadersLoadsEqualReadelfs) {
  char folder[] = "/tmp/vantorel-elf-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  for (const ElfFile& f : kElfFiles) {
    SCOPED_TRACE(f.path);
    if (!Exists(f.path)) continue;  // reported by the test above
    std::vector<std::uint8_t> bytes = ReadWhole(f.path);
    const bool wide = bytes[elf_layout::kClassAt] == elf_layout::kClass64;
    const elf_layout::HeaderFields& h = wide ? elf_layout::kHeader64 : elf_layout::kHeader32;
    std::fill_n(bytes.begin() + h.shoff, wide ? 8 : 4, 0);
    std::fill_n(bytes.begin() + h.shnum, 2, 0);
    std::fill_n(bytes.begin() + h.shstrndx, 2, 0);
    const std::string copy = std::string(folder) + "/stripped";
    std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ExpectSameSections(BuildAddressMap(bytes), ReadelfLoads(copy));
    std::remove(copy.c_str());
  }
  rmdir(folder);
}

// objdump -h: "Idx Name Size VMA LMA File-off Algn", then a line of flags. Size is the
// loaded size, which for PE is not the raw size the map keeps, so it is not compared.
TEST(WineDlls, LongSectionNamesAndAddressesEqualObjdumps) {
  for (const char* path : {"/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll",
                           "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ntdll.dll"}) {
    SCOPED_TRACE(path);
    if (!Exists(path)) {
      ADD_FAILURE() << "missing; scripts/install-deps installs Wine";
      continue;
    }
    const AddressMap map = BuildAddressMap(ReadWhole(path));
    std::istringstream out(RunCommand(std::string("objdump -h '") + path + "'"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(out, line);) {
      const std::vector<std::string> w = Words(line);
      if (w.size() == 7 && w[0].find_first_not_of("0123456789") == std::string::npos) rows.push_back(w);
    }
    ASSERT_EQ(map.sections.size(), rows.size());
    bool sawLongName = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i][1]);
      EXPECT_EQ(map.sections[i].name, rows[i][1]);
      EXPECT_EQ(map.sections[i].address, Hex(rows[i][3]));
      if (map.sections[i].size != 0) {
        EXPECT_EQ(map.sections[i].fileOffset, Hex(rows[i][5]));
      }
      sawLongName |= rows[i][1].size() > 8;
    }
    EXPECT_TRUE(sawLongName) << "a DLL with debug sections was expected";
  }
}

}  // namespace
}  // namespace vantorel
