/*
 * Writes a brush definition as an XML document of attribute groups and reads one back into a
 * record. Both read paths, expat's and the plain reader's, call the same two element handlers,
 * which look up each attribute in the tables, convert its text into the field and mark it seen;
 * validation then gives defaults to fields the document left out. Reading works on a copy that
 * replaces the caller's record only at the end. pdw_max_radius_log and the kept reads are shared
 * by every read and nothing here locks them, so reads must not overlap.
 */
#include "brushlibrary/files/BrushVariantFile.h"

#include <expat.h>

#include <array>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>

#include "brushlibrary/files/BrushAttributes.h"
#include "brushlibrary/files/BrushValueTexts.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/files/PlainVariantReader.h"
#include "brushlibrary/files/VariantXmlText.h"
#include "raster/math/FixedMath.h"

// The natural logarithm of the radius read last, in 16.16 fixed point: 0 for a radius of 1.
// Reading sets it as a side effect, outside the record, so a failed read has to put the earlier
// value back itself.
long pdw_max_radius_log = 0;

namespace {

constexpr int kReadBlock = 1024;

// Documents read lately that showed no message: such a read depends only on the bytes, the
// record read into and the radius logarithm it starts from, so it is taken again from here.
struct KeptRead {
  std::string document;
  BrushDefinition before, after;
  // When the document gives no radius, the outcome depends on the logarithm the read started from,
  // so the kept result serves only the same starting value.
  long radius_log_before = 0, radius_log_after = 0;
  // The file gave the radius: the logarithm before the read did not count.
  bool radius_read = false;
};
struct KeptReads {
  std::array<KeptRead, 4> reads;
  std::size_t next = 0;
  unsigned radius_reads = 0;  // counts the radii read, so a read knows whether it gave one
  // Problems met while no parser was reading, so that no message could show: a read without the
  // parser that meets one is done again with it.
  unsigned unshown_problems = 0;
};
KeptReads& kept_reads() {
  static KeptReads kept;
  return kept;
}

static_assert(std::is_trivially_copyable_v<BrushDefinition>, "records are compared byte for byte");

// Byte for byte, the reader handle aside: fields that the comparison operator passes over count.
bool same_record(BrushDefinition a, BrushDefinition b) {
  a.reader = b.reader = nullptr;
  // Padding counts as well, so two records equal in every field may still differ here; that costs
  // a fresh read and never gives a wrong match.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The value readers report through the read under way.
struct ValueReader : BrushValueTexts {
  explicit ValueReader(BrushDefinition& d) : definition(d) {}
  // With a parser the code ends in an alert; without one it is only counted, and the count makes
  // the plain read give way to expat.
  void error(int code) override { brush_definition_error(definition, short(code)); }
  BrushDefinition& definition;
};

// One bit per attribute number: 13 sets bit 5 of byte 1. Numbers past the last are ignored to stay
// inside the array.
void mark_seen(TBrushDefinitionParserState& state, uint16_t number) {
  if (number <= kLastBrushAttributeNumber) state.seen[number / 8] |= uint8_t(1u << (number % 8));
}

bool was_seen(const TBrushDefinitionParserState& state, uint16_t number) {
  return state.seen[number / 8] & (1u << (number % 8));
}

// Reads an enumeration or flag set through its value reader into the row's field.
template <class T, class Reader>
bool read_word(BrushDefinition& d, const BrushAttribute& a, char const* text, Reader reader) {
  ValueReader values(d);
  T value{};
  if (!(values.*reader)(text, value)) return false;
  set_brush_attribute_value(d, a, double(value));
  return true;
}

// L = ln r in 16.16, the radius the fixed exponential gives back; a radius of 0 or less stays 0
// (an unset record) with the smallest logarithm.
void quantise_radius(BrushDefinition& d, float r) {
  ++kept_reads().radius_reads;
  // The negated test also takes in a NaN, for which no logarithm could be stored.
  if (!(r > 0)) {
    pdw_max_radius_log = long{INT32_MIN};
    d.radius = 0;
    return;
  }
  // For a radius of 10, ln 10 × 65536 is about 150902.2 and 150902 is kept. The record then gets
  // the radius worked back from that number, not the one in the text, so the two agree.
  pdw_max_radius_log = long(std::log(double(r)) * 65536.0 + 0.5);
  d.radius = float(FixExp(Fixed16(pdw_max_radius_log))) / 65536.0f;
}

// The row's conversion picks the reader. On a refused text the code has been reported and the
// field still has its old value; set_attribute builds on that by putting the default there.
bool read_value(BrushDefinition& d, const BrushAttribute& a, char const* text) {
  ValueReader values(d);
  switch (a.conversion) {
    case BrushConversion::Version:
    case BrushConversion::Short: {
      int16_t v = 0;
      if (!values.string_to_short(text, v)) return false;
      set_brush_attribute_value(d, a, v);
      return true;
    }
    case BrushConversion::PascalString: {
      // The field holds a length byte and at most size - 1 characters: a longer name is cut.
      unsigned char* field = brush_attribute_bytes(d, a);
      // Clearing the whole field first keeps the tail of a longer old name out of the record,
      // which same_record would count as a difference.
      std::memset(field, 0, a.size);
      field[0] = (unsigned char)latin1_from_utf8(text, field + 1, a.size - 1u);
      return true;
    }
    case BrushConversion::Radius: {
      float r = 0;
      if (!values.string_to_float(text, r)) return false;
      // The setter is not used here: the field and pdw_max_radius_log have to change together.
      quantise_radius(d, r);
      return true;
    }
    case BrushConversion::Float: {
      float v = 0;
      if (!values.string_to_float(text, v, a.degrees)) return false;
      set_brush_attribute_value(d, a, v);
      return true;
    }
    case BrushConversion::Bool: {
      bool v = false;
      if (!values.string_to_bool(text, v)) return false;
      set_brush_attribute_value(d, a, v ? 1 : 0);
      return true;
    }
    case BrushConversion::DabType:
      return read_word<int32_t>(d, a, text, &BrushValueTexts::string_to_dab_type);
    case BrushConversion::DabFlags:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_dab_flags);
    case BrushConversion::BrushSource:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_brush_source);
    case BrushConversion::StrokeType:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_stroke_type);
    case BrushConversion::PenType:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_pen_type);
    case BrushConversion::LiquidInkType:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_liquid_ink_type);
    case BrushConversion::BehaviorFlags:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_behavior_flags);
    case BrushConversion::PenControlFlags:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_pen_control_flags);
    case BrushConversion::Profile:
      return read_word<int32_t>(d, a, text, &BrushValueTexts::string_to_profile);
    case BrushConversion::ZDrawingType:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_z_drawing_type);
    case BrushConversion::ZDrawingMask:
      return read_word<uint16_t>(d, a, text, &BrushValueTexts::string_to_z_drawing_mask);
    case BrushConversion::ColorVariabilityType:
      return read_word<int16_t>(d, a, text, &BrushValueTexts::string_to_color_variability_type);
    case BrushConversion::Animator:
      return read_word<int8_t>(d, a, text, &BrushValueTexts::string_to_animator);
    case BrushConversion::CloneType:
      return read_word<uint8_t>(d, a, text, &BrushValueTexts::string_to_clone_type);
    case BrushConversion::CloneFlags:
      return read_word<uint8_t>(d, a, text, &BrushValueTexts::string_to_clone_flags);
    case BrushConversion::Color:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_color);
    case BrushConversion::ResType:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_res_type);
    case BrushConversion::HexData: {
      // Into a copy: digits read before a bad one must not leave half a block behind.
      unsigned char data[kPrivateDataSize];
      std::memcpy(data, brush_attribute_bytes(d, a), sizeof data);
      if (!values.string_to_hex_data(text, data)) return false;
      std::memcpy(brush_attribute_bytes(d, a), data, sizeof data);
      return true;
    }
    case BrushConversion::BrushControlFlags:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_brush_control_flags);
    case BrushConversion::BrushControlFlags2:
      return read_word<uint32_t>(d, a, text, &BrushValueTexts::string_to_brush_control_flags2);
    case BrushConversion::Nothing:
    case BrushConversion::Retired:
      return true;
  }
  return false;
}

