// Image maps: the three formats for rectangles, ovals (a circle or a rectangle by their
// proportions), polygons and layers with a link but no shape; the counts in the footers, the
// default link, text that would break a line or an attribute, and the files written beside the
// image.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/jpeg/ImageMaps.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// The arguments run top, left, bottom, right, while the maps print horizontal before vertical: top
// 10 and left 20 come out as "20,10". The link bit is set in every case, so a shapeBit of 0 gives
// a layer with a link and no shape.
MapLayer Linked(std::uint32_t shapeBit, short top, short left, short bottom, short right,
                std::string link = "l") {
  MapLayer l;
  l.flags = kMapHasLink | shapeBit;
  l.link = std::move(link);
  l.top = top, l.left = left, l.bottom = bottom, l.right = right;
  l.name = "n";
  return l;
}

// The lines between the header and the footer, joined with "|".
std::string Body(std::string const& text, int footerLines) {
  // A text too short to have a body gives an empty string. The loop below adds footerLines to the
  // index instead of subtracting it from the size, which would wrap around for a short unsigned
  // count.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
    lines.push_back(text.substr(start, cr - start));
  EXPECT_EQ(start, text.size()) << "every line ends with a carriage return";
  std::string out;
  for (std::size_t i = 1; i + std::size_t(footerLines) < lines.size(); ++i)
    out += (out.empty() ? "" : "|") + lines[i];
  return out;
}

TEST(ImageMaps, AreasOfEveryShapeInTheThreeFormats) {
  // The bounds are all zero, so the expected coordinates can only come from the points.
  MapLayer poly = Linked(kMapPolygon, 0, 0, 0, 0);
  poly.isShape = true;
  poly.points = {{1, 2}, {3, 4}, {5, 6}};
  // The polygon bit alone: isShape keeps its default and there are no points, so no format may
  // write an area for it.
  MapLayer notShape = Linked(kMapPolygon, 0, 0, 0, 0);
  struct Case {
    char const* what;
    MapLayer layer;
    char const* client;
    char const* cern;
    char const* ncsa;
  };
  // The radius is half the shorter side: 90 / 2 = 45 and 60 / 2 = 30. Halves are cut off, so
  // bounds 10 to 21 give a centre of 31 / 2 = 15 and a radius of 11 / 2 = 5. NCSA gives a point on
  // the rim instead of a radius, here 50 + 45 = 95. Layers without a usable shape still leave
  // their "# n" name line in the two server formats.
  Case const cases[] = {
      {"rectangle", Linked(kMapRectangle, 10, 20, 30, 40),
       "<area shape=\"rect\" href=\"l\" coords=\"20,10,40,30\">", "# n|rectangle (20,10) (40,30) l",
       "# n|rect l 20,10 40,30"},
      {"oval of 100 x 90: a circle of 45", Linked(kMapOval, 0, 0, 90, 100),
       "<area shape=\"circle\" href=\"l\" coords=\"50,45,45\">", "# n|circle (50,45) 45 l",
       "# n|circle l 50,45 95,45"},
      {"oval of 100 x 60: a rectangle, else a circle of 30", Linked(kMapOval, 0, 0, 60, 100),
       "<area shape=\"rect\" href=\"l\" coords=\"0,0,100,60\">", "# n|circle (50,30) 30 l",
       "# n|circle l 50,30 80,30"},
      {"bounds 10/21: centre 15, radius 5", Linked(kMapOval, 10, 10, 21, 21),
       "<area shape=\"circle\" href=\"l\" coords=\"15,15,5\">", "# n|circle (15,15) 5 l",
       "# n|circle l 15,15 20,15"},
      {"polygon: the list ends with a comma", poly,
       "<area shape=\"poly\" href=\"l\" coords=\"1,2,3,4,5,6,\">", "# n|polygon (1,2) (3,4) (5,6) l",
       "# n|poly l 1,2 3,4 5,6 "},
      {"a polygon bit on a layer without points", notShape, "", "# n", "# n"},
      {"a link without a shape", Linked(0, 1, 2, 3, 4), "", "# n", "# n"},
  };
  for (Case const& c : cases) {
    // The default link is empty, so no default line is added and the footer lengths passed to Body
    // below hold: 4, 2 and 3 lines, blank ones included.
    MapSource const source{"Study.jpg", {c.layer}, ""};
    EXPECT_EQ(Body(client_side_map_text(source), 4), c.client) << c.what;
    EXPECT_EQ(Body(cern_map_text(source), 2), c.cern) << c.what;
    EXPECT_EQ(Body(ncsa_map_text(source), 3), c.ncsa) << c.what;
  }
}

