/*
 * Keeps one tracked brush as its own copy of the definition and moves it to and from the list
 * file's XML. Saving writes the keys, then the definition, then for captured dabs the pen picture,
 * read from disk and turned into Base64; on loading, DecodePenPic puts that picture back in the
 * user's folder. Icons and pen pictures are both looked up with length-prefixed keys, and a file
 * that can't be found or read is left out without an error.
 */
#include "brushlab/BLTrackerItem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <ostream>
#include <sstream>

#include "brushlab/Base64.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "framework/NativePicture.h"
#include "kvcore/xml/XmlText.h"

namespace {

// The dab type of brushes whose dab is a captured picture.
constexpr int32_t kCapturedDab = 3;

// A length-prefixed copy of a key, cut to 255 characters.
void Pascal(std::string const& text, unsigned char (&out)[256]) {
  // The count must fit in the first byte, so a key of 300 characters is stored as 255. Nothing
  // after out[n] is set, so readers have to go by the count.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::copy_n(text.data(), n, out + 1);
}

}  // namespace

BLTrackerItem::BLTrackerItem(std::string categoryKey, std::string variantKey, std::string name,
                             BrushDefinition const& definition)
    : brush(definition),
      brushStyle(std::move(categoryKey)),
      key(std::move(variantKey)),
      displayName(std::move(name)) {}

// Defined here because the header only forward-declares NativePicture, and the unique_ptr needs
// the full type to delete it.
BLTrackerItem::~BLTrackerItem() = default;

bool BLTrackerItem::brushIsEqual(BrushDefinition const& other) const {
  // The four fields that don't count are overwritten in a copy, so radius 5 against 20 still
  // compares equal when the rest matches.
  BrushDefinition mine = brush;
  mine.radius = other.radius;
  mine.foreground_color = other.foreground_color;
  mine.background_color = other.background_color;
  mine.clone_sample = other.clone_sample;
  return !(mine != other);
}

Vonti::Tessary::Framework::NativePicture* BLTrackerItem::getPicture() {
  // A failed search is remembered too, so the disk is searched once per item. The item keeps
  // ownership of the returned picture.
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
    // An invalid picture is dropped so that the next domain gets its turn and the caller doesn't
    // receive it.
    picture.reset();
  }
  return picture.get();
}

void BLTrackerItem::save_to_XML(std::ostream& out) const {
  out << "<!-- Tessary 9 Tracker Item -->\n";
  out << "<tessary-tracker-item>\n";
  // The parameters must precede the definition, because the list reader passes the variant name on
  // when the definition starts. The display name isn't written; a loaded item takes its key
  // instead.
  out << "\t<item-parameters brush-style=\"" << EncodeXmlText(brushStyle) << "\"";
  out << " variant-name=\"" << EncodeXmlText(key) << "\"";
  out << " locked=\"" << (locked ? "true\"" : "false\"") << "/>\n";
  BrushDefinition copy = brush;
  std::ostringstream definition;
  ::save_to_XML(copy, definition, true);
  out << definition.str();
  if (brush.dab_type == kCapturedDab) EncodePenPic(out, brushStyle, key);
  out << "</tessary-tracker-item>\n";
}

void BLTrackerItem::EncodePenPic(std::ostream& out, std::string const& categoryKey,
                                 std::string const& variantKey) {
  unsigned char category[256], variant[256];
  Pascal(categoryKey, category);
  Pascal(variantKey, variant);
  const std::string path = existing_pen_picture_path(category, variant);
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t length = Base64EncodeGetRequiredLength(bytes.size(), 0);
  std::string text(length + 1, '\0');
  out << "\t<captured-dab size=\"" << bytes.size() << "\" data=\"";
  // Base64Encode lowers length to what it wrote, so the spare room isn't output. The line breaks
  // inside the attribute do no harm, since the decoder skips them.
  if (Base64Encode(bytes.data(), bytes.size(), text.data(), &length, 0))
    out << "\n\t\t" << text.substr(0, length);
  out << "\t\n\"></captured-dab>\n";
}

void BLTrackerItem::DecodePenPic(std::string const& text, std::size_t size, std::string const& categoryKey,
                                 std::string const& variantKey) {
  // The text cannot yield more than this, whatever size the file claims.
  const std::size_t room = std::min(size, text.size() / 4 * 3 + 3);
  // A claimed size of 4000000000 with 4000 characters of text reserves only 3003 bytes.
  std::vector<std::uint8_t> bytes(room);
  std::size_t yielded = room;
  // Decoding comes before any change on disk, so text that fails leaves the existing picture in
  // place.
  if (!Base64Decode(text.data(), text.size(), bytes.data(), &yielded)) return;
  unsigned char category[256], variant[256];
  Pascal(categoryKey, category);
  Pascal(variantKey, variant);
  std::string path;
  if (!compute_pen_picture_path(category, variant, path, kUserDomain)) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::filesystem::remove(path, ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return;
  file.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(yielded));
}
