// The Windows programs are linked large-address-aware, so a 32-bit process under a
// 64-bit Windows has 4 GiB of address space for the views of big files: the flag is
// read from the PE header of the console program and of the dialog beside it.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

#ifdef _WIN32
// The COFF header's Characteristics of the PE image at `path`; -1 when it is none.
int Characteristics(const std::string& path) {
  const Bytes image = ReadFileBytes(path);
  if (image.size() < 0x40) return -1;
  const std::size_t pe = image[0x3C] | (image[0x3D] << 8) | (image[0x3E] << 16) | (static_cast<std::size_t>(image[0x3F]) << 24);
  if (pe + 24 > image.size() || image[pe] != 'P' || image[pe + 1] != 'E') return -1;
  return image[pe + 22] | (image[pe + 23] << 8);
}

TEST(LargeAddressAware, BothProgramsMayUseTheWholeAddressSpace) {
  constexpr int kLargeAddressAware = 0x0020;
  const std::string program = VANTOREL_CLI_PATH;
  const std::string folder = program.substr(0, program.find_last_of("/\\") + 1);
  for (const std::string& exe : {program, folder + "vantorel.exe"}) {
    SCOPED_TRACE(exe);
    const int flags = Characteristics(exe);
    ASSERT_GE(flags, 0);
    EXPECT_NE(flags & kLargeAddressAware, 0);
  }
}
#endif

}  // namespace
}  // namespace vantorel::testing
