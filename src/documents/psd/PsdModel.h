// A Photoshop document as its file holds it, apart from the program's pictures: the header's
// size, the resources the program reads and writes (resolution, mask channel names and display
// settings, guides, saved paths), the layer records with their channel planes, and the merged image's planes.
// The writer turns one into a file and the reader a file into one; PhotoshopFiles.cpp moves them
// to and from documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace psd {

using Plane = std::vector<std::uint8_t>;

struct Rect32 {
  std::int32_t top = 0;
  std::int32_t left = 0;
  std::int32_t bottom = 0;
  std::int32_t right = 0;
  bool empty() const { return bottom <= top || right <= left; }
  std::int64_t height() const { return empty() ? 0 : std::int64_t(bottom) - top; }
  std::int64_t width() const { return empty() ? 0 : std::int64_t(right) - left; }
  std::int64_t area() const { return height() * width(); }
  bool operator==(Rect32 const&) const = default;
};

// What a record stands for (its "lsct" section type).
enum class Section : std::uint8_t { kLayer = 0, kOpenFolder = 1, kClosedFolder = 2, kDivider = 3 };

struct LayerMaskData {
  Rect32 rect;
  std::uint8_t fill = 255;
  std::uint8_t flags = 0;  // bit 0: the position is not relative to the layer; bit 1: disabled
  Plane bytes;             // rect.area() values, rows top to bottom
};

// Layer flag bits.
constexpr std::uint8_t kLayerFlagBackground = 0x01;
constexpr std::uint8_t kLayerFlagHidden = 0x02;
constexpr std::uint8_t kLayerFlagGroup = 0x10;

struct Layer {
  Rect32 rect;
  std::string name;                  // the length-prefixed name's bytes (Mac Roman), at most 255
  std::u16string unicodeName;        // the "luni" block's name; empty: none, or taken from `name`
  std::uint32_t blend = 0x6E6F726D;  // 'norm'
  std::uint8_t opacity = 255;
  std::uint8_t flags = 0x28;
  Section section = Section::kLayer;
  std::uint32_t id = 0;  // "lyid"
  bool background = false;
  bool locked = false;  // "lspf": every protection on
  // Red, green, blue and transparency (255 opaque) over rect; transparency empty for a background.
  // A record that carries no such channel leaves its plane empty.
  Plane colour[3];
  Plane alpha;
  bool hasAlpha = false;
  std::optional<LayerMaskData> mask;
  std::uint32_t firstBlock = 0;  // the key of the record's first additional block; 0 none
};

// An extra channel of the merged image with its name and display settings.
struct ExtraChannel {
  std::string name;
  bool hasDisplay = false;
  std::uint16_t colour[3] = {0, 0, 0};  // 16-bit components
  std::uint16_t opacity = 50;           // 0 to 100
  std::uint8_t kind = 0;                // 0 the selected area is shown, 1 the masked area
  Plane bytes;                          // width × height values
};

struct Guide {
  std::int32_t position = 0;   // 1/32 pixel
  std::uint8_t direction = 0;  // 0 vertical (at a column), 1 horizontal (at a row)
  bool operator==(Guide const&) const = default;
};

// A record of a saved path: a selector and three points, each (vertical, horizontal) as signed
// 8.24 fractions of the document's height and width. A subpath's length record (selector 0
// closed, 3 open) holds its knot count in its first point's upper 16 bits.
struct PathRecord {
  std::uint16_t selector = 0;
  std::int32_t points[3][2] = {};
  std::uint16_t knots() const { return std::uint16_t(std::uint32_t(points[0][0]) >> 16); }
  bool operator==(PathRecord const&) const = default;
};
constexpr std::size_t kPathRecordSize = 26;
constexpr std::uint16_t kFirstPathResource = 2000;
constexpr std::uint16_t kLastPathResource = 2998;

// A saved path: one image resource with its name (a length byte and at most 255 bytes).
struct PathResource {
  std::uint16_t id = kFirstPathResource;
  std::string name;
  std::vector<PathRecord> records;
};

constexpr std::uint16_t kModeGray = 1;
constexpr std::uint16_t kModeRGB = 3;
constexpr std::uint16_t kModeMultichannel = 7;

struct Document {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t mode = kModeRGB;
  bool hasResolution = false;
  std::uint32_t resolutionFixed = 72 << 16;  // 16.16, in the unit below
  std::uint16_t resolutionUnit = 1;          // 1 inches, 2 centimetres
  std::vector<ExtraChannel> extras;
  bool hasGuides = false;
  std::int32_t gridCycle[2] = {0, 0};  // 1/32 pixel
  std::vector<Guide> guides;
  std::vector<PathResource> paths;  // written after the guides, read from ids 2000 to 2998
  std::vector<Layer> layers;        // file order, bottom first; the background first when there is one
  bool mergedTransparency = false;  // a negative layer count: the first extra channel is transparency
  Plane merged[3];                  // red, green, blue (one plane for grey and multichannel files)
  int mergedColourChannels = 3;
};

}  // namespace psd
