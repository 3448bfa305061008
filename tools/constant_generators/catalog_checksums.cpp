/*
 * Lists the lookup tables of common CRCs as groups of 32-bit words. A generator is chosen by shift
 * direction and gets the polynomial in the matching bit order together with the CRC's width.
 * Results are stored as they come, packed two 16-bit entries a word, or split into 64-bit halves,
 * low half first. The sliced variants push an empty group and then fill it through groups.back(),
 * so nothing may be pushed in between.
 */
#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/crc_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"

namespace vantorel::generators {

// A quick check for any plain byte table here: entry 0 is 0, and the polynomial itself stands at
// entry 0x80 when shifting right and at entry 1 when shifting left.
std::vector<ConstantGroup> ChecksumGroups() {
  std::vector<ConstantGroup> groups;
  // The polynomial must be in reflected form for this generator. Entry 0x80 is 0xEDB88320, since
  // its single bit reaches the low end on the eighth shift, and entry 1 is 0x77073096.
  groups.push_back({"crc32",
                    "CRC-32 (reflected 0xEDB88320, 32-bit entries)",
                    {"CRC-32 of zlib, gzip, PNG, ZIP and Ethernet: the byte table of the reflected",
                     "polynomial 0xEDB88320 (0x04C11DB7 bit-reversed)."},
                    {{"byte table, shifting right: table[n] = CRC of the byte n",
                      ReflectedCrcTable(0xEDB88320u, 32)}}});
  // Pushed with no blocks; the scope below adds them.
  groups.push_back({"crc32_slicing",
                    "CRC-32 (reflected 0xEDB88320, slicing-by-8 tables 1-7, 32-bit entries)",
                    {"The tables 1 to 7 that slicing-by-8 (and zlib's braided code) adds to the",
                     "CRC-32 byte table; table 0 is the group CRC-32 (reflected 0xEDB88320, 32-bit entries)."},
                    {}});
  {
    // Asks for eight tables, of which the first repeats the group above and is passed over by
    // starting k at 1. That leaves seven blocks of 256 words, and the label's number equals the
    // table's index.
    const auto tables = ReflectedCrcSlicingTables(0xEDB88320u, 8);
    for (unsigned k = 1; k < 8; ++k) {
      groups.back().blocks.push_back(
          {"slicing table " + std::to_string(k) + ": a byte " + std::to_string(k) + " places back",
           {tables.begin() + 256 * k, tables.begin() + 256 * (k + 1)}});
    }
  }
  // Same shape as CRC-32; the polynomial alone separates the two, so entry 0x80 is 0x82F63B78.
  groups.push_back({"crc32c",
                    "CRC-32C (Castagnoli, reflected 0x82F63B78, 32-bit entries)",
                    {"CRC-32C of iSCSI, SCTP, ext4 and Btrfs: the byte table of the reflected",
                     "Castagnoli polynomial 0x82F63B78 (0x1EDC6F41 bit-reversed)."},
                    {{"byte table, shifting right: table[n] = CRC of the byte n",
                      ReflectedCrcTable(0x82F63B78u, 32)}}});
  // Takes the polynomial unreflected, because the register shifts left: entry 1 is 0x04C11DB7.
  groups.push_back({"crc32_bzip2",
                    "CRC-32/BZIP2 (normal 0x04C11DB7, 32-bit entries)",
                    {"CRC-32 shifting left, as bzip2, MPEG-2 and the POSIX cksum compute it: the",
                     "byte table of the polynomial 0x04C11DB7."},
                    {{"byte table, shifting left: table[n] = CRC of the byte n",
                      NormalCrcTable(0x04C11DB7u, 32)}}});
  // The values fit 16 bits, so the upper half of each word is 0: entry 1 is 0x0000C0C1.
  groups.push_back(
      {"crc16_arc",
       "CRC-16/ARC (reflected 0xA001, 32-bit entries)",
       {"CRC-16 of ARC, LHA and Modbus: the byte table of the reflected polynomial",
        "0xA001 (0x8005 bit-reversed), as implementations that keep it in 32-bit",
        "words store it."},
       {{"byte table, shifting right, as 32-bit words", ReflectedCrcTable(0xA001u, 16)}}});
  // Entry 1 is 0x00001021, the polynomial itself.
  groups.push_back(
      {"crc16_ccitt",
       "CRC-16/CCITT (normal 0x1021, 32-bit entries)",
       {"CRC-16 of XMODEM, X.25 and HDLC shifting left: the byte table of the",
        "polynomial 0x1021, as implementations that keep it in 32-bit words store it."},
       {{"byte table, shifting left, as 32-bit words", NormalCrcTable(0x1021u, 16)}}});
  // Same polynomial as the CCITT group but bit-reversed, so entry 0x80 is 0x00008408 and the two
  // tables differ.
  groups.push_back(
      {"crc16_kermit",
       "CRC-16/KERMIT (reflected 0x8408, 32-bit entries)",
       {"CRC-16 of Kermit and Bluetooth shifting right: the byte table of the reflected",
        "polynomial 0x8408 (0x1021 bit-reversed), as 32-bit words."},
       {{"byte table, shifting right, as 32-bit words", ReflectedCrcTable(0x8408u, 16)}}});
  // Most CRC-16 code keeps its table as 16-bit entries: those forms, two entries a word.
  auto sixteenBit = [](const std::vector<std::uint32_t>& table) {
    // Narrows each word to 16 bits, which is lossless only for tables made with width 16; a wider
    // CRC would lose its upper bits without notice. 256 entries become 128 words.
    std::vector<std::uint16_t> entries(table.begin(), table.end());
    return PackSixteenBit(entries.data(), entries.size());
  };
  // Calls the generator with the same arguments as crc16_arc, so only the storage differs.
  groups.push_back({"crc16_arc_16",
                    "CRC-16/ARC (reflected 0xA001, 16-bit entries)",
                    {"CRC-16 of ARC, LHA and Modbus: the byte table of the reflected polynomial",
                     "0xA001 as 16-bit entries, two a word."},
                    {{"byte table, shifting right, two entries a word",
                      sixteenBit(ReflectedCrcTable(0xA001u, 16))}}});
  groups.push_back({"crc16_ccitt_16",
                    "CRC-16/CCITT (normal 0x1021, 16-bit entries)",
                    {"CRC-16 of XMODEM, X.25 and HDLC shifting left: the byte table of the",
                     "polynomial 0x1021 as 16-bit entries, two a word."},
                    {{"byte table, shifting left, two entries a word",
                      sixteenBit(NormalCrcTable(0x1021u, 16))}}});
  groups.push_back({"crc16_kermit_16",
                    "CRC-16/KERMIT (reflected 0x8408, 16-bit entries)",
                    {"CRC-16 of Kermit, Bluetooth and the CCITT CRC shifting right: the byte",
                     "table of the reflected polynomial 0x8408 as 16-bit entries, two a word."},
                    {{"byte table, shifting right, two entries a word",
                      sixteenBit(ReflectedCrcTable(0x8408u, 16))}}});
  // Listed in the 16-bit form alone, unlike the three CRC-16s above. Entry 1 is 0x8BB7.
  groups.push_back({"crc16_t10dif",
                    "CRC-16/T10-DIF (normal 0x8BB7, 16-bit entries)",
                    {"CRC-16 of the SCSI Data Integrity Field (T10 DIF): the byte table of the",
                     "polynomial 0x8BB7 shifting left, as 16-bit entries, two a word."},
                    {{"byte table, shifting left, two entries a word",
                      sixteenBit(NormalCrcTable(0x8BB7u, 16))}}});
  // Shifted by 8 the polynomial is 0x864CFB00, and with its bytes reversed 0x00FB4C86, which is
  // entry 1 of the byte table.
  groups.push_back({"crc24_openpgp",
                    "CRC-24/OpenPGP (normal 0x864CFB shifted by 8, slicing-by-4 tables, bytes swapped)",
                    {"CRC-24 of OpenPGP's ASCII armor (polynomial 0x864CFB) as libgcrypt computes it",
                     "four bytes at a time: each entry of the byte table times x^8, its bytes",
                     "reversed, so that the register shifts right; tables 1 to 3 advance a byte",
                     "1 to 3 places further back."},
                    {}});
  {
    // 24 is the CRC's width and 4 the number of tables, 1,024 words in all.
    const auto tables = SwappedNormalCrcSlicingTables(0x864CFBu, 24, 4);
    // Table 0 is kept here, unlike in the CRC-32 slicing group, because no other group lists it.
    groups.back().blocks.push_back(
        {"byte table: table[n] = CRC of the byte n", {tables.begin(), tables.begin() + 256}});
    for (unsigned k = 1; k < 4; ++k) {
      groups.back().blocks.push_back(
          {"slicing table " + std::to_string(k) + ": a byte " + std::to_string(k) + " places back",
           {tables.begin() + 256 * k, tables.begin() + 256 * (k + 1)}});
    }
  }
  // Each entry gives two words: entry 0x80 appears as 0xD7870F42 followed by 0xC96C5795, and the
  // table takes 512 words.
  groups.push_back(
      {"crc64_xz",
       "CRC-64/XZ (reflected 0xC96C5795D7870F42, 64-bit entries)",
       {"CRC-64 of xz and liblzma: the byte table of the reflected ECMA-182 polynomial",
        "0xC96C5795D7870F42, each 64-bit entry as its low and high 32-bit half."},
       {{"byte table, shifting right (low, high half)",
         Halves(ReflectedCrc64Table(0xC96C5795D7870F42ull))}}});
  return groups;
}

}  // namespace vantorel::generators
