// A test seam for the database target: while a HeapBackedMappings object lives, every
// read-only file mapping the code under test makes is served from a heap block of
// exactly the file's length, so AddressSanitizer sees a read even one byte past the
// end (a real mapping rounds up to a page of zeros and hides it). Linux only; a no-op
// elsewhere. One thread.
#pragma once

namespace vantorel::fuzz {

class HeapBackedMappings {
 public:
  HeapBackedMappings();
  ~HeapBackedMappings();
  HeapBackedMappings(const HeapBackedMappings&) = delete;
  HeapBackedMappings& operator=(const HeapBackedMappings&) = delete;
  // Mappings served from the heap since this object was made; always 0 where the seam
  // does not exist.
  int served() const;
  static bool Available();
};

}  // namespace vantorel::fuzz
