// The values a recording holds of one long brush parameter (token 5), in the order they were
// recorded; the brush sizes are the maximum-radius values, parameter 105.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scripting/sessions/SessionChannel.h"

// Walks a recording's bytes token by token and collects the values of one parameter. A token
// starts with a two-byte number, and its bytes 4 to 7 give its whole length, header included, high
// byte first. The long and short readers share this walk and differ in the token they accept;
// neither changes the channel.
inline std::vector<std::int32_t> RecordedLongParameters(const session_channel& channel,
                                                        std::uint16_t parameter) {
  const auto bytes = memory_stream_bytes(channel);
  std::vector<std::int32_t> values;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const std::size_t length = std::size_t(bytes[at + 4]) << 24 | std::size_t(bytes[at + 5]) << 16 |
                               std::size_t(bytes[at + 6]) << 8 | bytes[at + 7];
    // A length of 0 would keep the loop in place forever, and one past the end would read outside
    // the buffer; values already found are still returned.
    if (length < 8 || at + length > bytes.size()) break;
    if (length == 12 && bytes[at] == 0 && bytes[at + 1] == 5 && bytes[at + 2] == 0 &&
        (std::uint16_t(bytes[at + 2]) << 8 | bytes[at + 3]) == parameter)
      values.push_back(std::int32_t(std::uint32_t(bytes[at + 8]) << 24 | std::uint32_t(bytes[at + 9]) << 16 |
                                    std::uint32_t(bytes[at + 10]) << 8 | bytes[at + 11]));
    at += length;
  }
  return values;
}

// The values a recording holds of one short brush parameter (token 6), in the order recorded.
inline std::vector<std::int16_t> RecordedShortParameters(const session_channel& channel,
                                                         std::uint16_t parameter) {
  const auto bytes = memory_stream_bytes(channel);
  std::vector<std::int16_t> values;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const std::size_t length = std::size_t(bytes[at + 4]) << 24 | std::size_t(bytes[at + 5]) << 16 |
                               std::size_t(bytes[at + 6]) << 8 | bytes[at + 7];
    if (length < 8 || at + length > bytes.size()) break;
    // Eight header bytes and a two-byte value make 10; value bytes FF FE give -2.
    if (length == 10 && bytes[at] == 0 && bytes[at + 1] == 6 &&
        (std::uint16_t(bytes[at + 2]) << 8 | bytes[at + 3]) == parameter)
      values.push_back(std::int16_t(std::uint16_t(bytes[at + 8]) << 8 | bytes[at + 9]));
    // Tokens that did not match are stepped over too, whatever their size.
    at += length;
  }
  return values;
}

// Repeated sizes stay in the list, unscaled; without a match it is empty.
inline std::vector<std::int32_t> RecordedSizes(const session_channel& channel) {
  return RecordedLongParameters(channel, 105);
}
