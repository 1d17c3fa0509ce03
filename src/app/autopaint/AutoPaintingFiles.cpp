/*
 * Converts auto-painting and smart-strokes styles between XML files and fixed-size records. The
 * folder readers take files in name order, fill a working record from each and append it to the
 * shared list; the menu names are gathered by the same walk. Numbers become 16.16 values and
 * angles radians on the way in, and the custom style is turned back into text on the way out.
 * Installed hooks let auto-painting ask for both lists.
 */
#include "app/autopaint/AutoPaintingFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/core/XmlDocument.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "kvcore/xml/XmlText.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

namespace XML = Vonti::Tessary::XML;
namespace fs = std::filesystem;

// The writer repeats the first three element names as literal text, so a change here must be made
// there too.
constexpr const char* kParameters = "auto-painting-style-parameters";
constexpr const char* kSmartSettings = "smart-strokes-settings";
constexpr const char* kRandomSettings = "random-strokes-settings";
constexpr const char* kLevel = "smart-stroke-style-parameters";

// A document without a root counts as a failure, so callers use doc.root without testing it.
bool Load(XML::Document& doc, const std::string& path) {
  TKVStringUTF8 p;
  p.FromCPtr(path.c_str());
  return doc.load(p) && doc.root;
}

// Text that does not start with an integer reads as 0.
std::int16_t Short(const XML::NodeAttributes& a, const char* name) {
  return static_cast<std::int16_t>(std::atoi(a[name].c_str()));
}

// Copies at most N - 1 bytes and always ends the key with a zero; longer text is cut. Bytes after
// the zero keep their old contents, so only the part before it counts.
template <std::size_t N>
void Key(char (&to)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

// The parameters element and its two settings children, each when present, into `style`.
void ReadParameters(XML::Node* root, AutoPaintingStyle& style) {
  XML::Node* params = root->children.firstOf(kParameters);
  // A missing element leaves the record's earlier values in place. That differs from a present
  // element with unusable number text, which sets the field to 0.
  if (!params) return;
  const XML::NodeAttributes& a = params->attributes;
  style.smartBlur = style_fixed(a["smart-blur"]);
  style.edgeEffect = Short(a, "edge-effect");
  style.colorScheme = Short(a, "color-scheme");
  style.paper = Short(a, "paper");
  Key(style.brushCategory, a["brush-category"]);
  Key(style.brushVariant, a["brush-variant"]);
  style.customStrokeMode = Short(a, "custom-stroke-mode");
  if (XML::Node* smart = params->children.firstOf(kSmartSettings)) {
    const XML::NodeAttributes& s = smart->attributes;
    style.smartStrokeStyle = Short(s, "smart-stroke-style");
    style.smartStrokeDetail = style_fixed(s["smart-stroke-detail"]);
  }
  if (XML::Node* random = params->children.firstOf(kRandomSettings)) {
    const XML::NodeAttributes& r = random->attributes;
    style.shape = Short(r, "shape");
    style.randomness = style_fixed(r["randomness"]);
    style.randomPressure = StringToBool(r["random-pressure"].c_str());
    style.pressure = style_fixed(r["pressure"]);
    style.randomLength = StringToBool(r["random-length"].c_str());
    style.length = style_fixed(r["length"]);
    style.randomRotation = StringToBool(r["random-rotation"].c_str());
    // The one field here that changes unit: degrees in the file, radians in the record.
    style.rotation = style_degrees(r["rotation"]);
    style.brushSize = style_fixed(r["brush-size"]);
    style.numberOfStrokes = style_fixed(r["number-of-strokes"]);
  }
}

// Fills slot i of every per-level array. The caller keeps i below kSmartLevels; nothing is checked
// here.
void ReadLevel(const XML::NodeAttributes& a, SmartStrokesStyle& style, int i) {
  style.cloneSourceSmoothing[i] = style_fixed(a["clone-source-smoothing"]);
  style.avgStrokeLength[i] = style_fixed(a["avg-stroke-length"]);
  style.minStrokeLength[i] = style_fixed(a["min-stroke-length"]);
  style.maxStrokeLength[i] = style_fixed(a["max-stroke-length"]);
  style.randStrokeLength[i] = style_fixed(a["rand-stroke-length"]);
  style.strokeSampling[i] = style_fixed(a["stroke-sampling"]);
  style.gradientThreshold[i] = style_fixed(a["gradient-threshold"]);
  style.detailsThreshold[i] = style_fixed(a["details-threshold"]);
  style.loops[i] = style_fixed(a["loops"]);
  Key(style.brushCategory[i], a["brush-category"]);
  Key(style.brushVariant[i], a["brush-variant"]);
  style.brushSize[i] = style_fixed(a["brush-size"]);
  const std::string& colour = a["color"];
  // Empty colour text sets useCloneColor and stores 0. Other text is read as hexadecimal, so
  // ff8000 becomes 0xFF8000.
  style.useCloneColor[i] = colour.empty();
  style.color[i] = colour.empty() ? 0 : std::uint32_t(std::strtoul(colour.c_str(), nullptr, 16));
}

// The XML files of a folder, in name order.
std::vector<std::string> StyleFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing: the loop ends and
  // whatever was found so far is returned, possibly nothing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& p = it->path();
    // The comparison is case-sensitive, so a file ending in .XML is passed over.
    if (p.extension() == ".xml") files.push_back(p.string());
  }
  // Directories list their entries in no set order. Sorting gives the style readers and
  // style_menu_names the same sequence, so a name and its style share a position.
  std::sort(files.begin(), files.end());
  return files;
}

