/*
 * Builds small ELF, Mach-O, universal and PE images in memory and checks how file offsets turn
 * into sections and addresses. The tests fill in an image description, turn it into bytes with a
 * builder and pass those through MapOf; the map is then checked by its format, its Describe text
 * and its section names, while ExpectLocations looks offsets up through Locate. Damage is made by
 * cutting or patching the bytes of a good image, to see which sections survive and when the file
 * counts as plain data.
 */
#include "formats/address_map.h"

#include <gtest/gtest.h>

#include "tests/format_builders.h"
#include "tests/pe_builder.h"

namespace vantorel {
namespace {

using namespace testing;

// The map of a copy of exactly these bytes, so a read past the end reaches no spare
// capacity and the address sanitizer sees it.
AddressMap MapOf(const std::vector<std::uint8_t>& bytes) {
  const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
  return BuildAddressMap(exact);
}

// One lookup and its answer. An offset can be located and still have no address, as in a section
// that is in the file but not loaded. When located is false, address and section are not compared.
struct Expected {
  const char* what;
  std::uint64_t offset;
  bool located;
  std::optional<std::uint64_t> address;
  std::string section;
};

void ExpectLocations(const AddressMap& map, const std::vector<Expected>& cases) {
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Location> where = map.Locate(c.offset);
    // ASSERT_EQ returns from this helper only: after a mismatch the remaining cases are skipped,
    // but the calling test goes on.
    ASSERT_EQ(where.has_value(), c.located);
    if (!where) continue;
    EXPECT_EQ(where->address, c.address);
    // The index must be checked before it is used as a subscript. A raw map reports section -1, so
    // its lookups cannot go through this helper.
    ASSERT_GE(where->section, 0);
    EXPECT_EQ(map.sections[static_cast<std::size_t>(where->section)].name, c.section);
  }
}

// .bss and .comment both start at file offset 0x1180, so a lookup at 0x1190 gives .comment only if
// .bss, whose type 8 means it has no bytes in the file, stays out of the map. The single load
// segment supplies the image base 0x400000.
ElfImage LibraryLikeElf(bool wide, bool big, std::uint16_t machine) {
  ElfImage image;
  image.wide = wide;
  image.big = big;
  image.machine = machine;
  image.sections = {
      {".text", 1, 6, 0x401000, 0x1000, 0x100},
      {".rodata", 1, 2, 0x402000, 0x1100, 0x80},
      {".bss", 8, 3, 0x403000, 0x1180, 0x1000},  // no bytes in the file
      {".comment", 1, 0, 0, 0x1180, 0x20},        // not loaded: no address
  };
  image.segments = {{1, 0, 0x400000, 0x1180, 0x1000}};
  return image;
}

TEST(ElfAddressMap, SectionsOfBothClassesAndByteOrders) {
  struct Case {
    bool wide, big;
    std::uint16_t machine;
    const char* line;
  };
  // The four cases pair each class with each byte order, so a field read at the wrong width or in
  // the wrong order shows up in at least one of them.
  for (const Case& c : {Case{true, false, 62, "ELF64 x86-64 little-endian"},
                        Case{false, true, 8, "ELF32 MIPS big-endian"},
                        Case{false, false, 40, "ELF32 ARM little-endian"},
                        Case{true, true, 21, "ELF64 PowerPC64 big-endian"}}) {
    SCOPED_TRACE(c.line);
    const AddressMap map = MapOf(BuildElf(LibraryLikeElf(c.wide, c.big, c.machine)));
    EXPECT_EQ(map.format, FileFormat::Elf);
    EXPECT_EQ(map.Describe(), c.line);
    EXPECT_EQ(map.bits, c.wide ? 64 : 32);
    EXPECT_EQ(map.imageBase, 0x400000u);
    std::vector<std::string> names;
    for (const MappedSection& s : map.sections) names.push_back(s.name);
    // .bss is left out, and .shstrtab appears although the description does not list it: the
    // builder adds the name table as the last section.
    EXPECT_EQ(names, (std::vector<std::string>{".text", ".rodata", ".comment", ".shstrtab"}));
    ExpectLocations(map, {{"headers: no section", 0x10, false, {}, ""},
                          {"first byte of .text", 0x1000, true, 0x401000, ".text"},
                          {"last byte of .text", 0x10FF, true, 0x4010FF, ".text"},
                          {"inside .rodata", 0x1140, true, 0x402040, ".rodata"},
                          {"not loaded", 0x1190, true, std::nullopt, ".comment"}});
  }
}

TEST(ElfAddressMap, ExtendedSectionCountsReadFromTheFirstHeader) {
  ElfImage image = LibraryLikeElf(true, false, 62);
  // In ELF's extended numbering the file header's own fields do not hold the section count and
  // name table index; the first, otherwise null, section header does. The same four sections must
  // come out as with ordinary counts.
  image.extendedCounts = true;
  const AddressMap map = MapOf(BuildElf(image));
  ASSERT_EQ(map.sections.size(), 4u);
  EXPECT_EQ(map.sections[1].name, ".rodata");
  ExpectLocations(map, {{"inside .rodata", 0x1100, true, 0x402000, ".rodata"}});
}

TEST(ElfAddressMap, WithoutSectionHeadersTheLoadSegmentsAreMapped) {
  ElfImage image;
  image.wide = false;
  image.big = true;
  image.machine = 20;
  image.withSectionTable = false;
  image.segments = {{1, 0, 0x10000000, 0x800, 0x10000},
                    {4, 0x100, 0x10000100, 0x20, 4},  // PT_NOTE: not numbered
                    {1, 0x800, 0x10010800, 0x300, 0x10000}};
  const AddressMap map = MapOf(BuildElf(image));
  EXPECT_EQ(map.Describe(), "ELF32 PowerPC big-endian");
  EXPECT_EQ(map.imageBase, 0x10000000u);
  // Offset 0x104 also lies in the note segment, yet the answer is LOAD0. Numbers count load
  // segments only, so the third table entry is LOAD1. That segment ends at 0x800 + 0x300 = 0xB00,
  // which is the first offset outside it.
  ExpectLocations(map, {{"first segment", 0x104, true, 0x10000104, "LOAD0"},
                        {"second segment", 0x900, true, 0x10010900, "LOAD1"},
                        {"past both", 0xB00, false, {}, ""}});
}

TEST(ElfAddressMap, DamagedTablesKeepWhatLiesInsideTheFile) {
  std::size_t table = 0;
  // The builder reports through its second argument where the section header table starts, and the
  // cuts below are measured from there.
  const std::vector<std::uint8_t> whole = BuildElf(LibraryLikeElf(true, false, 62), &table);
  struct Case {
    const char* what;
    std::size_t length;
    std::vector<std::string> names;
  };
  // The table holds six entries: the null one, the four described sections and the name table.
  const std::size_t entry = elf_layout::kSection64.entrySize;
  for (const Case& c : {
           // Cut after the null entry and .text: only .text is whole, and the name
           // table's header (the last) is gone, so it has no name.
           Case{"table cut", table + 2 * entry + 10, {""}},
           // The table begins past the end: the segments map the file instead.
           Case{"table gone", table - 1, {"LOAD0"}},
       }) {
    SCOPED_TRACE(c.what);
    const AddressMap map = MapOf({whole.begin(), whole.begin() + static_cast<long>(c.length)});
    std::vector<std::string> names;
    for (const MappedSection& s : map.sections) names.push_back(s.name);
    EXPECT_EQ(names, c.names);
  }
  // Cut inside the name table's header: the sections keep their ranges, without names.
  const AddressMap nameless = MapOf({whole.begin(), whole.begin() + static_cast<long>(table + 6 * entry - 1)});
  // .bss is still recognised without its name, since its type alone excludes it. The name table's
  // own header is incomplete, so that section is missing too.
  ASSERT_EQ(nameless.sections.size(), 3u);  // .text, .rodata, .comment
  EXPECT_EQ(nameless.sections[1].name, "");
  ExpectLocations(nameless, {{"inside .rodata", 0x1100, true, 0x402000, ""}});

  // Too short for the header, wrong class, wrong byte order: plain data.
  std::vector<std::uint8_t> other = whole;
  other[elf_layout::kClassAt] = 3;
  EXPECT_EQ(MapOf(other).format, FileFormat::PlainData);
  other = whole;
  other[elf_layout::kDataAt] = 0;
  EXPECT_EQ(MapOf(other).format, FileFormat::PlainData);
  // 40 bytes are fewer than the 64 of a 64-bit ELF header.
  EXPECT_EQ(MapOf({whole.begin(), whole.begin() + 40}).format, FileFormat::PlainData);
}

TEST(ElfAddressMap, ThirtyTwoBitAddressesWrap) {
  ElfImage image;
  image.wide = false;
  // Offset 0x200 is 0x100 bytes into the section, and 0xFFFFFF00 + 0x100 is 2^32, which must come
  // out as address 0 and not as a missing address.
  image.sections = {{".top", 1, 2, 0xFFFFFF00, 0x100, 0x200}};
  const AddressMap map = MapOf(BuildElf(image));
  ExpectLocations(map, {{"below 2^32", 0x1FF, true, 0xFFFFFFFF, ".top"},
                        {"wrapped", 0x200, true, 0x0, ".top"}});
}

// The base image for the Mach-O tests, with five load commands: one extra, then four segments.
// __PAGEZERO occupies no file bytes and must not be mapped; __LINKEDIT has bytes but no sections,
// so it is mapped as a whole under its segment name.
MachOImage Arm64Executable() {
  MachOImage image;
  image.extraCommands = 1;
  image.segments = {
      {"__PAGEZERO", 0, 0x100000000, 0, 0, {}},
      {"__TEXT", 0x100000000, 0x4000, 0, 0x4000,
       {{"__TEXT", "__text", 0x100000400, 0x200, 0x400, 0x80000400},
        {"__TEXT", "__const", 0x100000600, 0x100, 0x600, 0}}},
      {"__DATA", 0x100004000, 0x4000, 0x4000, 0x1000,
       {{"__DATA", "__data", 0x100004000, 0x80, 0x4000, 0},
        {"__DATA", "__bss", 0x100004080, 0x1000, 0, 0x1}}},  // zero-filled: not in the file
      {"__LINKEDIT", 0x100008000, 0x4000, 0x5000, 0x100, {}},
  };
  return image;
}

TEST(MachOAddressMap, ThinImagesOfBothWordSizesAndByteOrders) {
  const AddressMap arm = MapOf(BuildMachO(Arm64Executable()));
  EXPECT_EQ(arm.format, FileFormat::MachO);
  EXPECT_EQ(arm.Describe(), "Mach-O arm64");
  EXPECT_EQ(arm.bits, 64);
  // The base is that of __TEXT, not the address 0 of __PAGEZERO.
  EXPECT_EQ(arm.imageBase, 0x100000000u);
  std::vector<std::string> names;
  for (const MappedSection& s : arm.sections) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"__TEXT,__text", "__TEXT,__const", "__DATA,__data", "__LINKEDIT"}));
  ExpectLocations(arm, {{"load commands", 0x40, false, {}, ""},
                        {"code", 0x410, true, 0x100000410, "__TEXT,__text"},
                        {"constants", 0x6FF, true, 0x1000006FF, "__TEXT,__const"},
                        {"data", 0x4010, true, 0x100004010, "__DATA,__data"},
                        {"link edit", 0x5004, true, 0x100008004, "__LINKEDIT"}});

  // A 32-bit big-endian image takes the other header and command layouts.
  MachOImage ppc;
  ppc.wide = false;
  ppc.big = true;
  ppc.cpu = 18;
  ppc.segments = {{"__TEXT", 0x1000, 0x1000, 0, 0x1000, {{"__TEXT", "__cstring", 0x1800, 0x100, 0x800, 2}}}};
  const AddressMap old = MapOf(BuildMachO(ppc));
  EXPECT_EQ(old.Describe(), "Mach-O ppc");
  EXPECT_EQ(old.byteOrder, ByteOrder::Big);
  EXPECT_EQ(old.bits, 32);
  ExpectLocations(old, {{"strings", 0x810, true, 0x1810, "__TEXT,__cstring"}});
}

