// Reading the whole of standard input as bytes (binary mode on Windows), for `scan -`
// and `check -`.
#pragma once

#include <cstdint>
#include <string>

namespace vantorel::cli {

enum class InputRead { Ok, Closed, TooLarge, Failed };

// Appends standard input to `out`, up to `limit` bytes: TooLarge when there is more,
// Closed when there is no standard input at all, Failed with the system's reason in
// `errorText` when a read fails.
InputRead ReadStandardInput(std::string& out, std::uint64_t limit, std::string& errorText);

}  // namespace vantorel::cli
