#pragma once

#include <string>
#include <string_view>

// Turning the bytes of a text file into the UTF-8 the program works in. Players' files come from
// lottery sites and old Windows tools, so they are UTF-8 (with or without a byte-order mark),
// UTF-16 with a byte-order mark, or the GBK code page.

bool isValidUtf8(std::string_view bytes);

// Bytes in the named encoding (an iconv name such as "UTF-16LE") to UTF-8. A byte that starts no
// valid character becomes U+FFFD, so the result is always valid UTF-8; sets *complete to false
// when that happened. Throws StoreError when the system cannot convert from the encoding at all;
// every function below converts through this one and throws the same.
std::string convertToUtf8(std::string_view bytes, const char *encoding, bool *complete = nullptr);

// GBK bytes to UTF-8. Decoded as GB18030, which reads every GBK text the same way and also knows
// the few characters GBK lacks, and with Windows' code page 936 the single byte 0x80 is the euro
// sign. A byte that starts no valid character becomes U+FFFD, so the result is always valid
// UTF-8. Sets *complete to false when that happened.
std::string gbkToUtf8(std::string_view gbk, bool *complete = nullptr);

// The file's text as UTF-8 without a byte-order mark: a UTF-16 byte-order mark decides; otherwise,
// with or without a UTF-8 byte-order mark, text that is valid UTF-8 is UTF-8, and anything else
// is GBK.
std::string decodeTextFile(std::string_view bytes);