// Empty when the base folder or the default name cannot be had; StyleFiles then finds no files.
std::string ResourceFolder(short contentType) {
  const std::string base = ContentsManager::GetInstance().GetDomainFolder(kDomainResources);
  std::string name;
  if (base.empty() || !ContentsManager::GetDefaultFileName(name, contentType)) return std::string();
  return base + "/" + name + "/";
}

void Line(std::string& out, int tabs, const std::string& text) {
  out.append(std::size_t(tabs), '\t');
  out += text;
  out += '\n';
}

// The last attribute also closes the opening tag, so exactly one call for each element must pass
// true, and it must be the final one.
void Attribute(std::string& out, const char* name, const std::string& value, bool last = false) {
  std::string line = std::string(name) + "=\"";
  // Brush names are free text and may hold characters that XML reserves, hence the escaping.
  AppendXmlText(line, value, XmlEscape::kApostrophe);
  line += last ? "\">" : "\"";
  Line(out, 3, line);
}

// Undoes the 16.16 scaling: 98304 / 65536.0 is 1.5, written as 1.5.
std::string Decimal(std::int32_t fixed) { return style_decimal(fixed / 65536.0); }
// The spelling has to be the one StringToBool accepts, or a true switch would read back as false.
std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

float style_atof(const char* text) {
  if (!text) return 0.0f;
  // As a stream reads a float (a stream costs thousands of instructions, and a style file holds
  // dozens of numbers): leading white space, then the longest [sign]digits[.digits][e[sign]digits]
  // with the exponent taken only after a digit; all of it must convert, or the value is 0.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* const first = *p == '+' ? p + 1 : p;  // from_chars takes no plus sign
  if (*p == '+' || *p == '-') ++p;
  bool mantissa = false;
  for (; digit(*p); ++p) mantissa = true;
  if (*p == '.')
    for (++p; digit(*p); ++p) mantissa = true;
  if (mantissa && (*p == 'e' || *p == 'E')) {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    while (digit(*p)) ++p;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(first, p, value);
  if (error == std::errc::result_out_of_range) {
    // Overflow fails a stream and underflow does not: the stream's own answer.
    std::istringstream in(text);
    // On overflow the stream stores the largest float and fails, so its state decides and the
    // result is 0.
    return in >> value ? value : 0.0f;
  }
  // Text after a number is ignored, so 1.5px gives 1.5. But 1e gives 0: the scan took in the e,
  // while from_chars stopped before it.
  return error == std::errc() && end == p ? value : 0.0f;
}

// Adding a half before truncating rounds a positive number to the nearest step: 0.1 is 6553.6,
// plus 0.5 is 6554.1, stored as 6554. The number must be below 32768 to fit the 16.16 result.
std::int32_t style_fixed(const std::string& text) {
  return static_cast<std::int32_t>(std::trunc(double(style_atof(text.c_str())) * 65536.0 + 0.5));
}

// 1143 is pi / 180 in 16.16, cut to a whole number, so 180 degrees gives 180 * 1143 = 205740. The
// product outgrows 32 bits from about 29 degrees on, which is why it is formed in 64.
std::int32_t style_degrees(const std::string& text) {
  const std::int64_t d = style_fixed(text);
  return static_cast<std::int32_t>(d * 1143 / 65536);
}

bool StringToBool(const char* text) { return text && std::strcmp(text, "True") == 0; }

std::string style_decimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%5.3f", value);
  std::string s = buffer;
  s.erase(0, s.find_first_not_of(' '));
  // Zeros are dropped until one digit is left after the point: 2.000 becomes 2.0 and 0.250 becomes
  // 0.25.
  if (const std::size_t dot = s.find('.'); dot != std::string::npos) {
    std::size_t end = s.size();
    while (end > dot + 2 && s[end - 1] == '0') --end;
    s.resize(end);
  }
  return s;
}

