#include "brushlab/BLTrackerItem.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "brushlibrary/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariantFile.h"
#include "framework/NativePicture.h"

namespace {

// A length-prefixed copy of a key, cut to 255 characters.
void Pascal(std::string const& text, unsigned char (&out)[256]) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::copy_n(text.data(), n, out + 1);
}

// Keys may hold characters that XML reserves; written as references they read back unchanged.
std::string Escaped(std::string const& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

BLTrackerItem::BLTrackerItem(std::string categoryKey, std::string variantKey, std::string name,
                             BrushDefinition const& definition)
    : brush(definition),
      brushStyle(std::move(categoryKey)),
      key(std::move(variantKey)),
      displayName(std::move(name)) {}

BLTrackerItem::~BLTrackerItem() = default;

bool BLTrackerItem::brushIsEqual(BrushDefinition const& other) const {
  BrushDefinition mine = brush;
  mine.radius = other.radius;
  mine.foreground_color = other.foreground_color;
  mine.background_color = other.background_color;
  mine.clone_sample = other.clone_sample;
  return !(mine != other);
}

Vonti::Tessary::Framework::NativePicture* BLTrackerItem::getPicture() {
  if (picture || pictureTried) return picture.get();
  pictureTried = true;
  unsigned char category[256];
  Pascal(brushStyle, category);
  for (ContentDomain domain : {kUserDomain, kApplicationDomain}) {
    std::string path;
    std::error_code ec;
    if (!compute_category_icon_path(category, path, domain) || !std::filesystem::is_regular_file(path, ec))
      continue;
    picture.reset(Vonti::Tessary::Framework::NativePicture::Load(TKVStringUTF8(path.c_str()), 0, true));
    if (picture && picture->Valid()) break;
    picture.reset();
  }
  return picture.get();
}

void BLTrackerItem::save_to_XML(std::ostream& out) const {
  out << "<!-- Tessary 9 Tracker Item -->\n";
  out << "<tessary-tracker-item>\n";
  out << "\t<item-parameters brush-style=\"" << Escaped(brushStyle) << "\"";
  out << " variant-name=\"" << Escaped(key) << "\"";
  out << " locked=\"" << (locked ? "true\"" : "false\"") << "/>\n";
  BrushDefinition copy = brush;
  std::ostringstream definition;
  ::save_to_XML(copy, definition, true);
  out << definition.str();
  out << "</tessary-tracker-item>\n";
}