// The text of a row's field as the file holds it, before XML escaping.
std::string value_text(const BrushDefinition& d, const BrushAttribute& a) {
  ValueText buffer;
  const double v = brush_attribute_value(d, a);
  switch (a.conversion) {
    case BrushConversion::Version:
      // The file follows this writer's form, so it gets the writer's number whatever version the
      // record was read from.
      return std::to_string(kWrittenVersionNumber);
    case BrushConversion::Short:
      return std::to_string(long(v));
    case BrushConversion::PascalString:
      return format_pascal_string(brush_attribute_bytes(d, a), buffer);
    case BrushConversion::Radius:
    case BrushConversion::Float:
      // Undoes the reader's conversion for angles: a field of pi / 2 radians is written as 90.
      return format_float(a.degrees ? float(v) * 180.0f / 3.1415927f : float(v), a.float_format, buffer);
    case BrushConversion::Bool:
      return format_bool(v != 0, buffer);
    case BrushConversion::DabType:
      return BrushValueTexts::format_dab_type(int32_t(v), buffer);
    case BrushConversion::DabFlags:
      return BrushValueTexts::format_dab_flags(uint32_t(v), buffer);
    case BrushConversion::BrushSource:
      return BrushValueTexts::format_brush_source(int16_t(v), buffer);
    case BrushConversion::StrokeType:
      return BrushValueTexts::format_stroke_type(int16_t(v), buffer);
    case BrushConversion::PenType:
      return BrushValueTexts::format_pen_type(int16_t(v), buffer);
    case BrushConversion::LiquidInkType:
      return BrushValueTexts::format_liquid_ink_type(int16_t(v), buffer);
    case BrushConversion::BehaviorFlags:
      return BrushValueTexts::format_behavior_flags(uint32_t(v), buffer);
    case BrushConversion::PenControlFlags:
      return BrushValueTexts::format_pen_control_flags(uint32_t(v), buffer);
    case BrushConversion::Profile:
      return BrushValueTexts::format_profile(int32_t(v), buffer);
    case BrushConversion::ZDrawingType:
      return BrushValueTexts::format_z_drawing_type(int16_t(v), buffer);
    case BrushConversion::ZDrawingMask:
      return BrushValueTexts::format_z_drawing_mask(uint16_t(v), buffer);
    case BrushConversion::ColorVariabilityType:
      return BrushValueTexts::format_color_variability_type(int16_t(v), buffer);
    case BrushConversion::Animator:
      return BrushValueTexts::format_animator(int8_t(v), buffer);
    case BrushConversion::CloneType:
      return BrushValueTexts::format_clone_type(uint8_t(v), buffer);
    case BrushConversion::CloneFlags:
      return BrushValueTexts::format_clone_flags(uint8_t(v), buffer);
    case BrushConversion::Color:
      return BrushValueTexts::format_color(uint32_t(v), buffer);
    case BrushConversion::ResType:
      return BrushValueTexts::format_res_type(uint32_t(v), buffer);
    case BrushConversion::HexData: {
      unsigned char data[kPrivateDataSize];
      std::memcpy(data, brush_attribute_bytes(d, a), sizeof data);
      return BrushValueTexts::format_hex_data(data, buffer);
    }
    case BrushConversion::BrushControlFlags:
      return BrushValueTexts::format_brush_control_flags(uint32_t(v), buffer);
    case BrushConversion::BrushControlFlags2:
      return BrushValueTexts::format_brush_control_flags2(uint32_t(v), buffer);
    case BrushConversion::Nothing:
    case BrushConversion::Retired:
      break;
  }
  return {};
}

