/*
 * Turns a palette layout into one flat block of bytes and back, with a header followed by entries
 * of fixed size. Both directions share the same offsets and work in host byte order, so file data
 * must have passed through the registered flipper before it is decoded. Decoding checks the size
 * before it reads any entry and hands over a result once everything has been read.
 */
#include "palettes/layouts/PaletteLayoutData.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "documents/byteorder/ByteSwapRules.h"

namespace palettes {
namespace {

// Field offsets.
constexpr std::size_t kHdrVersion = 0, kHdrCount = 2, kHdrColorSet = 12, kHdrColorSetVisible = 20,
                      kHdrFrameStack = 22, kHdrHidden = 30, kHdrColourForm = 31;
// The card area runs from 18 to 478: 45 records of 10 bytes and the 4-byte end mark take 454 of
// its 460 bytes. The edges at 480 complete the 482 bytes.
constexpr std::size_t kEntNumber = 0, kEntScoreCard = 2, kEntSwitched = 4, kEntVisible = 6, kEntOpen = 7,
                      kEntState = 8, kEntRect = 10, kEntCards = 18, kEntScroll = 478, kEntEdges = 480;

// The type of v decides how many bytes are written, which is why callers convert flags and counts
// to short. Copying bytes avoids alignment trouble: card numbers lie 10 bytes apart, so they
// cannot all fall on 4-byte boundaries.
template <typename T>
void put(std::uint8_t* at, T v) {
  std::memcpy(at, &v, sizeof v);
}
template <typename T>
T get(const std::uint8_t* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void put_rect(std::uint8_t* at, const Rect& r) {
  put(at, r.top);
  put(at + 2, r.left);
  put(at + 4, r.bottom);
  put(at + 6, r.right);
}
Rect get_rect(const std::uint8_t* at) {
  return Rect{get<short>(at), get<short>(at + 2), get<short>(at + 4), get<short>(at + 6)};
}

}  // namespace

std::vector<std::uint8_t> encode_layout(const PaletteLayout& layout, std::vector<short>* cut) {
  // The zero fill is part of the format: header bytes 4 to 11 and 32 to 33, and unused card
  // records, are not written below.
  std::vector<std::uint8_t> out(layout_size(layout.entries.size()), 0);
  std::uint8_t* h = out.data();
  put(h + kHdrVersion, kLayoutVersion);
  put(h + kHdrCount, short(layout.entries.size()));
  put_rect(h + kHdrColorSet, layout.color_set);
  put(h + kHdrColorSetVisible, short(layout.color_set_visible ? 1 : 0));
  put_rect(h + kHdrFrameStack, layout.frame_stack);
  h[kHdrHidden] = layout.palettes_hidden ? 1 : 0;
  h[kHdrColourForm] = layout.colour_form;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const PaletteLayoutEntry& e = layout.entries[i];
    std::uint8_t* at = out.data() + kLayoutHeaderSize + i * kLayoutEntrySize;
    put(at + kEntNumber, e.number);
    put(at + kEntScoreCard, short(e.score_card ? 1 : 0));
    put(at + kEntSwitched, short(e.switched ? 1 : 0));
    at[kEntVisible] = e.visible ? 1 : 0;
    at[kEntOpen] = e.open ? 1 : 0;
    put(at + kEntState, e.state);
    put_rect(at + kEntRect, e.rect);
    // Other palettes leave the card area and the scroll offset at zero.
    if (e.score_card) {
      const std::size_t n = std::min(e.cards.size(), kMaxSavedCards);
      // A palette of 50 cards keeps 45 and is reported once, by its number.
      if (n < e.cards.size() && cut) cut->push_back(e.number);
      for (std::size_t c = 0; c < n; ++c) {
        std::uint8_t* r = at + kEntCards + c * kCardRecordSize;
        // A card number of 0 would read back as the end mark and hide the cards after it, so saved
        // cards need other numbers.
        put(r, e.cards[c].card_number);
        r[4] = e.cards[c].open ? 1 : 0;
        r[5] = e.cards[c].shown ? 1 : 0;
        put(r + 6, e.cards[c].menu_id);
        put(r + 8, e.cards[c].open_height);
      }
      // The end mark: the bytes after the last record are already zero.
      put(at + kEntScroll, e.scroll_offset);
    }
    put(at + kEntEdges, e.edges);
  }
  return out;
}

// On failure out keeps its earlier contents; on success why is left alone.
bool decode_layout(std::span<const std::uint8_t> bytes, PaletteLayout& out, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (bytes.size() < kLayoutHeaderSize) return fail("shorter than its header");
  const std::uint8_t* h = bytes.data();
  if (get<short>(h + kHdrVersion) != kLayoutVersion) return fail("of another version");
  const short count = get<short>(h + kHdrCount);
  // The sign is tested first because a negative count would turn into a huge unsigned one. The
  // size must match exactly: 3 palettes need 34 + 1446 = 1480 bytes, so every entry read below
  // lies inside the data.
  if (count < 0 || bytes.size() != layout_size(std::size_t(count)))
    return fail("of a size that disagrees with its count of palettes");
  PaletteLayout layout;
  layout.color_set = get_rect(h + kHdrColorSet);
  layout.color_set_visible = get<short>(h + kHdrColorSetVisible) != 0;
  layout.frame_stack = get_rect(h + kHdrFrameStack);
  layout.palettes_hidden = h[kHdrHidden] != 0;
  layout.colour_form = h[kHdrColourForm];
  for (short i = 0; i < count; ++i) {
    const std::uint8_t* at = h + kLayoutHeaderSize + std::size_t(i) * kLayoutEntrySize;
    PaletteLayoutEntry e;
    e.number = get<short>(at + kEntNumber);
    e.score_card = get<short>(at + kEntScoreCard) != 0;
    e.switched = get<short>(at + kEntSwitched) != 0;
    e.visible = at[kEntVisible] != 0;
    e.open = at[kEntOpen] != 0;
    e.state = get<short>(at + kEntState);
    e.rect = get_rect(at + kEntRect);
    e.scroll_offset = get<short>(at + kEntScroll);
    e.edges = get<short>(at + kEntEdges);
    if (e.score_card) {
      bool ended = false;
      // Runs one step past the last record to look for the end mark of a full list. That read
      // covers bytes 468 to 471 of the entry, still before the scroll offset.
      for (std::size_t c = 0; c <= kMaxSavedCards; ++c) {
        const std::uint8_t* r = at + kEntCards + c * kCardRecordSize;
        const std::int32_t number = get<std::int32_t>(r);
        if (number == 0) {
          ended = true;
          break;
        }
        // A nonzero number here means 45 records with no mark after them, so the list is refused.
        if (c == kMaxSavedCards) break;
        e.cards.push_back(SavedCard{number, r[4] != 0, r[5] != 0, get<short>(r + 6), get<short>(r + 8)});
      }
      if (!ended) return fail("with a card list that has no end mark");
    }
    layout.entries.push_back(std::move(e));
  }
  out = std::move(layout);
  return true;
}

void register_palette_layout_flippers() {
  platform::ResourceStore::Instance().SetFlipper(
      kPLYT, [](ResType, std::int16_t, std::uint8_t* data, std::size_t size, bool currentlyNative) -> short {
        // The flag gives the direction: 0 when the data is in host order now, 1 when it is still
        // in file order.
        ByteSwapPLOC(currentlyNative ? 0 : 1, long(size), data);
        return 0;
      });
}

}  // namespace palettes