TEST(MachOAddressMap, UniversalFilesMapEachSliceAtItsOffset) {
  MachOImage intel = Arm64Executable();
  intel.cpu = 0x01000007;
  const std::vector<std::uint8_t> fat =
      BuildUniversal({{0x01000007, 3, BuildMachO(intel)}, {0x0100000C, 0, BuildMachO(Arm64Executable())}});
  const AddressMap map = MapOf(fat);
  EXPECT_EQ(map.format, FileFormat::MachOUniversal);
  EXPECT_EQ(map.Describe(), "Mach-O universal (x86_64, arm64)");
  ASSERT_EQ(map.slices.size(), 2u);
  EXPECT_EQ(map.slices[1].fileOffset, 0x7000u);
  // Both slices hold the same addresses, so only the architecture prefix of the section name tells
  // the two results apart. Offsets inside a slice count from its start: 0x7000 + 0x610 lies 0x10
  // into __const at 0x600.
  ExpectLocations(map, {{"universal header", 0x10, false, {}, ""},
                        {"first slice", 0x1000 + 0x610, true, 0x100000610, "x86_64:__TEXT,__const"},
                        {"second slice", 0x7000 + 0x610, true, 0x100000610, "arm64:__TEXT,__const"}});

  // Each slice wraps at its own word size: an x86_64 slice after an i386 one keeps its
  // addresses above 4 GiB.
  MachOImage i386;
  i386.wide = false;
  i386.cpu = 7;
  // Offset 0x900 is 0x100 into a section placed at 0xFFFFFF00, so its 32-bit address wraps to 0.
  i386.segments = {{"__TEXT", 0x1000, 0x1000, 0, 0x1000, {{"__TEXT", "__const", 0xFFFFFF00, 0x200, 0x800, 0}}}};
  const AddressMap mixed =
      MapOf(BuildUniversal({{7, 3, BuildMachO(i386)}, {0x01000007, 3, BuildMachO(intel)}}));
  EXPECT_EQ(mixed.Describe(), "Mach-O universal (i386, x86_64)");
  ASSERT_EQ(mixed.slices.size(), 2u);
  ExpectLocations(mixed, {{"i386 slice wraps", 0x1000 + 0x900, true, 0x0, "i386:__TEXT,__const"},
                          {"x86_64 slice does not", mixed.slices[1].fileOffset + 0x610, true, 0x100000610,
                           "x86_64:__TEXT,__const"}});

  // A second slice that points past the end is left out; a Java class file, which opens
  // with the same magic and a version of 45 or more, is not a universal file.
  std::vector<std::uint8_t> cut(fat.begin(), fat.begin() + 0x7000);
  // The header still lists two slices, but the file now ends exactly where the second would begin.
  EXPECT_EQ(MapOf(cut).slices.size(), 1u);
  // The bytes 00 00 00 34 are the class file version, 52, in the place where a universal header
  // keeps its slice count.
  std::vector<std::uint8_t> javaClass = {0xCA, 0xFE, 0xBA, 0xBE, 0x00, 0x00, 0x00, 0x34, 0x00, 0x10};
  javaClass.resize(64);
  EXPECT_EQ(MapOf(javaClass).format, FileFormat::PlainData);
}