// Null when the record has no parser, which is how a plain read is told apart. Otherwise the
// parser's user data must be the read's state, since the cast cannot check it.
TBrushDefinitionParserState* state_of(BrushDefinition& d) {
  return d.reader ? static_cast<TBrushDefinitionParserState*>(XML_GetUserData(d.reader)) : nullptr;
}

}  // namespace

std::ostream& save_to_XML(BrushDefinition& d, std::ostream& out, bool omit_declaration) {
  // These two act on the caller's own record, so what they change stays changed after the save.
  d.zero_pcf_plugin_floater();
  d.zero_pcf_plugin_brush();
  std::string text;
  if (!omit_declaration) text += "<?xml version=\"1.0\"?>\n";
  text += "<!-- Tessary 10 Brush Definition -->\n<";
  text += kBrushDefinitionRoot;
  text += ">\n";
  for (int g = 0; g < kWrittenBrushAttributeGroups; ++g) {
    const BrushAttributeGroupInfo& group = kBrushAttributeGroups[g];
    text += '\t';
    text += '<';
    text += group.name;
    text += '\n';
    // The tag's closing bracket is written with the last written row, which is why that row is
    // looked for first. Each group saved therefore needs at least one written row.
    const BrushAttribute* last = nullptr;
    for (const BrushAttribute& a : brush_attributes_of(group.group))
      if (a.written) last = &a;
    for (const BrushAttribute& a : brush_attributes_of(group.group)) {
      if (!a.written) continue;
      text += "\t\t";
      text += a.name;
      text += "=\"";
      const std::string value = value_text(d, a);
      append_xml_text(text, reinterpret_cast<unsigned char const*>(value.data()), value.size());
      text += &a == last ? "\">\n" : "\"\n";
    }
    text += "\t</";
    text += group.name;
    text += ">\n";
  }
  text += "</";
  text += kBrushDefinitionRoot;
  text += ">\n";
  return out.write(text.data(), std::streamsize(text.size()));
}

