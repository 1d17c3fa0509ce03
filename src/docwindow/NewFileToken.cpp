/*
 * Records the making of a new document as a script token. rec_new_file_tessary3 gathers the values
 * from the current document and the new document settings, new_file_token_payload packs them into
 * bytes, and the token stream gets a header followed by those bytes.
 */
#include "docwindow/NewFileToken.h"

#include <algorithm>

#include "documents/NewDocumentSettings.h"
#include "picture/model/Canvas.h"
#include "scripting/SaneDouble.h"
#include "scripting/ScriptTokenTable.h"
#include "scripting/TokenHeader.h"
#include "scripting/TokenStream.h"

namespace {

// The name's length is written in one byte, which holds no more than this.
constexpr std::size_t kLongestName = 255;

// High byte first, whatever the machine's own order: 0x0102 is written as 01 02.
void AppendShort(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value >> 8));
  out.push_back(std::uint8_t(value));
}

}  // namespace

// The fields have no tags, so their order and widths are the format.
std::vector<std::uint8_t> new_file_token_payload(NewFileTokenValues const& values) {
  std::vector<std::uint8_t> out;
  AppendShort(out, std::uint16_t(values.width));
  AppendShort(out, std::uint16_t(values.height));
  std::uint8_t resolution[kSaneDoubleSize];
  double_2_SANE(values.resolution, resolution);
  out.insert(out.end(), resolution, resolution + kSaneDoubleSize);
  AppendShort(out, std::uint16_t(values.widthUnit));
  AppendShort(out, std::uint16_t(values.heightUnit));
  AppendShort(out, std::uint16_t(values.resolutionUnit));
  // The colour goes as two shorts, high half first: 0x00FF8040 becomes 00 FF 80 40.
  AppendShort(out, std::uint16_t(values.paperColour >> 16));
  AppendShort(out, std::uint16_t(values.paperColour));
  AppendShort(out, values.movie ? 1 : 0);
  AppendShort(out, std::uint16_t(values.frames));
  const std::size_t length = std::min(values.name.size(), kLongestName);
  out.push_back(std::uint8_t(length));
  out.insert(out.end(), values.name.begin(), values.name.begin() + std::ptrdiff_t(length));
  // Length byte and name together take an even number of bytes: a name of 4 gets a zero after it,
  // a name of 3 does not.
  if ((length + 1) & 1) out.push_back(0);
  return out;
}

void rec_new_file_tessary3() {
  const canvas* doc = canvas::main_buffer;
  if (!doc) return;
  NewFileTokenValues values;
  values.width = doc->width;
  values.height = doc->height;
  values.resolution = doc->resolution;
  values.widthUnit = std::int16_t(doc->width_unit);
  values.heightUnit = std::int16_t(doc->height_unit);
  values.resolutionUnit = std::int16_t(doc->resolution_unit);
  values.paperColour = doc->paper_color & 0x00FFFFFFu;
  // The movie flag and frame count come from the settings, not from the document.
  values.movie = new_document_settings.new_is_movie;
  values.frames = new_document_settings.new_movie_frames;
  values.name = doc->getFileName().ToUTF8();
  const std::vector<std::uint8_t> payload = new_file_token_payload(values);
  const ScriptTokenRow* row = script_token_row(kNewFile3Token);
  // The size counts the header as well as the payload. A token without a table row gets flags of
  // 0.
  const token_header header{kNewFile3Token, row ? row->flags : std::uint16_t(0),
                            std::uint32_t(kTokenHeaderSize + payload.size())};
  token_put(&header, sizeof header, kValueHeader);
  token_put(payload.data(), std::int32_t(payload.size()), kValueBytes);
}