std::string auto_painting_styles_folder() { return ResourceFolder(kContentAutoPaintStyles); }
std::string smart_strokes_styles_folder() { return ResourceFolder(kContentSmartStrokeStyles); }

std::string custom_style_path() {
  const std::string& folder = ContentsManager::GetInstance().GetUserContentsFolder();
  std::string name;
  // An empty path makes both the reader and the writer of the custom style return false.
  if (folder.empty() || !ContentsManager::GetDefaultFileName(name, kContentCustomAutoPaintStyle)) return {};
  return folder + "/" + name;
}

bool read_auto_painting_styles_from(const std::string& folder) {
  AutoPaintingStylesList& list = auto_painting_styles();
  // A filled list is left alone, so a second call does not append the same styles again.
  if (list.count > 0) return true;
  // The custom style has its own file, whatever folder was passed, and failing to read it does not
  // affect the result.
  read_custom_style_from(custom_style_path());
  // One record serves all files without being reset: an element that a file leaves out keeps the
  // value of the file before, and the first file starts from autopainting_init_style.
  AutoPaintingStyle working = autopainting_init_style;
  bool appended = false;
  for (const std::string& file : StyleFiles(folder)) {
    XML::Document doc;
    if (!Load(doc, file)) continue;
    ReadParameters(doc.root, working);
    // A refused append ends the scan; the remaining files are not even opened.
    if (!list.append(working)) break;
    appended = true;
  }
  return appended;
}

bool read_smart_strokes_styles_from(const std::string& folder) {
  SmartStrokesStylesList& list = smart_strokes_styles();
  if (list.count > 0) return true;
  SmartStrokesStyle working{};
  bool appended = false;
  for (const std::string& file : StyleFiles(folder)) {
    XML::Document doc;
    if (!Load(doc, file)) continue;
    // Only the count is reset. Slots past it may still hold an earlier file's levels, so users of
    // the record must go by levelCount.
    working.levelCount = 0;
    // Level elements beyond kSmartLevels are ignored, which keeps the slot index in range.
    for (XML::Node* level = doc.root->children.firstOf(kLevel); level && working.levelCount < kSmartLevels;
         level = doc.root->children.nextOf(kLevel))
      ReadLevel(level->attributes, working, working.levelCount++);
    if (!list.append(working)) break;
    appended = true;
  }
  return appended;
}

bool read_custom_style_from(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  XML::Document doc;
  if (!Load(doc, path)) return false;
  // Reads straight into the live custom style, so elements missing from the file leave those
  // fields as they were. A file that loads counts as success even then.
  ReadParameters(doc.root, autopainting_style_state().custom_style);
  AutoPainting::instance().CreateCustomAPStyle(false);
  return true;
}

std::string style_file_name(const std::string& path, bool smartStrokes) {
  XML::Document doc;
  if (!Load(doc, path)) return {};
  XML::Node* name =
      doc.root->children.firstOf(smartStrokes ? "smart-stroke-style-name" : "auto-painting-style-name");
  return name ? name->attributes["style-name"] : std::string();
}

std::vector<std::string> style_menu_names(const std::string& folder, bool smartStrokes, std::size_t room) {
  std::vector<std::string> names;
  for (const std::string& file : StyleFiles(folder)) {
    if (names.size() >= room) break;
    XML::Document doc;
    if (!Load(doc, file)) continue;
    XML::Node* name =
        doc.root->children.firstOf(smartStrokes ? "smart-stroke-style-name" : "auto-painting-style-name");
    std::string text = name ? name->attributes["style-name"] : std::string();
    // A nameless file repeats the name before it, or gives an empty one when it comes first. It
    // must still take a position, or every later name would be shown against the wrong style.
    if (!name) text = names.empty() ? std::string() : names.back();
    names.push_back(std::move(text));
  }
  return names;
}

