/*
 * Converts between the bytes of a resource file and a flat list of entries. Parsing follows the
 * header to the map, then each type to its reference list, and each reference to a name and a
 * length-prefixed block of data; offsets are checked against their area before they are followed.
 * It builds a local image, so a failure leaves the caller's image empty rather than half filled.
 * Serializing groups the entries by type, lays out data and names first to learn their offsets,
 * then writes the map and fills in the header. It hands over its output only on success.
 */
#include "base/ResourceMap.h"

#include "base/BigEndian.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace platform {

namespace {

// True when [offset, offset + length) lies inside [0, limit).
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
  // Written with a subtraction so that no sum can overflow. Offset 10, length 6, limit 16 passes
  // since 6 <= 16 - 10; length 7 fails, and an empty range at 16 passes.
  return offset <= limit && length <= limit - offset;
}

}  // namespace

std::string ResTypeToString(ResType type) {
  std::string s(4, ' ');
  // Shifts of 24, 16, 8 and 0 take the bytes from the top down, so 0x4D454E55 gives "MENU".
  for (int i = 0; i < 4; ++i) s[i] = char(type >> (24 - 8 * i));
  return s;
}

namespace {

// With `copyData` false the entries carry only `dataAt` and `dataSize`, and whoever uses them
// needs the original bytes.
ResourceError Parse(const std::uint8_t* bytes, std::size_t size, ResourceFileImage& out, bool copyData) {
  out = ResourceFileImage();
  if (bytes == nullptr || size < 16) return kResMapReadErr;
  const std::uint32_t dataOffset = loadBE32(bytes);
  const std::uint32_t mapOffset = loadBE32(bytes + 4);
  const std::uint32_t dataLength = loadBE32(bytes + 8);
  const std::uint32_t mapLength = loadBE32(bytes + 12);
  if (!Inside(dataOffset, dataLength, size) || !Inside(mapOffset, mapLength, size) ||
      mapLength < kResourceMapHeaderSize + 2) {
    return kResMapReadErr;
  }
  const std::uint8_t* data = bytes + dataOffset;
  const std::uint8_t* map = bytes + mapOffset;

  const std::int16_t typeListOffset = std::int16_t(loadBE16(map + 24));
  const std::int16_t nameListOffset = std::int16_t(loadBE16(map + 26));
  if (typeListOffset < 0 || nameListOffset < 0 || !Inside(std::uint32_t(typeListOffset), 2, mapLength) ||
      std::uint32_t(nameListOffset) > mapLength) {
    return kResMapReadErr;
  }
  const std::uint8_t* typeList = map + typeListOffset;
  // Counts are stored less one: 0xFFFF reads as -1 and means none, 0x7FFF means 32768, and 0x8000
  // would give a negative count, which is refused.
  const int typeCount = std::int16_t(loadBE16(typeList)) + 1;
  if (typeCount < 0) return kResMapReadErr;

  ResourceFileImage image;
  image.mapAttributes = loadBE16(map + 22);
  std::uint64_t totalRefs = 0, totalData = 0;
  // Room for every reference at once, when the counts are what the map can hold.
  {
    std::uint64_t counted = 0;
    for (int t = 0; t < typeCount; ++t) {
      const std::uint32_t typeEntry = std::uint32_t(typeListOffset) + 2 + 8 * std::uint32_t(t);
      if (!Inside(typeEntry, 8, mapLength)) break;
      counted += std::uint64_t(std::int16_t(loadBE16(map + typeEntry + 4)) + 1);
    }
    // This first pass only makes room: counts the map cannot hold reserve nothing, and the loop
    // below refuses them.
    if (counted * 12 <= mapLength) image.entries.reserve(std::size_t(counted));
  }
  // A map may list one (type, id) twice; the first wins, so that adding and
  // saving never meet a duplicate (the next save writes the file clean). Sound
  // files have none: the keys are checked once at the end, and only a file
  // with duplicates pays for dropping them.
  std::vector<std::uint64_t> keys;
  keys.reserve(image.entries.capacity());
  // Written files list each type once and its ids in rising order: then there is nothing to drop,
  // and the keys need no sorting to show it.
  std::vector<ResType> types;
  types.reserve(std::size_t(typeCount));
  bool risingIds = true;
  for (int t = 0; t < typeCount; ++t) {
    const std::uint32_t typeEntry = std::uint32_t(typeListOffset) + 2 + 8 * std::uint32_t(t);
    if (!Inside(typeEntry, 8, mapLength)) return kResMapReadErr;
    const ResType type = loadBE32(map + typeEntry);
    const int refCount = std::int16_t(loadBE16(map + typeEntry + 4)) + 1;
    const std::int16_t refListOffset = std::int16_t(loadBE16(map + typeEntry + 6));
    if (refCount < 0 || refListOffset < 0) return kResMapReadErr;
    types.push_back(type);
    // In a sound file the reference lists do not overlap and neither do the
    // resources' data, so both totals fit in their areas; lists or data shared
    // between entries could make a small file describe a vast amount.
    totalRefs += std::uint64_t(refCount);
    if (totalRefs * 12 > mapLength) return kResMapReadErr;
    for (int r = 0; r < refCount; ++r) {
      const std::uint32_t ref =
          std::uint32_t(typeListOffset) + std::uint32_t(refListOffset) + 12 * std::uint32_t(r);
      if (!Inside(ref, 12, mapLength)) return kResMapReadErr;
      ResourceEntry entry;
      entry.type = type;
      entry.id = std::int16_t(loadBE16(map + ref));
      const std::int16_t nameOffset = std::int16_t(loadBE16(map + ref + 2));
      const std::uint32_t attrsAndOffset = loadBE32(map + ref + 4);
      entry.attributes = std::uint8_t(attrsAndOffset >> 24);
      const std::uint32_t itemOffset = attrsAndOffset & kMaxResourceDataOffset;
      // -1 marks a resource without a name; an offset of 0 is a real one, so an empty name and no
      // name stay apart.
      if (nameOffset != -1) {
        if (nameOffset < 0) return kResMapReadErr;
        const std::uint32_t nameAt = std::uint32_t(nameListOffset) + std::uint32_t(nameOffset);
        // The length byte must be inside the map before it can be read to check the text after it.
        if (!Inside(nameAt, 1, mapLength) || !Inside(nameAt + 1, map[nameAt], mapLength))
          return kResMapReadErr;
        entry.name = std::string(reinterpret_cast<const char*>(map + nameAt + 1), map[nameAt]);
      }
      if (!Inside(itemOffset, 4, dataLength)) return kResMapReadErr;
      const std::uint32_t itemLength = loadBE32(data + itemOffset);
      if (!Inside(itemOffset + 4, itemLength, dataLength)) return kResMapReadErr;
      totalData += 4 + std::uint64_t(itemLength);
      if (totalData > dataLength) return kResMapReadErr;
      // Equal ids also clear the flag, since they are the very duplicates looked for.
      if (r > 0 && entry.id <= image.entries.back().id) risingIds = false;
      // The id goes in as unsigned 16 bits, so a negative one cannot spill into the type: -1
      // becomes 0xFFFF.
      keys.push_back(std::uint64_t(entry.type) << 16 | std::uint16_t(entry.id));
      entry.dataAt = std::size_t(dataOffset) + itemOffset + 4;
      entry.dataSize = itemLength;
      if (copyData) entry.data.assign(data + itemOffset + 4, data + itemOffset + 4 + itemLength);
      image.entries.push_back(std::move(entry));
    }
  }
  std::sort(types.begin(), types.end());
  // Ids that rise within each type and types listed once rule out duplicates. A type listed twice
  // might repeat an id, so it needs the full check.
  const bool plain = risingIds && std::adjacent_find(types.begin(), types.end()) == types.end();
  std::vector<std::uint64_t> sorted;
  if (!plain) {
    // A sorted copy, as `keys` must stay in step with `entries` for the dropping below.
    sorted = keys;
    std::sort(sorted.begin(), sorted.end());
  }
  if (!plain && std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    std::set<std::uint64_t> seen;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < image.entries.size(); ++i)
      if (seen.insert(keys[i]).second) {
        if (kept != i) image.entries[kept] = std::move(image.entries[i]);
        ++kept;
      }
    image.entries.resize(kept);
  }
  out = std::move(image);
  return kResOK;
}

}  // namespace

