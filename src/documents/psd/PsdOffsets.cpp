/*
 * Reserves length fields in a stream while it is being written and fills them in afterwards. Init
 * sizes the tables, InitLayer then gives a layer its channels, and InitChannel puts a channel's
 * row table at the current stream position. The Add methods sum lengths, and the first addition to
 * an entry also places its 4-byte field. Store seeks to each recorded offset, writes the final
 * values and restores the position. An offset of -1 marks a field not yet placed, which Store
 * passes over.
 */
#include "documents/psd/PsdOffsets.h"

#include <new>

#include "documents/psd/PsdBytes.h"
#include "kvcore/files/KVStream.h"

bool PSD_Offsets_Storage::Init(short count, TKViostream* stream) {
  stream_ = stream;
  layer_count_ = count;
  if (count < 0) return false;
  try {
    layer_entries_.assign(std::size_t(count) * kSlots, PSD_Offset_Entry{});
    layers_.assign(std::size_t(count), PSD_Layer_Entry{});
  } catch (std::bad_alloc const&) {
    // With the tables empty, ValidLayer refuses every layer, so later calls return false instead
    // of indexing a half-built table.
    layer_entries_.clear();
    layers_.clear();
    return false;
  }
  return true;
}

bool PSD_Offsets_Storage::InitLayer(short layer, short channels, short rows) {
  if (!ValidLayer(layer) || channels < 0) return false;
  PSD_Layer_Entry& entry = layers_[std::size_t(layer)];
  entry.rows = rows;
  entry.channel_count = channels;
  try {
    entry.channels.assign(std::size_t(channels), PSD_Channel_Entry{});
  } catch (std::bad_alloc const&) {
    return false;
  }
  return true;
}

bool PSD_Offsets_Storage::InitChannel(short layer, short channel, short const* rows, bool placeholder) {
  if (!ValidLayer(layer) || !stream_) return false;
  PSD_Layer_Entry& entry = layers_[std::size_t(layer)];
  if (channel < 0 || channel >= entry.channel_count) return false;
  PSD_Channel_Entry& c = entry.channels[std::size_t(channel)];
  std::int32_t const count = rows ? *rows : entry.rows;
  if (count < 0) return false;
  // The offset is taken before the table is written, because Store seeks to it and overwrites the
  // same count × 2 bytes; 100 rows take 200.
  c.offset = std::int32_t(stream_->tell());
  c.count = count;
  psd::Bytes table;
  try {
    c.values.assign(std::size_t(count), 0);
    table.reserve(std::size_t(count) * 2);
  } catch (std::bad_alloc const&) {
    return false;
  }
  for (std::uint16_t const v : c.values) psd::put16(table, placeholder ? 0 : v);
  return psd::write_bytes(*stream_, table);
}

// The first call for an entry must come when the stream stands where the length field belongs, as
// it records that position and writes four bytes there. Later calls only add: 0 first, then 2, 40
// and 38, leaves 80 for Store to write.
void PSD_Offsets_Storage::AddEntry(PSD_Offset_Entry* entry, long value) {
  if (!entry || !stream_) return;
  entry->value += std::int32_t(value);
  if (entry->offset < 0) {
    entry->offset = std::int32_t(stream_->tell());
    psd::write_be32(*stream_, std::uint32_t(entry->value));
  }
}

bool PSD_Offsets_Storage::AddToLayerEntry(short layer, short slot, long value) {
  if (!ValidLayer(layer) || slot < 0 || slot >= kSlots) return false;
  // Entries lie layer by layer, kSlots to each: layer 2, slot 3 is entry 2 × 6 + 3 = 15.
  AddEntry(&layer_entries_[std::size_t(layer) * kSlots + std::size_t(slot)], value);
  return true;
}

bool PSD_Offsets_Storage::SetLayerCacheValue(long layer, long slot, long row, long value) {
  if (!ValidLayer(layer)) return false;
  if (!AddToLayerEntry(short(layer), short(slot), value)) return false;
  PSD_Layer_Entry& entry = layers_[std::size_t(layer)];
  if (slot < 0 || slot >= entry.channel_count) return false;
  PSD_Channel_Entry& c = entry.channels[std::size_t(slot)];
  if (row < 0 || row >= c.count) return false;
  c.values[std::size_t(row)] = std::uint16_t(value);
  return true;
}

bool PSD_Offsets_Storage::AddToMiscEntry(long value) {
  AddEntry(&misc_, value);
  return true;
}

bool PSD_Offsets_Storage::AddToRlsEntry(long value) {
  AddEntry(&rls_, value);
  return true;
}

PSD_Offset_Entry const* PSD_Offsets_Storage::layer_entry(short layer, short slot) const {
  if (!ValidLayer(layer) || slot < 0 || slot >= kSlots) return nullptr;
  return &layer_entries_[std::size_t(layer) * kSlots + std::size_t(slot)];
}

PSD_Layer_Entry const* PSD_Offsets_Storage::layer(short layer) const {
  return ValidLayer(layer) ? &layers_[std::size_t(layer)] : nullptr;
}

bool PSD_Offsets_Storage::Store() {
  if (!stream_ || layers_.size() != std::size_t(layer_count_) ||
      layer_entries_.size() != std::size_t(layer_count_) * kSlots)
    return false;
  // Patching moves the stream about, so the position is saved here and sought again at the end;
  // otherwise the next write would land on data already written.
  long const back = stream_->tell();
  auto patch32 = [&](PSD_Offset_Entry const& e) {
    if (e.offset < 0) return;
    stream_->seek(e.offset, TKViostream::beg);
    psd::write_be32(*stream_, std::uint32_t(e.value));
  };
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    for (PSD_Channel_Entry const& c : layers_[l].channels) {
      if (c.offset < 0) continue;
      psd::Bytes table;
      table.reserve(c.values.size() * 2);
      for (std::uint16_t const v : c.values) psd::put16(table, v);
      stream_->seek(c.offset, TKViostream::beg);
      psd::write_bytes(*stream_, table);
    }
    for (int s = 0; s < kSlots; ++s) patch32(layer_entries_[l * kSlots + std::size_t(s)]);
  }
  patch32(misc_);
  patch32(rls_);
  stream_->seek(back, TKViostream::beg);
  return true;
}
