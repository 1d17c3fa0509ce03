// Image maps written beside an image saved for the web: a client-side HTML map, a CERN and an
// NCSA server map, with an area for every layer that carries a link. Lines end in a carriage
// return alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// Layer flag bits of image maps: the layer has a link (its note), and the area's shape.
constexpr std::uint32_t kMapHasLink = 0x400;
constexpr std::uint32_t kMapRectangle = 0x800;
constexpr std::uint32_t kMapOval = 0x1000;
constexpr std::uint32_t kMapPolygon = 0x2000;

// What a map needs of one layer.
struct MapLayer {
  std::uint32_t flags = 0;
  std::string link;  // empty: takes no part
  short top = 0, left = 0, bottom = 0, right = 0;
  std::string name;
  bool isShape = false;
  std::vector<std::pair<int, int>> points;  // x, y in whole pixels
};

// What a map is made from: the saved image's name, every layer bottom first (groups included),
// and the default link ("" when none).
struct MapSource {
  std::string imageName;
  std::vector<MapLayer> layers;
  std::string defaultLink;
};

MapSource map_source(canvas* doc, TKVStringUTF8 const& imageName);
std::string client_side_map_text(MapSource const& source);
std::string cern_map_text(MapSource const& source);
std::string ncsa_map_text(MapSource const& source);

// The map of the document's file name (the saved image) into its folder under the name plus
// ".CS.htm", ".CERN.map" or ".NCSA.map": 0; -1 (stop alert 11) when the file cannot be made;
// 1 (stop alert 20) when it cannot be written whole, nothing then left behind.
short save_client_side_map_data(canvas* doc);
short save_CERN_map_data(canvas* doc);
short save_NCSA_map_data(canvas* doc);
