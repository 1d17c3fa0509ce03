/*
 * Writes big-endian numbers to a stream and reads them back from memory. Both integer writers lay
 * out their bytes in a local array and hand it to write_bytes, which reports the stream's state.
 * The Cursor reads go through take, so the bounds check and the failed state are handled in one
 * place.
 */
#include "documents/psd/PsdBytes.h"

#include "kvcore/files/KVStream.h"

namespace psd {

void put_zeros(Bytes& b, std::size_t n) { b.insert(b.end(), n, 0); }

bool write_bytes(TKViostream& out, std::uint8_t const* p, std::size_t n) {
  if (n) out.write(reinterpret_cast<char const*>(p), long(n));
  return !out.fail();
}

bool write_bytes(TKViostream& out, Bytes const& b) { return write_bytes(out, b.data(), b.size()); }

bool write_be16(TKViostream& out, unsigned v) {
  std::uint8_t const b[2] = {std::uint8_t(v >> 8), std::uint8_t(v)};
  return write_bytes(out, b, 2);
}

bool write_be32(TKViostream& out, std::uint32_t v) {
  std::uint8_t const b[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                             std::uint8_t(v)};
  return write_bytes(out, b, 4);
}

std::span<std::uint8_t const> Cursor::take(std::size_t n) {
  // Comparing n with remaining(), rather than adding it to at_, keeps a huge n from overflowing
  // the test.
  if (failed_ || n > remaining()) {
    Fail();
    return {};
  }
  auto const s = bytes_.subspan(at_, n);
  at_ += n;
  return s;
}

std::uint8_t Cursor::u8() {
  auto const s = take(1);
  return s.empty() ? 0 : s[0];
}

std::uint16_t Cursor::u16() {
  auto const s = take(2);
  return s.empty() ? 0 : std::uint16_t(s[0] << 8 | s[1]);
}

std::uint32_t Cursor::u32() {
  auto const s = take(4);
  return s.empty() ? 0
                   : std::uint32_t(s[0]) << 24 | std::uint32_t(s[1]) << 16 | std::uint32_t(s[2]) << 8 | s[3];
}

std::string Cursor::pascal() {
  std::size_t const n = u8();
  auto const s = take(n);
  return std::string(s.begin(), s.end());
}

}  // namespace psd
