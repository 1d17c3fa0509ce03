/*
 * Saves and restores a canvas's golden and layout grid settings as two resources of a record.
 * Saving takes a payload from the canvas, packs it into a fixed number of bytes and swaps those in
 * place; loading runs the same steps backwards. An empty vector or a false result means there was
 * nothing usable, and the callers then simply go on without that grid.
 */
#include "documents/riff/RiffGrids.h"

#include <cstring>

#include "base/BigEndian.h"
#include "documents/byteorder/SettingsSwappers.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Canvas.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using platform::fourCharCode;

// N must be the size that pack fills, since the buffer has exactly that many bytes and swap covers
// them all.
template <typename Payload, std::size_t N>
std::vector<std::uint8_t> FileOrder(Payload const& payload, void (*pack)(Payload const&, std::uint8_t*),
                                    void (*swap)(std::uint8_t*, std::size_t)) {
  std::vector<std::uint8_t> out(N);
  pack(payload, out.data());
  swap(out.data(), N);
  return out;
}

// Only a block of exactly N bytes is accepted, and on refusal the payload is left unset. The swap
// works on a local copy because it changes bytes in place and the caller's data is const.
template <typename Payload, std::size_t N>
bool HostOrder(std::uint8_t const* data, std::size_t size, void (*unpack)(std::uint8_t const*, Payload&),
               void (*swap)(std::uint8_t*, std::size_t), Payload* out) {
  if (!data || size != N) return false;
  std::uint8_t bytes[N];
  std::memcpy(bytes, data, N);
  swap(bytes, N);
  unpack(bytes, *out);
  return true;
}

void Read(RIFF_IO_Block* block, std::uint32_t type, bool (*unpack)(canvas*, std::uint8_t const*, std::size_t),
          canvas* doc) {
  // The result of unpack is ignored: a resource that is absent or of the wrong size leaves the
  // canvas with the settings it had before the call.
  char** h = ri_GetResource(block, type, 0, nullptr, nullptr);
  if (!h) return;
  unpack(doc, reinterpret_cast<std::uint8_t const*>(*h), std::size_t(GetHandleSize(h)));
  // Disposed only after unpacking, which reads straight from the handle's memory.
  FullDisposeHandle(h);
}

}  // namespace

std::vector<std::uint8_t> pack_golden_grid_chunk(canvas const* doc) {
  RIFF_Golden_Grid payload{};
  // Empty both for a null canvas and when the canvas declines to give settings.
  if (!doc || !doc->SaveGoldenGridSettings(&payload)) return {};
  return FileOrder<RIFF_Golden_Grid, kGoldenGridPayloadSize>(payload, pack_golden_grid_payload,
                                                             swap_golden_grid_param);
}

std::vector<std::uint8_t> pack_layout_grid_chunk(canvas const* doc) {
  RIFF_Layout_Grid payload{};
  if (!doc || !doc->SaveLayoutGridSettings(&payload)) return {};
  return FileOrder<RIFF_Layout_Grid, kLayoutGridPayloadSize>(payload, pack_layout_grid_payload,
                                                             swap_layout_grid_param);
}

bool unpack_golden_grid_chunk(canvas* doc, std::uint8_t const* data, std::size_t size) {
  RIFF_Golden_Grid payload;
  // The canvas is changed only once the payload has been fully decoded.
  if (!doc || !HostOrder<RIFF_Golden_Grid, kGoldenGridPayloadSize>(data, size, unpack_golden_grid_payload,
                                                                   swap_golden_grid_param, &payload))
    return false;
  doc->RestoreGoldenGridSettings(&payload);
  return true;
}

bool unpack_layout_grid_chunk(canvas* doc, std::uint8_t const* data, std::size_t size) {
  RIFF_Layout_Grid payload;
  if (!doc || !HostOrder<RIFF_Layout_Grid, kLayoutGridPayloadSize>(data, size, unpack_layout_grid_payload,
                                                                   swap_layout_grid_param, &payload))
    return false;
  doc->RestoreLayoutGridSettings(&payload);
  return true;
}

void add_grid_chunks(canvas const* doc, RIFF_IO_Block* block) {
  if (!doc || !block) return;
  // Each grid is tested separately, so one can be written without the other; the vector lives
  // until its if statement ends, which keeps the pointer valid during the call.
  if (std::vector<std::uint8_t> golden = pack_golden_grid_chunk(doc); !golden.empty())
    ro_AddResource(block, golden.data(), long(golden.size()), fourCharCode("GGIO"), 0, nullptr);
  if (std::vector<std::uint8_t> layout = pack_layout_grid_chunk(doc); !layout.empty())
    ro_AddResource(block, layout.data(), long(layout.size()), fourCharCode("LGIO"), 0, nullptr);
}

void read_grid_chunks(canvas* doc, RIFF_IO_Block* block) {
  if (!doc) return;
  // A document without a chunk has the guide's defaults, also one read again over an older state.
  doc->golden_grid = GoldenGridParam{};
  // Both resets come before the block test, so a null block also leaves the defaults.
  doc->layout_grid = LayoutGridParam{};
  if (!block) return;
  Read(block, fourCharCode("GGIO"), unpack_golden_grid_chunk, doc);
  Read(block, fourCharCode("LGIO"), unpack_layout_grid_chunk, doc);
}
