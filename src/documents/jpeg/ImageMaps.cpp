/*
 * Gathers a document's layers into a MapSource and turns that into one of three map texts, which
 * the save functions write beside the image. The text builders need only the MapSource, not the
 * document. They share the link test and the geometry, and try the shape flags in the same order,
 * rectangle, oval, polygon, so a layer with several bits set gets a single area. Layers are kept
 * bottom first; the HTML map runs through them backwards, the two server maps forwards.
 */
#include "documents/jpeg/ImageMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "documents/saving/SaveFile.h"
#include "kvcore/xml/XmlText.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/tree/LayerWalks.h"

namespace {

constexpr char kEnd = '\r';
constexpr short kAlertNoMemory = 11;
constexpr short kAlertDiskFull = 20;

// Notes are counted strings: the first byte is the length, so a link has at most 255 bytes. A null
// or zero-length note gives an empty string.
std::string Note(unsigned char const* note) {
  return note && note[0] ? std::string(reinterpret_cast<char const*>(note + 1), note[0]) : std::string();
}

// A line break inside a name or link would start a new map line: it becomes a space.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// Text inside an HTML attribute value.
std::string Attribute(std::string const& text) {
  std::string out;
  AppendXmlText(out, OneLine(text), XmlEscape::kMarkup);
  return out;
}

std::string Format(char const* format, auto... values) {
  char line[1024];  // a link is at most 255 bytes
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

struct Geometry {
  int cx, cy, rx, ry, r;
};
// Whole-number halves of the bounds: left 10 and right 51 give cx 30 and rx 20. The radius is the
// smaller half, so with top 0 and bottom 30 it is 15 and the circle stays inside the bounds.
Geometry GeometryOf(MapLayer const& l) {
  Geometry g{};
  g.cx = (l.left + l.right) / 2;
  g.cy = (l.top + l.bottom) / 2;
  g.rx = (l.right - l.left) / 2;
  g.ry = std::abs((l.bottom - l.top) / 2);
  g.r = std::min(g.rx, g.ry);
  return g;
}

// The flag alone is not enough: a layer flagged as linked but with an empty note is left out.
bool TakesPart(MapLayer const& l) { return (l.flags & kMapHasLink) && !l.link.empty(); }

int Participants(MapSource const& s) {
  int n = 0;
  for (MapLayer const& l : s.layers) n += TakesPart(l);
  return n;
}

// Cuts at the last dot only, so "a.b.jpg" gives "a.b". A name whose only dot comes first, such as
// ".jpg", is kept whole rather than becoming empty.
std::string BaseName(std::string const& name) {
  std::size_t const dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

short WriteMap(canvas* doc, char const* suffix, std::string const& text) {
  // The suffix follows the whole file name, extension included: "a.jpg" gives "a.jpg.CS.htm".
  std::string const path = doc->getFullPathPOSIX().ToUTF8() + suffix;
  std::unique_ptr<SaveFileStream> file = SaveFileStream::Open(path);
  if (!file) {
    host_stop_alert(kAlertNoMemory);
    return -1;
  }
  file->write(text.data(), long(text.size()));
  // Success is judged here alone; the write above is not checked by itself.
  if (!file->Commit()) {
    host_stop_alert(kAlertDiskFull);
    return 1;
  }
  return 0;
}

}  // namespace

MapSource map_source(canvas* doc, TKVStringUTF8 const& imageName) {
  MapSource source;
  source.imageName = imageName.ToUTF8();
  if (!doc) return source;
  // The document's own note serves as the default link only while its rectangle flag is set.
  if ((doc->flags & kMapRectangle) && doc->note && doc->note[0]) source.defaultLink = Note(doc->note);
  flo_list_trav_2_init();
  // The callback captures nothing, so it reaches the output vector through this pointer, which is
  // set just before the walk and cleared after it. One per thread keeps walks on different threads
  // apart.
  static thread_local std::vector<MapLayer>* gathering = nullptr;
  gathering = &source.layers;
  flo_list_trav_2(
      doc,
      [](cruiser_group*, cruiser* item, short, short) -> short {
        MapLayer l;
        l.flags = item->flags;
        l.link = Note(item->note);
        l.top = item->bounds.top, l.left = item->bounds.left;
        l.bottom = item->bounds.bottom, l.right = item->bounds.right;
        l.name = item->name.ToUTF8();
        l.isShape = kind_of(item).shape_item;
        if (l.isShape) {
          auto* s = static_cast<shape*>(item);
          // Stops at the shorter of the stated count and the points really held. Anchors are 16.16
          // fixed point, and adding 0x8000 before the shift rounds to the nearest pixel: 2.5
          // becomes 3, 2.25 becomes 2.
          for (short i = 0; i < s->point_count && std::size_t(i) < s->points.size(); ++i)
            l.points.emplace_back((s->points[std::size_t(i)].anchor[0] + 0x8000) >> 16,
                                  (s->points[std::size_t(i)].anchor[1] + 0x8000) >> 16);
        }
        gathering->push_back(std::move(l));
        return 1;
      },
      1);
  flo_list_trav_2_term();
  gathering = nullptr;
  // The walk goes from the top of the stack down; the maps count from the bottom up.
  std::reverse(source.layers.begin(), source.layers.end());
  return source;
}

std::string client_side_map_text(MapSource const& s) {
  std::string out = "<map name=\"" + Attribute(BaseName(s.imageName)) + "\">" + kEnd;
  // Where HTML areas overlap the first one listed wins, so the topmost layer has to come first.
  for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it) {
    MapLayer const& l = *it;
    if (!TakesPart(l)) continue;
    std::string const href = Attribute(l.link);
    Geometry const g = GeometryOf(l);
    std::string const rect = Format("<area shape=\"rect\" href=\"%s\" coords=\"%d,%d,%d,%d\">", href.c_str(),
                                    l.left, l.top, l.right, l.bottom);
    if (l.flags & kMapRectangle) {
      out += rect + kEnd;
    } else if (l.flags & kMapOval) {
      // HTML has no ellipse, so a nearly round oval becomes a circle and any other its bounding
      // rectangle. Half-axes 50 and 45 give 1.11, a circle; 50 and 40 give 1.25, a rectangle. A
      // zero height gives infinity, which avoids the division and ends as a rectangle.
      float const quotient = g.ry ? float(g.rx) / float(g.ry) : INFINITY;
      if (std::fabs(1.0f - quotient) < 0.2f)
        out +=
            Format("<area shape=\"circle\" href=\"%s\" coords=\"%d,%d,%d\">", href.c_str(), g.cx, g.cy, g.r) +
            kEnd;
      else out += rect + kEnd;
    } else if ((l.flags & kMapPolygon) && l.isShape) {
      out += "<area shape=\"poly\" href=\"" + href + "\" coords=\"";
      for (auto [x, y] : l.points) out += Format("%d,%d,", x, y);
      out += std::string("\">") + kEnd;
    }
  }
  if (!s.defaultLink.empty())
    out += "<area shape=\"default\" href=\"" + Attribute(s.defaultLink) + "\">" + kEnd;
  out += std::string("</map>") + kEnd + kEnd;
  // The first number counts every gathered layer, the second those that pass TakesPart, whether or
  // not a shape flag gave them an area.
  out +=
      Format("<!-- %d total floaters, %d have URLs -->", int(s.layers.size()), Participants(s)) + kEnd + kEnd;
  return out;
}

std::string cern_map_text(MapSource const& s) {
  std::string out = "# CERN image map of " + OneLine(s.imageName) + kEnd;
  for (MapLayer const& l : s.layers) {
    if (!TakesPart(l)) continue;
    std::string const link = OneLine(l.link);
    Geometry const g = GeometryOf(l);
    // The name stands in a comment line, so a line break left in it would turn its remainder into
    // a map directive.
    out += "# " + OneLine(l.name) + kEnd;
    if (l.flags & kMapRectangle) {
      out += Format("rectangle (%d,%d) (%d,%d) ", l.left, l.top, l.right, l.bottom) + link + kEnd;
    } else if (l.flags & kMapOval) {
      // Ovals of any proportion become circles here, without the roundness test of the HTML map:
      // bounds 100 wide and 40 high from the origin give centre (50,20) and radius 20.
      out += Format("circle (%d,%d) %d ", g.cx, g.cy, g.r) + link + kEnd;
    } else if ((l.flags & kMapPolygon) && l.isShape) {
      out += "polygon ";
      for (auto [x, y] : l.points) out += Format("(%d,%d) ", x, y);
      out += link + kEnd;
    }
  }
  if (!s.defaultLink.empty()) out += "default " + OneLine(s.defaultLink) + kEnd;
  out += Format("# %d total floaters, %d have URLs", int(s.layers.size()), Participants(s)) + kEnd + kEnd;
  return out;
}

std::string ncsa_map_text(MapSource const& s) {
  std::string out = "# NCSA image map of " + OneLine(s.imageName) + kEnd;
  for (MapLayer const& l : s.layers) {
    if (!TakesPart(l)) continue;
    std::string const link = OneLine(l.link);
    Geometry const g = GeometryOf(l);
    out += "# " + OneLine(l.name) + kEnd;
    if (l.flags & kMapRectangle) {
      out += "rect " + link + Format(" %d,%d %d,%d", l.left, l.top, l.right, l.bottom) + kEnd;
    } else if (l.flags & kMapOval) {
      // This format takes the centre and a point on the edge in place of a radius: centre 50,20
      // with radius 20 is written "50,20 70,20".
      out += "circle " + link + Format(" %d,%d %d,%d", g.cx, g.cy, g.cx + g.r, g.cy) + kEnd;
    } else if ((l.flags & kMapPolygon) && l.isShape) {
      // The link comes before the coordinates here, while the CERN text puts it after them.
      out += "poly " + link + " ";
      for (auto [x, y] : l.points) out += Format("%d,%d ", x, y);
      out += kEnd;
    }
  }
  if (!s.defaultLink.empty()) out += "default " + OneLine(s.defaultLink) + kEnd;
  out += std::string(1, kEnd) +
         Format("# %d total floaters, %d have URLs", int(s.layers.size()), Participants(s)) + kEnd + kEnd;
  return out;
}

// The document must not be null: it is used for its file name before map_source makes its own null
// test.
short save_client_side_map_data(canvas* doc) {
  return WriteMap(doc, ".CS.htm", client_side_map_text(map_source(doc, doc->getFileName())));
}
short save_CERN_map_data(canvas* doc) {
  return WriteMap(doc, ".CERN.map", cern_map_text(map_source(doc, doc->getFileName())));
}
short save_NCSA_map_data(canvas* doc) {
  return WriteMap(doc, ".NCSA.map", ncsa_map_text(map_source(doc, doc->getFileName())));
}