TEST(ImageMaps, HeadersFootersOrderAndTheDefaultLink) {
  MapLayer unlinked = Linked(kMapRectangle, 0, 0, 1, 1);
  // This drops the link bit but leaves the link text in place, so the bit alone decides here. The
  // next layer is the reverse, with the bit set and the text empty. Neither counts as having a
  // URL, hence "2 total, 0 have URLs".
  unlinked.flags = kMapRectangle;
  MapLayer noNote = Linked(kMapRectangle, 0, 0, 1, 1, "");
  MapSource const none{"Study.jpg", {unlinked, noNote}, ""};
  // The client-side map is named after the file without its extension; the other two headers keep
  // the full name.
  EXPECT_EQ(client_side_map_text(none),
            "<map name=\"Study\">\r</map>\r\r<!-- 2 total floaters, 0 have URLs -->\r\r");
  EXPECT_EQ(cern_map_text(none), "# CERN image map of Study.jpg\r# 2 total floaters, 0 have URLs\r\r");
  EXPECT_EQ(ncsa_map_text(none), "# NCSA image map of Study.jpg\r\r# 2 total floaters, 0 have URLs\r\r");

  // Bottom layer first in the list: the client-side map lists from the top down, the others up.
  MapSource const two{"Study.jpg",
                      {Linked(kMapRectangle, 0, 0, 1, 1, "low"), Linked(kMapRectangle, 0, 0, 1, 1, "high")},
                      "home"};
  // Where areas overlap in HTML, the first one listed wins, so the top layer has to come first.
  std::string const client = client_side_map_text(two);
  EXPECT_LT(client.find("high"), client.find("low"));
  EXPECT_NE(client.find("<area shape=\"default\" href=\"home\">\r</map>"), std::string::npos);
  std::string const cern = cern_map_text(two);
  EXPECT_LT(cern.find("low"), cern.find("high"));
  // The default line follows the last area. CERN puts the count straight after it, while NCSA has
  // a blank line between.
  EXPECT_NE(cern.find("\rdefault home\r# 2 total floaters, 2 have URLs"), std::string::npos);
  EXPECT_NE(ncsa_map_text(two).find("\rdefault home\r\r# 2 total"), std::string::npos);
}

TEST(ImageMaps, LinksAndNamesCannotBreakALineOrAnAttribute) {
  // The link tries to close the attribute and the tag, and also holds both line-ending characters.
  MapLayer l = Linked(kMapRectangle, 0, 0, 1, 1, "a\"><script>&b\rc\nd");
  l.name = "two\nlines";
  MapSource const source{"My \"quoted\" <image>.jpg", {l}, ""};
  std::string const client = client_side_map_text(source);
  EXPECT_NE(client.find("<map name=\"My &quot;quoted&quot; &lt;image&gt;\">"), std::string::npos) << client;
  // Markup characters become entities, and the carriage return and the line feed each become a
  // space, giving "b c d".
  EXPECT_NE(client.find("href=\"a&quot;&gt;&lt;script&gt;&amp;b c d\""), std::string::npos) << client;
  // The maps end their lines with a carriage return alone, so a line feed anywhere must have
  // leaked from a name or link.
  EXPECT_EQ(client.find('\n'), std::string::npos);
  std::string const cern = cern_map_text(source);
  // If the name's line feed stayed, "lines" would fall outside the comment and be read as a line
  // of the map.
  EXPECT_NE(cern.find("# two lines\r"), std::string::npos);
  EXPECT_EQ(cern.find('\n'), std::string::npos);
  EXPECT_EQ(ncsa_map_text(source).find('\n'), std::string::npos);
}

TEST(ImageMaps, MapsOfADocumentAreWrittenBesideItsImage) {
  fs::path const root = fs::canonical(ScratchRoot()) / ("jot-maps-" + std::to_string(::getpid()));
  fs::create_directories(root);
  canvas* doc = MakeDocument(4, 4, [](short, short) { return 0xFF000000u; });
  layer* l = AddLayer(doc, 0, 0, 2, 2, 0xFF0000);
  l->flags |= kMapHasLink | kMapRectangle;
  // A Pascal string: the first byte is the length, 9 for "link.html". The hex escape ends at "l"
  // because that is no hex digit; a link starting with a to f would be swallowed into the escape.
  unsigned char const note[] = "\x09link.html";
  l->AddNote(note);
  TKVStringUTF8 folder, name;
  folder.FromCPtr((root.string() + "/").c_str());
  name.FromCPtr("Study.jpg");
  doc->setPathPOSIX(folder);
  doc->setFileName(name);
  EXPECT_EQ(save_client_side_map_data(doc), 0);
  EXPECT_EQ(save_CERN_map_data(doc), 0);
  EXPECT_EQ(save_NCSA_map_data(doc), 0);
  // The suffix is added to the whole image name, extension included.
  std::ifstream in(root / "Study.jpg.CS.htm", std::ios::binary);
  std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("href=\"link.html\" coords=\"0,0,2,2\""), std::string::npos) << text;
  EXPECT_NE(text.find("1 total floaters, 1 have URLs"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(root / "Study.jpg.CERN.map"));
  EXPECT_TRUE(fs::exists(root / "Study.jpg.NCSA.map"));
  // A folder that is gone: stop alert 11 and nothing written.
  static std::vector<short> alerts;
  // The list is static because the hook is a plain function pointer and its lambda cannot capture.
  // It therefore outlives one run of the test and has to be emptied first.
  alerts.clear();
  ScopedHook<void (*)(short)> alert{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
  // This subfolder is never created, so the map file cannot be opened there.
  folder.FromCPtr((root.string() + "/gone/").c_str());
  doc->setPathPOSIX(folder);
  EXPECT_EQ(save_NCSA_map_data(doc), -1);
  EXPECT_EQ(alerts, std::vector<short>{11});
  doc->Dispose();
  fs::remove_all(root);
}

}  // namespace
