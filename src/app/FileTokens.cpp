/*
 * Records save, save-as and open as tokens; the last two carry a payload with the path as a
 * length-prefixed string of even size. A path over 255 bytes of UTF-8 records nothing.
 */
#include "app/FileTokens.h"

#include <string>

#include "documents/RiffOpen.h"
#include "scripting/Recorders.h"
#include "scripting/TokenHeader.h"
#include "scripting/TokenStream.h"

namespace {

constexpr std::size_t kLongestPath = 255;

// A length byte, the bytes, and a zero byte when the two make an odd size.
bool AppendPadded(std::vector<std::uint8_t>& out, std::string const& text) {
  // The length must fit its one byte; a refusal leaves `out` untouched.
  if (text.size() > kLongestPath) return false;
  out.push_back(std::uint8_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  // "ab" takes 3 bytes and gets the zero; "abc" takes 4 and does not.
  if ((text.size() + 1) & 1) out.push_back(0);
  return true;
}

void AppendShort(std::vector<std::uint8_t>& out, short value) {
  out.push_back(std::uint8_t(std::uint16_t(value) >> 8));
  out.push_back(std::uint8_t(value));
}

// A token of `payload`, whose 16-bit words are already big-endian.
void Record(std::uint16_t token, std::uint16_t flags, std::vector<std::uint8_t> const& payload) {
  // The size in the header counts the header itself.
  token_header const header{token, flags, std::uint32_t(kTokenHeaderSize + payload.size())};
  token_put(&header, sizeof header, kValueHeader);
  token_put(payload.data(), std::int32_t(payload.size()), kValueBytes);
}

}  // namespace

std::vector<std::uint8_t> save_as_payload(TKVStringUTF8 const& path, short saveType, short options) {
  std::vector<std::uint8_t> payload;
  if (!AppendPadded(payload, path.ToUTF8())) return {};
  AppendShort(payload, saveType);
  AppendShort(payload, options);
  return payload;
}

void rec_save() { rec_token(kSaveToken); }

void rec_save_as(TKVStringUTF8 const& path, short saveType, short options) {
  std::vector<std::uint8_t> const payload = save_as_payload(path, saveType, options);
  // An empty payload means the path was refused: even an empty path gives 6 bytes.
  if (!payload.empty()) Record(kSaveAsToken, 0, payload);
}

void rec_open(TKVStringUTF8 const& path) {
  std::vector<std::uint8_t> payload;
  // Here the short comes before the path; in save-as both follow it.
  AppendShort(payload, convert_paths_reply);
  if (AppendPadded(payload, path.ToUTF8())) Record(kOpenToken, 1, payload);
}