// The whole text is built in memory before a file is opened. Its attribute names must stay those
// ReadParameters looks up, or the values are lost at the next read.
bool write_custom_style_to(const std::string& path, const AutoPaintingStyle& s) {
  if (path.empty()) return false;
  std::string out;
  Line(out, 0, "<?xml version=\"1.0\"?>");
  Line(out, 0, "<!-- Custom Auto-Painting Style -->");
  Line(out, 0, "<auto-painting-style-definition>");
  Line(out, 1, "<auto-painting-style-name");
  Line(out, 2, "style-name=\"Custom Style\">");
  Line(out, 1, "</auto-painting-style-name>");
  Line(out, 1, "<auto-painting-style-parameters");
  Attribute(out, "smart-blur", Decimal(s.smartBlur));
  Attribute(out, "edge-effect", std::to_string(s.edgeEffect));
  Attribute(out, "color-scheme", std::to_string(s.colorScheme));
  Attribute(out, "paper", std::to_string(s.paper));
  // strnlen stops at kKeyBytes, so a key that fills its array without a closing zero is not read
  // past its end.
  Attribute(out, "brush-category", std::string(s.brushCategory, strnlen(s.brushCategory, kKeyBytes)));
  Attribute(out, "brush-variant", std::string(s.brushVariant, strnlen(s.brushVariant, kKeyBytes)));
  Attribute(out, "custom-stroke-mode", std::to_string(s.customStrokeMode), true);
  Line(out, 2, "<smart-strokes-settings");
  Attribute(out, "smart-stroke-style", std::to_string(s.smartStrokeStyle));
  Attribute(out, "smart-stroke-detail", Decimal(s.smartStrokeDetail), true);
  Line(out, 2, "</smart-strokes-settings>");
  Line(out, 2, "<random-strokes-settings");
  Attribute(out, "shape", std::to_string(s.shape));
  Attribute(out, "randomness", Decimal(s.randomness));
  Attribute(out, "random-pressure", Bool(s.randomPressure));
  Attribute(out, "pressure", Decimal(s.pressure));
  Attribute(out, "random-length", Bool(s.randomLength));
  Attribute(out, "length", Decimal(s.length));
  Attribute(out, "random-rotation", Bool(s.randomRotation));
  // Degrees; 205888 is pi in 16.16, rounded up.
  const double degrees = std::trunc(double(std::int64_t(s.rotation) * 180) / 205888.0 * 65536.0) / 65536.0;
  // A rotation of 102944 gives 102944 * 180 / 205888 = 90 and is written as 90.0.
  Attribute(out, "rotation", style_decimal(degrees));
  Attribute(out, "brush-size", Decimal(s.brushSize));
  Attribute(out, "number-of-strokes", Decimal(s.numberOfStrokes), true);
  Line(out, 2, "</random-strokes-settings>");
  Line(out, 1, "</auto-painting-style-parameters>");
  Line(out, 0, "</auto-painting-style-definition>");

  // The side file sits in the target's own folder, so the rename stays within one file system.
  const std::string temp = path + ".writing";
  bool written = false;
  {
    // The inner block closes the stream before the rename below; a leftover side file is emptied
    // on opening.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (file) {
      file << out;
      // Flushing brings out buffered write errors, such as a full disk, before the stream's state
      // is taken as the verdict.
      file.flush();
      written = bool(file);
    }
  }
  std::error_code ec;
  if (written) fs::rename(temp, path, ec);
  if (!written || ec) {
    // Clears away a partial side file; the error code is ignored, since there may be no such file.
    fs::remove(temp, ec);
    std::cerr << "jotterine: the custom auto-painting style could not be written to " << path << "\n";
    return false;
  }
  return true;
}

void install_auto_painting_file_hooks() {
  AutoPaintingHooks& hooks = autopainting_hooks();
  // Both hooks look up their folder when they run, so the contents manager need not be ready at
  // installation.
  hooks.read_auto_painting_styles = [] {
    return read_auto_painting_styles_from(auto_painting_styles_folder());
  };
  hooks.read_smart_strokes_styles = [] {
    return read_smart_strokes_styles_from(smart_strokes_styles_folder());
  };
}

}  // namespace app