TEST(MachOAddressMap, DamagedLoadCommandsStopTheWalk) {
  const std::vector<std::uint8_t> good = BuildMachO(Arm64Executable());
  // Start of the __PAGEZERO command, which is 72 bytes long as it has no sections; __TEXT follows
  // it.
  const std::size_t segments = macho_layout::kHeaderSize64 + 24;  // after the LC_UUID
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    std::size_t sections;
  };
  // A command of size 0 would never move the walk forward, so nothing after it is read. The second
  // case ends ten bytes into __TEXT, before any mapped section. In the third, the count of 1000 is
  // limited by the command's own size, so both real __TEXT sections and the later segments remain.
  // With four of five commands read, only __LINKEDIT is lost.
  for (const Case& c : {Case{"first command of size 0", macho_layout::kHeaderSize64 + 4, 0, 0},
                        Case{"commands said to end inside the second", macho_layout::kCommandsSizeAt,
                             24 + 72 + 10, 0},
                        Case{"segment with more sections than its size holds", segments + 72 + 64, 1000, 4},
                        Case{"command count one short", macho_layout::kCommandCountAt, 4, 3}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    PutNumber(bytes, c.at, c.value, 4, false);
    const AddressMap map = MapOf(bytes);
    EXPECT_EQ(map.format, FileFormat::MachO);
    EXPECT_EQ(map.sections.size(), c.sections);
  }
  // A header cut short is not a Mach-O image.
  EXPECT_EQ(MapOf({good.begin(), good.begin() + 20}).format, FileFormat::PlainData);
}

