/*
 * Writes each text step as a token: a header, then its values in one or more puts. The header goes
 * out first and its length counts the header itself as well as the values, so a writer must know
 * the full size before it starts, and the puts that follow must add up to exactly that. The rec_
 * functions are the same writers called with a null channel.
 */
#include "text/TextTokens.h"

#include <cstring>
#include <vector>

#include "raster/HandleSize.h"
#include "scripting/tokens/TokenStream.h"

namespace {

void Header(session_channel* channel, std::uint16_t token, std::uint32_t length) {
  const token_header header{token, 0, length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

// Each value is a put of 2 bytes, in the order listed; the caller has to have counted 2 for each
// in the header's length.
void Shorts(session_channel* channel, std::initializer_list<std::int16_t> values) {
  for (std::int16_t v : values) token_put_to(channel, &v, 2, kValueShorts);
}

}  // namespace

void put_text_range_token(session_channel* channel, std::uint16_t token, short start, short end) {
  Header(channel, token, kTokenHeaderSize + 4);
  Shorts(channel, {start, end});
}

// The 8 bytes are two shorts and one 4-byte code. The code is narrowed to 32 bits first because a
// long may be wider than the 4 bytes announced.
void put_text_char_token(session_channel* channel, short start, short end, long ch) {
  Header(channel, kTextCharToken, kTokenHeaderSize + 8);
  Shorts(channel, {start, end});
  const std::int32_t code = std::int32_t(ch);
  token_put_to(channel, &code, 4, kValueLongs);
}

void put_text_paste_token(session_channel* channel, short start, short end, char const* text) {
  // A null text is written as an empty one, with a count of 0 and two zero bytes.
  std::size_t length = text ? std::strlen(text) : 0;
  if (length > std::size_t(kTextPasteMost)) length = kTextPasteMost;
  // The text, its zero and, when that makes an odd count, one more zero.
  const std::size_t padded = (length + 2) & ~std::size_t(1);
  // Filled with zeros, so the copy below need not add the ending: 3 characters make 4 bytes, 4
  // make 6. The count sent as the third short leaves these zeros out.
  std::vector<char> bytes(padded, 0);
  if (length) std::memcpy(bytes.data(), text, length);
  Header(channel, kTextPasteToken, std::uint32_t(kTokenHeaderSize + 6 + padded));
  Shorts(channel, {start, end, std::int16_t(length)});
  token_put_to(channel, bytes.data(), std::int32_t(padded), kValueBytes);
}

void put_text_create_token(session_channel* channel, std::int32_t const* point) {
  Header(channel, kTextCreateToken, kTokenHeaderSize + 8);
  token_put_to(channel, point, 8, kValueLongs);
}

void put_text_backspace_token(session_channel* channel, short n) {
  Header(channel, kTextBackspaceToken, kTokenHeaderSize + 2);
  Shorts(channel, {n});
}

void put_bare_text_token(session_channel* channel, std::uint16_t token) {
  Header(channel, token, kTokenHeaderSize);
}

void put_type_character_token(session_channel* channel, unsigned char const* bytes, long size) {
  if (size < 0) size = 0;
  Header(channel, kTypeCharacterToken, std::uint32_t(kTokenHeaderSize + 4 + size));
  const std::int32_t n = std::int32_t(size);
  token_put_to(channel, &n, 4, kValueLongs);
  // 70000 bytes go out as 32000, 32000 and 6000. With a size of 0 the loop does not run, so bytes
  // may then be null.
  for (long at = 0; at < size; at += kTypedShapesPiece) {
    const long piece = size - at < kTypedShapesPiece ? size - at : kTypedShapesPiece;
    token_put_to(channel, bytes + at, std::int32_t(piece), kValueBytes);
  }
}

void rec_text_create(std::int32_t const* point) { put_text_create_token(nullptr, point); }
void rec_text_char(short start, short end, long ch) { put_text_char_token(nullptr, start, end, ch); }
void rec_text_delete(short start, short end) { put_text_range_token(nullptr, kTextDeleteToken, start, end); }
void rec_text_cut(short start, short end) { put_text_range_token(nullptr, kTextCutToken, start, end); }
void rec_text_clear(short start, short end) { put_text_range_token(nullptr, kTextClearToken, start, end); }
void rec_text_paste(short start, short end, char const* text) {
  put_text_paste_token(nullptr, start, end, text);
}
void rec_text_backspace(short n) { put_text_backspace_token(nullptr, n); }

void handle_rec_type_character(char** handle, session_channel* channel) {
  // A null or emptied handle still writes a token, with a count of 0.
  const long size = handle && *handle ? GetHandleSize(handle) : 0;
  put_type_character_token(channel, size ? reinterpret_cast<unsigned char const*>(*handle) : nullptr, size);
}
