// Lengths of a Photoshop file that are known only after the data behind them is written: the
// layer section's and its layer-info part's lengths, each layer channel's length and the row-length
// table of each compressed channel. The writer places a placeholder for each, records where it lies,
// accumulates the value while it writes, and patches every placeholder in one pass (Store).
#pragma once

#include <cstdint>
#include <vector>

class TKViostream;

// A 4-byte length field: where its placeholder lies (-1 while none), and the value accumulated.
struct PSD_Offset_Entry {
  std::int32_t offset = -1;
  std::int32_t value = 0;
};

// The row-length table of one channel: where it lies (-1 while none) and its values.
struct PSD_Channel_Entry {
  std::int32_t offset = -1;
  std::int32_t count = 0;
  std::vector<std::uint16_t> values;
};

struct PSD_Layer_Entry {
  std::int16_t rows = 0;
  std::int16_t channel_count = 0;
  std::vector<PSD_Channel_Entry> channels;
};

class PSD_Offsets_Storage {
 public:
  // Channel records of one layer record at most.
  static constexpr int kSlots = 6;

  PSD_Offsets_Storage() = default;
  PSD_Offsets_Storage(PSD_Offsets_Storage const&) = delete;
  PSD_Offsets_Storage& operator=(PSD_Offsets_Storage const&) = delete;

  // count layer records (the background included) written to stream; false when the tables
  // cannot be had.
  bool Init(short count, TKViostream* stream);
  bool InitLayer(short layer, short channels, short rows);
  // Places the channel's row-length table at the stream's position: rows × 2 bytes, zero as a
  // placeholder or the table's values. The row count is *rows when given, else the layer's.
  bool InitChannel(short layer, short channel, short const* rows, bool placeholder);
  bool AddToLayerEntry(short layer, short slot, long value);
  // Adds value to the channel record's length and keeps it as the row's compressed length.
  bool SetLayerCacheValue(long layer, long slot, long row, long value);
  bool AddToMiscEntry(long value);
  bool AddToRlsEntry(long value);

  void NextLayer() { ++current_layer_; }
  void CurLayerReset() { current_layer_ = 0; }
  std::int32_t CurLayer() const { return current_layer_; }
  void NextChannel() { ++current_channel_; }
  void CurChannelReset() { current_channel_ = -1; }
  std::int32_t CurChannel() const { return current_channel_; }

  // Writes every placed table and length, big-endian, and returns to the stream's position. False
  // without tables or stream.
  bool Store();

  PSD_Offset_Entry const& misc() const { return misc_; }
  PSD_Offset_Entry const& rls() const { return rls_; }
  PSD_Offset_Entry const* layer_entry(short layer, short slot) const;
  PSD_Layer_Entry const* layer(short layer) const;

 private:
  bool ValidLayer(long layer) const { return layer >= 0 && layer < layer_count_ && !layers_.empty(); }
  void AddEntry(PSD_Offset_Entry* entry, long value);

  PSD_Offset_Entry misc_;
  PSD_Offset_Entry rls_;
  std::vector<PSD_Offset_Entry> layer_entries_;  // layer count × kSlots
  std::vector<PSD_Layer_Entry> layers_;
  TKViostream* stream_ = nullptr;
  std::int16_t layer_count_ = 0;
  std::int32_t current_layer_ = -1;
  std::int32_t current_channel_ = -1;
};
