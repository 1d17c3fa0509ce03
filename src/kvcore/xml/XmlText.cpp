/*
 * Escapes text for markup one byte at a time: a small table supplies the entities used in every
 * mode, and the XmlEscape value decides what becomes of the other bytes.
 */
#include "kvcore/xml/XmlText.h"

namespace {

struct Entity {
  char c;
  char const* written;
};
// Always escaped, whatever the writer.
constexpr Entity kReserved[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

char const* ReservedEntity(char c) {
  for (Entity const& e : kReserved)
    if (e.c == c) return e.written;
  return nullptr;
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view text, XmlEscape escape) {
  out.reserve(out.size() + text.size());
  for (char c : text) {
    // Where char is signed, byte 0xE9 would be negative and fail the test against 0x80; as
    // unsigned it is 233 and is written "&#233;".
    const auto byte = static_cast<unsigned char>(c);
    if (char const* entity = ReservedEntity(c)) out += entity;
    else if (c == '\'' && escape == XmlEscape::kApostrophe) out += "&apos;";
    else if (escape != XmlEscape::kAsciiOnly || (byte >= 0x20 && byte < 0x80)) out += c;
    else if (byte >= 0x80 || c == '\t' || c == '\n' || c == '\r') out += "&#" + std::to_string(byte) + ";";
  }
}

std::string EncodeXmlText(const std::string& text) {
  std::string out;
  AppendXmlText(out, text, XmlEscape::kApostrophe);
  return out;
}
