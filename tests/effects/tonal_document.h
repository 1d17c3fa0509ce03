// A document for the tonal effects' cases: the effect document with a mask channel on demand, a
// layer made current, the tokens recorded, and a script line parsed, printed and played back.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "effect_document.h"
#include "effects/core/TransferTables.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/CanvasRecords.h"
#include "raster/Queue.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {

class TonalDocument : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    ASSERT_TRUE(setup_transfer_tables());
  }
  void TearDown() override {
    terminate_scripts();
    doc->current_layer = nullptr;
    doc->selected_mask = nullptr;
    for (layer* l : layers) {
      remqueue(l);
      delete l;
    }
    EffectDocument::TearDown();
    dispose_transfer_tables();
  }
  void Scripts(std::span<const script_handler> handlers) {
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    recording = open_memory_writer(true);
  }

  // A mask channel of the document filled with `fill`, selected.
  user_mask* Channel(uint8_t fill) {
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    EXPECT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    std::vector<uint32_t> row(kWidth, fill);
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, 0, kWidth, row.data(), 0);
    return channel;
  }
  static uint32_t ChannelAt(user_mask* m, int x, int y) {
    uint32_t v = 0;
    get_mask_span(m, short(y), short(x), 1, &v, 0);
    return v & 0xFF;
  }
  // A layer over `r` filled with `fill`, made current.
  layer* CurrentLayer(Rect r, uint32_t fill) {
    layer* l = make_floating_picture(doc, &r, fill);
    EXPECT_NE(l, nullptr);
    l->bounds = r;
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    insqueue(doc->members.prev, l);
    doc->current_layer = l;
    layers.push_back(l);
    return l;
  }
  // The layer's own transparency as the selected mask row.
  void SelectTransparency(layer* l) {
    transparency.type = kMaskFloater;
    transparency.owner = l;
    doc->selected_mask = &transparency;
  }
  static uint32_t LayerAt(const layer* l, int x, int y) {
    return l->color_db->GetPixel(y + l->content_top, x + l->content_left);
  }

  // The recorded tokens, each as its number followed by its payload's bytes.
  std::vector<std::vector<uint8_t>> Tokens() const {
    Bytes const b = bytes_of(*recording);
    std::vector<std::vector<uint8_t>> out;
    for (size_t at = 0; at + 8 <= b.size();) {
      const size_t length =
          size_t(b[at + 4]) << 24 | size_t(b[at + 5]) << 16 | size_t(b[at + 6]) << 8 | b[at + 7];
      if (length < 8 || at + length > b.size()) break;
      out.emplace_back(b.begin() + long(at), b.begin() + long(at + length));
      at += length;
    }
    return out;
  }
  static int TokenNumber(const std::vector<uint8_t>& t) { return t.size() >= 2 ? t[0] << 8 | t[1] : -1; }

  // A text line parsed into a token; empty when the handler refuses it.
  Bytes Parse(std::string line) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return {};
    const keyword_entry& e = script_tables()->kw_table[size_t(index)];
    auto writer = open_memory_writer(false);
    if (!e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, e.alternate)) return {};
    return bytes_of(*writer);
  }
  // The text the tokens of a stream print.
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      EXPECT_TRUE(h && h(kHandlerPrintText, reader.get(), &header, nullptr, false));
    }
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // Plays a stream's tokens back; false when a handler stops.
  bool Play(const Bytes& stream) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(kHandlerPlayBack, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }

  std::vector<layer*> layers;
  mask_entry transparency;
};

}  // namespace effecttest