ResourceError ParseResourceFile(const std::uint8_t* bytes, std::size_t size, ResourceFileImage& out) {
  return Parse(bytes, size, out, true);
}

ResourceError ParseResourceFileInPlace(const std::uint8_t* bytes, std::size_t size, ResourceFileImage& out) {
  return Parse(bytes, size, out, false);
}

// Takes the bytes from each entry's `data`, not from `dataAt` and `dataSize`, so entries parsed in
// place need their data filled in first.
ResourceError SerializeResourceFile(const ResourceFileImage& image, std::vector<std::uint8_t>& out) {
  // Group the entries by type, keeping the order in which types first appear.
  std::vector<ResType> typeOrder;
  std::map<ResType, std::vector<const ResourceEntry*>> byType;
  for (const ResourceEntry& e : image.entries) {
    auto& list = byType[e.type];
    if (list.empty()) typeOrder.push_back(e.type);
    list.push_back(&e);
  }
  if (typeOrder.size() > 0x8000) return kResAddFailed;

  std::vector<std::uint8_t> file(kResourceHeaderSize, 0);
  ByteWriter fileOut(file);
  std::vector<std::uint32_t> dataOffsets;
  std::vector<std::int16_t> nameOffsets;
  std::vector<std::uint8_t> names;
  // Data and names go in the order of the reference lists.
  for (ResType type : typeOrder) {
    const auto& list = byType[type];
    if (list.size() > 0x8000) return kResAddFailed;
    for (const ResourceEntry* e : list) {
      const std::size_t offset = file.size() - kResourceHeaderSize;
      // The offset shares a long with the attribute byte, so what is limited is where a resource
      // starts; the last one may run past that point.
      if (offset > kMaxResourceDataOffset || e->data.size() > 0xFFFFFFFFu - 4) return kResAddFailed;
      dataOffsets.push_back(std::uint32_t(offset));
      fileOut.write<std::uint32_t>(std::uint32_t(e->data.size()));
      fileOut.writeBytes(e->data.data(), e->data.size());
      if (e->name) {
        // A name's length is one byte and its offset a signed 16-bit value, with -1 taken for no
        // name.
        if (e->name->size() > 255 || names.size() > 0x7FFF) return kResAddFailed;
        nameOffsets.push_back(std::int16_t(names.size()));
        names.push_back(std::uint8_t(e->name->size()));
        names.insert(names.end(), e->name->begin(), e->name->end());
      } else {
        nameOffsets.push_back(-1);
      }
    }
  }
  const std::size_t dataLength = file.size() - kResourceHeaderSize;

  std::vector<std::uint8_t> map(kResourceMapHeaderSize, 0);
  ByteWriter mapOut(map);
  const std::size_t typeListOffset = kResourceMapHeaderSize;
  // No types at all gives -1, stored as 0xFFFF, which the parser reads back as none.
  mapOut.write<std::uint16_t>(std::uint16_t(std::int16_t(typeOrder.size()) - 1));
  // With two types the first list starts at 2 + 16 = 18; if it holds 3 references, the second
  // starts at 18 + 36 = 54.
  std::size_t refListStart = 2 + 8 * typeOrder.size();  // from the start of the type list
  for (ResType type : typeOrder) {
    const auto& list = byType[type];
    if (refListStart > 0x7FFF) return kResAddFailed;
    mapOut.write<std::uint32_t>(type);
    mapOut.write<std::uint16_t>(std::uint16_t(list.size() - 1));
    mapOut.write<std::uint16_t>(std::uint16_t(refListStart));
    refListStart += 12 * list.size();
  }
  // `k` steps through the offsets in the same type and entry order in which they were collected.
  std::size_t k = 0;
  for (ResType type : typeOrder) {
    for (const ResourceEntry* e : byType[type]) {
      mapOut.write<std::uint16_t>(std::uint16_t(e->id));
      mapOut.write<std::uint16_t>(std::uint16_t(nameOffsets[k]));
      mapOut.write<std::uint32_t>((std::uint32_t(e->attributes) << 24) | dataOffsets[k]);
      mapOut.write<std::uint32_t>(0);
      ++k;
    }
  }
  const std::size_t nameListOffset = map.size();
  // The parser reads this offset as signed and refuses a negative one.
  if (nameListOffset > 0x7FFF) return kResAddFailed;
  map.insert(map.end(), names.begin(), names.end());
  if (map.size() > 0xFFFFFFFFu || file.size() + map.size() > 0xFFFFFFFFu) return kResAddFailed;

  const std::uint32_t mapOffset = std::uint32_t(file.size());
  storeBE32(file.data() + 0, std::uint32_t(kResourceHeaderSize));
  storeBE32(file.data() + 4, mapOffset);
  storeBE32(file.data() + 8, std::uint32_t(dataLength));
  storeBE32(file.data() + 12, std::uint32_t(map.size()));
  // The map opens with a copy of the file header, so the header must be complete by now.
  std::copy(file.begin(), file.begin() + 16, map.begin());
  storeBE16(map.data() + 22, image.mapAttributes);
  storeBE16(map.data() + 24, std::uint16_t(typeListOffset));
  storeBE16(map.data() + 26, std::uint16_t(nameListOffset));
  file.insert(file.end(), map.begin(), map.end());
  out = std::move(file);
  return kResOK;
}

}  // namespace platform
