// The results of the database file's load and save and of the definition parser: a
// small integer that is also the index of the text describing it in the program's
// message table, so a front end shows a result by looking up the number itself. Only
// numbers live here; the texts belong to the front ends.
#pragma once

namespace vantorel {

using StatusCode = int;
inline constexpr StatusCode kStatusCannotLoad = 1;  // database cannot be opened or mapped
inline constexpr StatusCode kStatusCannotSave = 2;  // database cannot be created or written
inline constexpr StatusCode kStatusDamaged = 5;     // not a database file, or a damaged one
inline constexpr StatusCode kStatusOk = 6;          // success

// The definition parser's checking pass: the first error found.
inline constexpr StatusCode kStatusNoNameIdentifier = 7;    // first token is not "name"
inline constexpr StatusCode kStatusNoEquals = 8;            // "=" expected
inline constexpr StatusCode kStatusNoQuote = 9;             // group name lacks its quote
inline constexpr StatusCode kStatusNoQuotedString = 10;     // text ends before the name
inline constexpr StatusCode kStatusNoDescription = 11;      // keyword or string expected
inline constexpr StatusCode kStatusUnknownIdentifier = 12;  // not init, calc or null
inline constexpr StatusCode kStatusNoOpenBrace = 13;        // "{" expected
inline constexpr StatusCode kStatusNoCloseBrace = 14;       // text ends inside a list
inline constexpr StatusCode kStatusBadNumber = 15;          // not a 32-bit hex number
inline constexpr StatusCode kStatusNoNumber = 16;           // "}" right after "{" or ","

}  // namespace vantorel