bool initialize_XML(BrushDefinition& d, TBrushDefinitionParserState& state, char const* file_name,
                    XML_ParserStruct* parser) {
  state = TBrushDefinitionParserState{};
  // At most size - 1 characters are copied, so the last byte stays 0 from the reset above and a
  // long name is cut, still terminated.
  std::strncpy(state.file_name, file_name ? file_name : "", sizeof state.file_name - 1);
  state.definition = &d;
  // A parser handed in is used as it stands: its handlers and its user data must already be set by
  // the caller. A new one gets `state` as user data, so `state` and `d` have to outlive it.
  if (!parser) {
    // The encoding given here overrides the document's own declaration.
    parser = XML_ParserCreate("ISO-8859-1");
    if (!parser) return false;
    XML_SetElementHandler(parser, brush_definition_start, brush_definition_end);
    XML_SetUserData(parser, &state);
  }
  d.reader = parser;
  return true;
}

// The read itself; `told`, when given, says whether it showed a message.
static bool read_document(BrushDefinition& d, std::istream& in, char const* file_name, bool* told) {
  // Read into a copy: the record changes only when the whole file read and validated.
  BrushDefinition copy = d;
  copy.reader = nullptr;
  // The logarithm lies outside the copy, so it is saved for the case that the read fails.
  const long radius_log = pdw_max_radius_log;
  TBrushDefinitionParserState state;
  if (!initialize_XML(copy, state, file_name, nullptr)) return false;
  XML_Parser parser = copy.reader;
  bool ok = true;
  for (bool last = false; !last;) {
    void* buffer = XML_GetBuffer(parser, kReadBlock);
    if (!buffer) {
      brush_definition_error(copy, 0);
      ok = false;
      break;
    }
    in.read(static_cast<char*>(buffer), kReadBlock);
    const std::streamsize count = in.gcount();
    // A short block marks the end. A document of exactly 2048 bytes takes a third, empty read,
    // which tells expat the text is finished so that it can report an unclosed element.
    last = count < kReadBlock;
    if (XML_ParseBuffer(parser, int(count), last) == XML_STATUS_ERROR) {
      brush_definition_error(copy, 0);
      ok = false;
      break;
    }
  }
  // Validation and its messages need the parser for the line and column, so it is freed only
  // afterwards.
  if (ok) ok = validate_XML(copy, state);
  if (told) *told = state.told;
  XML_ParserFree(parser);
  copy.reader = nullptr;
  if (!ok) {
    pdw_max_radius_log = radius_log;
    return false;
  }
  copy.reader = d.reader;
  d = copy;
  return true;
}

bool open_from_XML(BrushDefinition& d, std::istream& in, char const* file_name) {
  return read_document(d, in, file_name, nullptr);
}