// A PE image whose section table and string table come from a GNU linker's habits.
std::vector<std::uint8_t> PeWithStringTable(const std::vector<std::string>& names, const std::string& strings,
                                            bool withSymbols) {
  PeImage image;
  image.imageBase = 0x7BC00000;
  // Section i gets address 0x1000 * (i + 1) and file offset 0x400 + 0x200 * i, so the second one
  // starts at offset 0x600 and address 0x2000 above the base.
  for (std::size_t i = 0; i < names.size(); ++i)
    image.sections.push_back({names[i], static_cast<std::uint32_t>(0x1000 * (i + 1)), 0x200,
                              static_cast<std::uint32_t>(0x400 + 0x200 * i)});
  std::vector<std::uint8_t> bytes = BuildPeImage(image);
  const std::size_t symbols = bytes.size();
  const std::size_t h = image.lfanew;
  // Without symbols the string bytes are still appended below, but the header is not made to point
  // at them.
  if (withSymbols) {
    // From the PE signature, 12 is the COFF header's symbol table offset and 16 its symbol count.
    // The string table has no pointer of its own: it is found right behind the symbols.
    Put32(bytes, h + 12, static_cast<std::uint32_t>(symbols));
    Put32(bytes, h + 16, 2);  // two symbols of 18 bytes, then the string table
  }
  bytes.resize(symbols + 36);
  // The table's size includes these four bytes, so the first string is at offset 4.
  Put32(bytes, symbols + 36, static_cast<std::uint32_t>(4 + strings.size()));
  for (char c : strings) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

TEST(PeAddressMap, LongNamesComeFromTheStringTable) {
  // The strings start at offsets 4, 14 and 26: 4 + 9 characters + NUL is 14, and 14 + 11 + NUL is
  // 26. The NULs are added as single characters because a literal would end at the first one.
  const std::string strings = std::string(".eh_frame") + '\0' + ".debug_info" + '\0' + "cut";
  const std::vector<std::uint8_t> bytes =
      PeWithStringTable({".text", "/4", "/14", "/26", "/999", "/4x", "/26"}, strings, true);
  const AddressMap map = MapOf(bytes);
  EXPECT_EQ(map.Describe(), "PE32 i386, base 0x7BC00000");
  std::vector<std::string> names;
  for (const MappedSection& s : map.sections) names.push_back(s.name);
  // "/26" names a string cut by the end of the table and the file.
  EXPECT_EQ(names, (std::vector<std::string>{".text", ".eh_frame", ".debug_info", "cut", "/999", "/4x", "cut"}));
  ExpectLocations(map, {{"long-named section", 0x610, true, 0x7BC02010, ".eh_frame"}});

  // Without a symbol table there is no string table to look in.
  const AddressMap bare = MapOf(PeWithStringTable({"/4"}, strings, false));
  ASSERT_EQ(bare.sections.size(), 1u);
  EXPECT_EQ(bare.sections[0].name, "/4");
}

TEST(AddressMap, RawDataAndPlainData) {
  const AddressMap raw = RawAddressMap(0x08000000);
  EXPECT_EQ(raw.Describe(), "raw, base 0x08000000");
  const std::optional<Location> where = raw.Locate(0x1234);
  ASSERT_TRUE(where);
  EXPECT_EQ(where->address, 0x08001234u);
  // Raw data has an address for an offset but no section, hence -1.
  EXPECT_EQ(where->section, -1);

  // 0x7F is the first byte of the ELF magic, but the bytes after it do not match, so no format is
  // recognised.
  const AddressMap plain = MapOf(std::vector<std::uint8_t>(100, 0x7F));
  EXPECT_EQ(plain.Describe(), "plain data");
  EXPECT_FALSE(plain.HasAddresses());
  EXPECT_FALSE(plain.Locate(10));
}

}  // namespace
}  // namespace vantorel
