// Every number the findings are judged by, in one place; docs/findings.md says why each
// has its value.
#pragma once

#include <cstdint>

namespace vantorel::finding_thresholds {

// Two hits of a group belong to one occurrence when the later starts at most this many
// bytes after the earlier: 16 words, enough for a table of 64-bit entries read as halves
// (stride 8), for structures of a few fields around each value, for the words a database
// leaves out of a table (zero, masks) and for constants placed in code as immediates.
inline constexpr std::uint32_t kMaxGap = 64;

// A group is judged present when the chance of its best occurrence is below this. The
// chance is already an upper bound over every window of the file; with about 70 groups
// in two byte orders a file gets some 140 verdicts, so the bound on any false verdict in
// a file is about 140 x 1e-6, which keeps 999 of 1,000 files without one.
inline constexpr double kPresentChance = 1e-6;

// Low-information values (IsWeakValue) are left out of the co-occurrence bound:
// structured data (tables of small integers, palettes, bitmaps, byte sequences) holds
// runs of them whatever their count in the file. An occurrence speaks for them only by
// filling its words: the fill bound takes each 4-byte slot after the first to hold a
// distinct value of the group with this probability, which no run of structured data
// seen beats (tables of small integers and export addresses reach a quarter).
inline constexpr double kFillSlotChance = 0.5;
// Distances a lattice of slots may have (4 .. kMaxGap in steps of 4): the fill bound's
// count of tries, besides the windows.
inline constexpr double kFillStrides = kMaxGap / 4;
// Numbers with at most this many significant bits between their lowest and highest set
// bit are weak (0x00000500, 0x0000C181): a 16-bit number in a 32-bit word is what
// tables of small integers, symbol tables and 16-bit data are made of.
inline constexpr int kWeakSignificantBits = 16;

// A table of a group inside a table of a group taken before it, with no more distinct
// values, is that other group's unless it holds at least this many times the share of
// the values of the blocks it touches: SHA-256's K array is all of SHA-256's K block and
// two fifths of SHA-512's, while a table and its bytes-swapped twin, or BLAKE2b's IV and
// SHA-512's, hold the same share of each.
inline constexpr double kOwnTableShare = 1.5;

// An occurrence that holds a table of another group takes that table's chance (see
// FindingsBuilder::LendTableChances) only when it reaches at most this many bytes past
// the table: four words more at most, as SHA-1's five initial words hold MD5's four.
// Tables laid end to end (DES's byte permutations) are not one table read twice.
inline constexpr std::uint32_t kLendReach = 16;

// Bytes in arithmetic progression are weak when the step is at most this (either way).
inline constexpr int kWeakProgressionStep = 8;

// A run of consecutive hits at one distance that holds every value of each block it
// touches, each once, is a table laid out whole; it is judged by its own bound from this
// many values on (four words: an S-box of 16 bytes, an initial state).
inline constexpr std::uint32_t kMinWholeValues = 4;

// An occurrence is judged by three bounds (co-occurrence, fill, whole run), each paying
// for having tried the others by a share of the chance (a weighted union bound): the
// whole run, far the strongest where it applies (a whole table of 16 words gives 1e-50),
// takes this small share, the other two half of the rest each, so that their chances
// stay within a tenth of a percent of twice the smaller.
inline constexpr double kWholeRunShare = 1.0 / 1024;
inline constexpr double kCoOccurrenceFactor = 2.0 / (1.0 - kWholeRunShare);  // and the fill's
inline constexpr double kWholeRunFactor = 1.0 / kWholeRunShare;

// Chances below this are shown as "< 1e-12": the bound is not meant to be read closer.
inline constexpr double kChanceFloor = 1e-12;

}  // namespace vantorel::finding_thresholds