// The read of a plain document without the parser: false, with nothing changed, when the
// document is not plain or shows a problem (the parser's read shows its message with the line).
static bool read_plain_document(BrushDefinition& d, std::string_view document, char const* file_name) {
  BrushDefinition copy = d;
  copy.reader = nullptr;
  const long radius_log = pdw_max_radius_log;
  KeptReads& kept = kept_reads();
  // The counters are noted before reading: a refused value does not stop the plain reader, so a
  // changed problem count is the only sign of it.
  const unsigned radii = kept.radius_reads, problems = kept.unshown_problems;
  TBrushDefinitionParserState state;
  std::strncpy(state.file_name, file_name ? file_name : "", sizeof state.file_name - 1);
  state.definition = &copy;
  if (read_plain_variant_document(document, &state, brush_definition_start, brush_definition_end) &&
      kept.unshown_problems == problems && validate_XML(copy, state) && kept.unshown_problems == problems) {
    copy.reader = d.reader;
    d = copy;
    return true;
  }
  pdw_max_radius_log = radius_log;
  // The radius count goes back as well, so the expat read that follows is judged on its own. The
  // problem count need not, since it is only compared within one read.
  kept.radius_reads = radii;
  return false;
}

bool open_from_XML(BrushDefinition& d, std::string_view document, char const* file_name) {
  KeptReads& kept = kept_reads();
  // The file name is not compared: it matters only to messages, and a kept read showed none. A
  // document that gave its own radius matches from any starting logarithm.
  for (const KeptRead& read : kept.reads)
    if (!read.document.empty() && read.document == document &&
        (read.radius_read || read.radius_log_before == pdw_max_radius_log) && same_record(read.before, d)) {
      XML_ParserStruct* const reader = d.reader;
      d = read.after;
      // The kept record holds the handle of an earlier caller, so the present one is put back over
      // it.
      d.reader = reader;
      pdw_max_radius_log = read.radius_log_after;
      return true;
    }
  const BrushDefinition before = d;
  const long radius_log = pdw_max_radius_log;
  const unsigned radii = kept.radius_reads;
  bool told = false;
  bool ok = read_plain_document(d, document, file_name);
  if (!ok) {
    std::istringstream in{std::string(document)};
    ok = read_document(d, in, file_name, &told);
  }
  // A read that succeeded after showing a message is not kept, so that opening the file again
  // shows it again.
  if (ok && !told && !document.empty()) {
    KeptRead& slot = kept.reads[kept.next];
    kept.next = (kept.next + 1) % kept.reads.size();
    slot = KeptRead{std::string(document),     before, d, radius_log, pdw_max_radius_log,
                    kept.radius_reads != radii};
  }
  return ok;
}

bool validate_XML(BrushDefinition& d, TBrushDefinitionParserState& state) {
  // Met when the root has another name, when no known group stands in it, or when a problem
  // cleared the flag and no later group set it again.
  if (!state.group_seen) {
    brush_definition_error(d, 4);
    return false;
  }
  for (uint16_t n = 0; n <= kLastBrushAttributeNumber; ++n) {
    if (was_seen(state, n)) continue;
    const BrushAttribute* a = brush_attribute_by_number(n);
    // Numbers without a row are gaps; an Ignored row leaves the field at what the record held
    // before the read.
    if (!a || a->absent == BrushAbsent::Ignored) continue;
    // A missing attribute that has no default to fall back on fails the whole read.
    if (!apply_brush_attribute_default(d, *a)) {
      brush_definition_error(d, 54);
      return false;
    }
  }
  // Older revisions drew flat dabs along the bearing without saying so.
  if (d.version_number <= 7 && d.is_flat_brush() && d.angle_animator == kAnimatorNone)
    d.angle_animator = kAnimatorBearing;
  return true;
}

bool string_to_sub_element_number(char const* name, int16_t& group) {
  const BrushAttributeGroupInfo* info = find_brush_attribute_group(name);
  if (!info) return false;
  group = int16_t(info->group);
  return true;
}

