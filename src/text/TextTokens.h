// The script steps a text records as it is made and edited: each writer puts one token (header
// and big-endian values) on every recording channel. Their handlers stand with the text tool's
// settings (textui) and, for a new text layer, beside the text tool.
#pragma once

#include <cstdint>

struct session_channel;

inline constexpr std::uint16_t kTextBackspaceToken = 177;
inline constexpr std::uint16_t kTypeCharacterToken = 178;
inline constexpr std::uint16_t kTextCreateToken = 309;
inline constexpr std::uint16_t kTextCharToken = 310;
inline constexpr std::uint16_t kTextDeleteToken = 311;
inline constexpr std::uint16_t kTextToLayersToken = 312;
inline constexpr std::uint16_t kTextToShapesToken = 313;
inline constexpr std::uint16_t kTextCutToken = 316;
inline constexpr std::uint16_t kTextPasteToken = 317;
inline constexpr std::uint16_t kTextClearToken = 318;
// The longest text a "text_paste" carries, as the text's own record holds it (its zero apart).
inline constexpr int kTextPasteMost = 1024;
// The pieces a typed-shapes token's bytes go out in.
inline constexpr long kTypedShapesPiece = 32000;

// The conversions' steps are written by TextConvert.h's rec_text_to_layers and rec_text_to_shapes.
// 16.16 picture point, x then y.
void rec_text_create(std::int32_t const* point);
void rec_text_char(short start, short end, long ch);
void rec_text_delete(short start, short end);
void rec_text_cut(short start, short end);
void rec_text_clear(short start, short end);
// The text up to its zero, the zero and one more when its length plus one is odd; a text longer
// than kTextPasteMost is cut there.
void rec_text_paste(short start, short end, char const* text);
void rec_text_backspace(short n);
// Token 178 from a handle of packed shapes, to `channel` or, with none, to every recording one.
void handle_rec_type_character(char** handle, session_channel* channel);

// The same tokens to one channel (a script's text read back); null means every recording one.
void put_text_range_token(session_channel* channel, std::uint16_t token, short start, short end);
void put_text_char_token(session_channel* channel, short start, short end, long ch);
void put_text_paste_token(session_channel* channel, short start, short end, char const* text);
void put_text_create_token(session_channel* channel, std::int32_t const* point);
void put_text_backspace_token(session_channel* channel, short n);
void put_bare_text_token(session_channel* channel, std::uint16_t token);
// The bytes of a typed-shapes token, in pieces.
void put_type_character_token(session_channel* channel, unsigned char const* bytes, long size);
