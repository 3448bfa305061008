#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantorel {
namespace {

// 01 02 ... 08, then "ab\0cd": the end of a table cuts the last name.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 'a', 'b', 0, 'c', 'd'};

// The database reads in order and the executable formats at offsets, in the file's byte
// order, through this one reader; every read past the end yields 0 and fails.
TEST(ByteReader, ReadsInEitherOrderAndNeverPastTheEnd) {
  struct Case {
    ByteOrder order;
    std::uint16_t u16At1;
    std::uint32_t u32At1;
    std::uint64_t u64At0;
    std::uint32_t u32InOrder;  // at 2, after a U16
    std::uint16_t lastU16;     // "cd"
  } cases[] = {
      {ByteOrder::Little, 0x0302, 0x05040302, 0x0807060504030201, 0x06050403, 0x6463},
      {ByteOrder::Big, 0x0203, 0x02030405, 0x0102030405060708, 0x03040506, 0x6364},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order == ByteOrder::Little ? "little" : "big");
    ByteReader at(kBytes, c.order);
    EXPECT_EQ(at.U16At(1), c.u16At1);
    EXPECT_EQ(at.U32At(1), c.u32At1);
    EXPECT_EQ(at.WordAt(1, false), c.u32At1);
    EXPECT_EQ(at.WordAt(0, true), c.u64At0);
    EXPECT_EQ(at.U32At(9), c.order == ByteOrder::Little ? 0x6463'0062u : 0x6200'6364u);
    EXPECT_TRUE(at.ok());
    EXPECT_EQ(at.U32At(10), 0u);  // one byte past the end
    EXPECT_FALSE(at.ok());
    EXPECT_EQ(at.U16At(1), c.u16At1);
    EXPECT_FALSE(at.ok()) << "a later read that fits does not clear the failure";
    at.ClearFailure();
    // An offset near 2^64, as a file may give, must not wrap round to the start.
    EXPECT_EQ(at.U16At(~std::uint64_t{0}), 0u);
    EXPECT_FALSE(at.ok());
    EXPECT_FALSE(at.Fits(1, ~std::uint64_t{0}));

    ByteReader in(kBytes, c.order);
    EXPECT_EQ(in.U16(), c.order == ByteOrder::Little ? 0x0201 : 0x0102);
    EXPECT_EQ(in.U32(), c.u32InOrder);
    in.Seek(8);
    EXPECT_EQ(in.CString(), "ab");
    EXPECT_EQ(in.position(), 11u);
    EXPECT_EQ(in.U16(), c.lastU16);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.U16(), 0u);
    EXPECT_FALSE(in.ok());
    in.ClearFailure();
    in.Seek(11);
    EXPECT_EQ(in.CString(), "") << "no NUL before the end";
    EXPECT_FALSE(in.ok());
    in.ClearFailure();
    in.Seek(14);
    EXPECT_FALSE(in.ok());
  }
}

TEST(ByteReader, NamesStopAtTheirNulTheirLimitOrTheEnd) {
  ByteReader in(kBytes);
  EXPECT_EQ(in.Name(8, 16), "ab");
  EXPECT_EQ(in.Name(8, 1), "a");
  EXPECT_EQ(in.Name(11, 16), "cd");
  EXPECT_EQ(in.Name(13, 16), "");
  EXPECT_EQ(in.Name(~std::uint64_t{0}, 16), "");
  EXPECT_TRUE(in.ok());
}

}  // namespace
}  // namespace vantorel