bool string_to_attribute_number(BrushDefinition& d, char const* name, int16_t group, uint16_t& number) {
  const BrushAttribute* a = find_brush_attribute(BrushAttributeGroup(group), name);
  if (!a) {
    // `group` also indexes this table, so a group's enumerator has to equal its place in it.
    brush_definition_error(d, kBrushAttributeGroups[group].unknown_attribute_code);
    return false;
  }
  number = a->number;
  return true;
}

bool set_attribute(BrushDefinition& d, uint16_t number, char const* value) {
  if (number > kLastBrushAttributeNumber) return false;
  const BrushAttribute* a = brush_attribute_by_number(number);
  if (!a) return false;
  if (read_value(d, *a, value)) return true;
  // The reader left the field as it was; a field with a default gets it, so that a damaged value
  // never leaves a setting out of its range.
  apply_brush_attribute_default(d, *a);
  return false;
}

void brush_definition_start(void* user, char const* name, char const** attributes) {
  auto& state = *static_cast<TBrushDefinitionParserState*>(user);
  // Counted before any early return, so that the end handler's decrement has its partner. The root
  // has depth 0, the groups 1.
  const uint32_t depth = state.depth++;
  if (depth == 0) {
    // A wrong root is not reported here; its groups are passed over and validate_XML then fails
    // for want of one.
    state.in_root = std::strcmp(name, kBrushDefinitionRoot) == 0;
    return;
  }
  // Only the root's own children are groups; anything deeper, and an unknown element with all
  // it holds, is passed over.
  int16_t group = 0;
  if (depth != 1 || !state.in_root || !string_to_sub_element_number(name, group)) return;
  state.group_number = group;
  state.group_seen = true;
  BrushDefinition& d = *state.definition;
  // The writer gives a group's attributes in the table's order: the written row after the last
  // one met is tried before the whole group is looked through.
  const std::span<const BrushAttribute> rows = brush_attributes_of(BrushAttributeGroup(group));
  const BrushAttribute* const rows_end = rows.data() + rows.size();
  const BrushAttribute* next = rows.data();
  for (char const** pair = attributes; pair[0]; pair += 2) {
    while (next < rows_end && !next->written) ++next;
    uint16_t number = 0;
    // If a file leaves out the second of three written rows, the first matches at once, the third
    // fails this comparison and is found by name, and the search goes on from the row after it.
    if (next < rows_end && std::strcmp(pair[0], next->name) == 0) {
      number = next->number;
      ++next;
    } else {
      if (!string_to_attribute_number(d, pair[0], group, number)) continue;
      const BrushAttribute* const met = find_brush_attribute(BrushAttributeGroup(group), pair[0]);
      next = met ? met + 1 : rows_end;
    }
    // The retired attribute ends its element, as older readers did.
    if (number == kRetiredBrushAttribute) break;
    state.attribute_number = number;
    set_attribute(d, number, pair[1]);
    // Marked even when the value was refused: set_attribute has then dealt with the default, and
    // validate_XML must not treat the attribute as missing.
    mark_seen(state, number);
  }
}

void brush_definition_end(void* user, char const*) {
  auto& state = *static_cast<TBrushDefinitionParserState*>(user);
  if (state.depth > 0) --state.depth;
}

void brush_definition_error(BrushDefinition& d, short code) {
  TBrushDefinitionParserState* state = state_of(d);
  if (!state) {
    // No message can be shown without a line to name, so the plain read is given up and expat
    // meets the same problem with a position.
    ++kept_reads().unshown_problems;
    return;
  }
  if (brush_library_hooks().file_alert) {
    const bool parser_error = code == 0;
    brush_library_hooks().file_alert(kAlertBrushFileError, kVariantFileMessagesList, 1, state->file_name,
                                     XML_GetCurrentLineNumber(d.reader), XML_GetCurrentColumnNumber(d.reader),
                                     parser_error ? kXmlParserMessagesList : kVariantFileMessagesList,
                                     parser_error ? short(XML_GetErrorCode(d.reader)) : code);
  }
  // Set even when no alert is installed, so such a read is never kept.
  state->told = true;
  // Makes validate_XML fail unless a later group sets the flag again.
  state->group_seen = false;
}
