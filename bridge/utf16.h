// Conversions between UTF-8 and UTF-16, for the Java strings the JNI layer exchanges. Malformed
// input never fails: each bad UTF-8 sequence and each unpaired surrogate becomes U+FFFD.
// Depends on: the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace bridge {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace bridge
