/*
 * Defines the three group texts and the byte buffers whose hits the scan tests expect number by
 * number, so a value or offset changed here breaks those expectations. SetUp puts the groups into
 * the database before each test body runs.
 */
#include "tests/cli/scan_fixtures.h"

#include "tests/pe_builder.h"

namespace vantorel::testing {

const char* const kBetaDefinition =
    "name = \"Beta\"\n"
    "init = { 11111111, 22222222, 33333333 }\n";
const char* const kAlphaDefinition =
    "name = \"alpha\"\n"
    "calc = { AAAAAAAA, 22222222 }\n"
    "\"второй\" = { 44444444, AAAAAAAA }\n";
const char* const kZetaDefinition =
    "name = \"Zeta\"\n"
    "null = { 99999999 }\n";

Bytes PlainFile() {
  Bytes bytes(28, 0);
  PutValue(bytes, 0, kV1);
  // Offset 5 is no multiple of four, so the scan has to find values off alignment.
  PutValue(bytes, 5, kV2);
  PutValue(bytes, 12, kVA);
  PutValue(bytes, 16, kV4);
  PutValue(bytes, 20, kV2);
  PutValue(bytes, 24, kV3);
  return bytes;
}

Bytes PeFile(bool pe32Plus) {
  PeImage image;
  image.pe32Plus = pe32Plus;
  image.imageBase = pe32Plus ? kPe32PlusBase : kPe32Base;
  image.sections = {{".text", 0x1000, 0x200, 0x200, 0}, {".rdata$z", 0x2000, 0x200, 0x400, 0}};
  Bytes bytes = BuildPeImage(image);
  PutValue(bytes, 0x40, kVA);
  PutValue(bytes, 0x210, kV1);
  PutValue(bytes, 0x5FC, kV3);
  return bytes;
}

void ScanTest::SetUp() { AddGroups(kDatabase, {kBetaDefinition, kAlphaDefinition, kZetaDefinition}); }

}  // namespace vantorel::testing
