// The brush variant file: the writer's exact text, what a write and a read change, validation,
// damaged files, and names that XML would otherwise break.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "TestPaths.h"

namespace {

// One alert as the reader asked for it: code 0 is a parser error, its own code in parser_error.
struct Problem {
  std::string file_name;
  long line, column;
  short code, parser_error;
};
// RecordProblem appends here while a read runs. Nothing in the reader empties the list, so SetUp
// does, and so do the loops that read more than once before each read.
std::vector<Problem> g_problems;

// Stands in for the alert the user would see. The last two arguments name a message by list and
// entry, and the list tells the kind: an entry of the parser's list is kept as parser_error with
// code 0, an entry of the variant file's own list as code. A missing opacity, for example, ends up
// as code 54 with parser_error 0.
void RecordProblem(short alert, short where_list, short where_entry, char const* file_name,
                   unsigned long line, unsigned long column, short what_list, short what_entry) {
  EXPECT_EQ(alert, kAlertBrushFileError);
  EXPECT_EQ(where_list, kVariantFileMessagesList);
  EXPECT_EQ(where_entry, 1);
  const bool parser = what_list == kXmlParserMessagesList;
  EXPECT_TRUE(parser || what_list == kVariantFileMessagesList);
  g_problems.push_back(
      {file_name, long(line), long(column), short(parser ? 0 : what_entry), short(parser ? what_entry : 0)});
}

// Writes a Pascal string: the length byte, then the characters. The caller keeps the name within
// the field, and bytes behind the name stay as they were.
void SetName(unsigned char* field, const std::string& name) {
  field[0] = (unsigned char)name.size();
  std::memcpy(field + 1, name.data(), name.size());
}

std::string NameOf(const unsigned char* field) {
  return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// Every field away from zero, every float exact at its written precision, every word one the
// vocabularies hold.
BrushDefinition TestRecord() {
  // The common starting point of the tests below. Its values survive a write and a read, so a test
  // can change a single field or line and know that any other difference comes from that.
  BrushDefinition d;
  d.version_number = 10;
  SetName(d.variant_name, "Soft Wash");
  d.dab_type = 19;
  d.dab_flags = 0x2 | 0x8;
  d.brush_source = 1;
  d.stroke_type = 1;
  d.pen_type = 2;
  d.liquid_ink_type = 3;
  d.behavior_flags = 0x1 | kMultiColorBrush;
  d.pen_control_flags = kPenSaveColors;
  d.radius = 8.0f;  // ln 8 quantised still writes 8.0
  d.min_radius_fraction = 0.25f;
  d.radius_log = 0.5f;
  d.base_angle = 3.1415927f / 2;
  d.delta_angle = 0;
  d.min_angle = 3.1415927f / 4;
  d.thinness = 0.75f;
  d.min_x_squeeze = 0.5f;
  d.min_y_squeeze = 0.5f;
  d.max_x_squeeze = 1.5f;
  d.max_y_squeeze = 1.5f;
  d.squeeze_log = 2.0f;
  d.spread = 90.5f;
  d.feature_size = 4.5f;
  d.min_feature_size = 0.125f;
  d.use_feature_map = true;
  d.min_feature_map = 0.5f;
  d.max_feature_map = 20.0f;
  d.min_feature_rad = 1.0f;
  d.max_feature_rad = 100.0f;
  d.profile = 3;
  d.oil_profile = 7;
  d.wet_fringe = 0.5f;
  d.factor = 0.25f;
  d.rand_rad = 0.125f;
  d.speckle_scale = 2.5f;
  d.scale_size = 0.5f;
  d.bristle_fraction = 0.375f;
  d.random_size = 0.25f;
  d.bristle_random_size = 0.5f;
  d.opacity = 0.625f;
  d.grain = 0.75f;
  d.min_grain = 0.125f;
  d.max_grain = 1.0f;
  d.z_drawing_type = 1;
  d.z_drawing_mask = 0x1 | 0x2;
  d.depth = 0.5f;
  d.smoothing = 0.25f;
  d.plow = 0.5f;
  d.wet = 1;
  d.diffuse_accurate = 1;
  d.post_diffuse = 3;
  d.smoothness = 0.5f;
  d.volume = 0.75f;
  d.min_volume = 0.25f;
  d.random_volume = 0.125f;
  d.bristle_random_volume = 0.25f;
  d.wetness = 38.5f;
  d.pickup = 0.25f;
  d.dry_rate = 0.03f;
  d.evaporation_threshold = 0.5f;
  d.diffusion_amount = 0.75f;
  d.capillary_factor = 0.125f;
  d.grain_soak_in = 0.5f;
  d.diffuse_direction = 3.1415927f;
  d.diffuse_direction_amount = 0.25f;
  d.delayed_diffuse = true;
  d.oil_load = 0.375f;
  d.oil_viscosity = 0.25f;
  d.oil_blend = 0.25f;
  d.oil_bristling = 1.0f;
  d.oil_clumpiness = 0.25f;
  d.oil_wetness = 0.5f;
  d.oil_trailoff = 0.5f;
  d.oil_dirty_mode = 1;
  d.boost = 0.125f;
  d.advance = 0.125f;
  d.min_advance = 2.5f;
  d.continuous_time_deposition = true;
  d.flow = 50.5f;
  d.min_flow = 10.5f;
  d.jitter = 0.25f;
  d.damping = 0.5f;
  d.ncubicintermediates = 4;
  d.njitter = 2;
  d.jitter_strokes = true;
  d.pressure_radius = true;
  d.contact_angle = 45.5f;
  d.bristle_scale = 0.5f;
  d.turn = 0.25f;
  d.color_variability_type = 1;
  d.h_jitter = 0.125f;
  d.s_jitter = 0.25f;
  d.v_jitter = 0.375f;
  d.foreground_color = 0x00FF0080;
  d.background_color = 0x00102030;
  d.clone_sample = true;
  d.clone_jitter_amount = 5;
  d.clone_jitter_time_threshold = -3;
  d.clone_type = 2;
  d.clone_flags = 0x4;
  d.resat = 0.5f;
  d.bleed = 0.25f;
  d.resat_taper_dist = 12.5f;
  d.tapering_resat = true;
  for (int8_t* a :
       {&d.radius_animator, &d.angle_animator, &d.feature_size_animator, &d.flow_animator, &d.jitter_animator,
        &d.opacity_animator, &d.grain_animator, &d.graduation_animator, &d.bleed_animator, &d.resat_animator,
        &d.depth_animator, &d.rank1_animator, &d.rank2_animator, &d.rank3_animator, &d.volume_animator})
    *a = kAnimatorNone;
  // Has to follow the loop, which has just set this field to None with the others.
  d.radius_animator = kAnimatorPressure;
  d.direction_angle = 0.5f;
  d.direction_size = 0.25f;
  d.mouse_pressure = 0.5f;
  d.mouse_tilt = 0.25f;
  d.mouse_bearing = 0.125f;
  d.mouse_wheel = 1.0f;
  d.brush_control_flags = 0x80000000u | 0x20000000u;
  d.brush_control_flags2 = 0;
  d.dm_fanness = 0.125f;
  d.dm_roundness = 1.0f;
  d.dm_profile = 1.0f;
  d.dm_length = 3.0f;
  d.dm_rigidity = 0.5f;
  d.dm_friction = 0.5f;
  d.dm_height_min = 0.5f;
  d.substitution_table = 2;
  d.substitution_index = 7;
  return d;
}

// Takes the record by value, so whatever the writer does to it stays out of the caller's record.
std::string Write(BrushDefinition d, bool omit_declaration = false) {
  std::ostringstream out;
  save_to_XML(d, out, omit_declaration);
  return out.str();
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as they are in the file, since the text is compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line of attribute `name`: where it starts and ends (without the newline).
std::pair<size_t, size_t> LineOf(const std::string& text, const std::string& name) {
  // Relies on the writer's layout, with each attribute on a line of its own after two tabs. The
  // tabs and the equals sign keep a short name from matching inside a longer one: wet does not
  // find the line of wetness.
  const size_t at = text.find("\t\t" + name + "=\"");
  EXPECT_NE(at, std::string::npos) << name;
  return {at, text.find('\n', at)};
}

std::string Without(std::string text, const std::string& name) {
  auto [begin, end] = LineOf(text, name);
  // The last attribute's line also carries the closing bracket of the start tag, which must
  // outlive the line.
  const bool last = text[end - 1] == '>';
  // The newline goes too, hence the + 1.
  text.erase(begin, end - begin + 1);
  // begin now follows the newline of the line before, so begin - 1 puts the bracket in front of
  // that newline. Removing b from a="1" and b="2"> leaves a="1">.
  if (last) text.insert(begin - 1, ">");  // the line before becomes the element's last
  return text;
}

// Swaps the text between the quotes and escapes nothing, so a case can put entities, raw bytes or
// broken markup into the file.
std::string WithValue(std::string text, const std::string& name, const std::string& value) {
  auto [begin, end] = LineOf(text, name);
  const size_t open = text.find('"', begin);
  const size_t close = text.find('"', open + 1);
  return text.replace(open + 1, close - open - 1, value);
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the text just put in. Turning line feeds into CR LF would otherwise
  // find its own new line feed again and never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Works on the first place where the mark occurs. A missing mark is reported by name before the
// insert, which would throw on that position.
std::string Inserted(std::string text, const std::string& before, const std::string& what) {
  const size_t at = text.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  return text.insert(at, what);
}

class VariantFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are copied whole before file_alert is replaced, so TearDown can put all of them
    // back.
    saved = brush_library_hooks();
    brush_library_hooks().file_alert = RecordProblem;
    g_problems.clear();
  }
  void TearDown() override { brush_library_hooks() = saved; }

  // Reads `text` into `d`; the codes shown on the way.
  bool Read(BrushDefinition& d, const std::string& text) {
    // The stream form of the reader. The name is only what the alerts report; no such file is
    // opened.
    std::istringstream in(text);
    return open_from_XML(d, in, "Soft Wash.xml");
  }
  // Keeps the order in which the messages were shown; a parser error stands in it as 0.
  std::vector<short> Codes() const {
    std::vector<short> codes;
    for (const Problem& p : g_problems) codes.push_back(p.code);
    return codes;
  }
  // A record that differs from the test record in every field the reader may touch (truth values
  // stay 0 or 1).
  static BrushDefinition Other() {
    BrushDefinition d;
    // Filling raw bytes also sets the padding between fields, so later comparisons with memcmp
    // cover the complete record.
    std::memset(static_cast<void*>(&d), 0x01, sizeof d);
    // The fill would leave a wild pointer here.
    d.reader = nullptr;
    return d;
  }

  BrushLibraryHooks saved;
};

TEST_F(VariantFileTest, TheWriterTextEqualsTheGoldenFile) {
  const std::string golden = ReadFile(TestDataDir() + "/soft-wash-variant.xml");
  // ReadFile gives an empty text when the file cannot be opened, so this tells a missing file from
  // a wrong one.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Write(TestRecord()), golden);
  // Without the declaration the text starts at the comment line.
  const std::string embedded = Write(TestRecord(), true);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(embedded.rfind("<!-- Tessary 10 Brush Definition -->\n", 0), 0u);
  // The declaration is the first line, so the rest of the golden file after it must be the
  // embedded form.
  EXPECT_EQ(embedded, golden.substr(golden.find('\n') + 1));
}

TEST_F(VariantFileTest, AWriteAndAReadChangeOnlyWhatTheFileCannotHold) {
  BrushDefinition d = TestRecord();
  d.opacity = 0.12345f;     // "%5.3f"
  d.radius = 10.0f;         // quantised through the 16.16 logarithm
  d.liquid_ink_type = 0;    // no word: reads back as 1
  d.grain_animator = 0;     // unset expression: reads back as None
  d.dab_type = 25;          // written with an empty word: reads back as 24
  d.pen_control_flags = 0;  // plug-in blocks cleared; a type code 0 is four blanks
  d.res_type = 0;
  d.pf_res_type = 0;
  // Starting from a record with other values shows that the read really sets the fields, and did
  // not just find them right.
  BrushDefinition got = Other();
  ASSERT_TRUE(Read(got, Write(d)));
  EXPECT_TRUE(g_problems.empty());

  BrushDefinition expected = d;
  expected.opacity = 0.123f;
  expected.liquid_ink_type = 1;
  expected.grain_animator = kAnimatorNone;
  expected.dab_type = 24;
  // The logarithm is kept in steps of 1/65536, and half a step changes the radius by about 0.0008
  // percent, within the 0.002 percent allowed here.
  EXPECT_NEAR(got.radius, 10.0f, 10.0f * 2e-5f);
  // The read also leaves the logarithm in this global: ln 10 * 65536 is about 150902.2, which
  // rounds to 150902.
  EXPECT_EQ(pdw_max_radius_log, int32_t(std::log(10.0) * 65536.0 + 0.5));
  // Already compared with its tolerance, so it is taken over to let the comparison of the whole
  // record look at the other fields.
  expected.radius = got.radius;
  EXPECT_FALSE(got != expected);
  // Checked again one by one, because a failed comparison of the whole record does not say which
  // field differs.
  EXPECT_EQ(got.opacity, 0.123f);
  EXPECT_EQ(got.liquid_ink_type, 1);
  EXPECT_EQ(got.grain_animator, kAnimatorNone);
  EXPECT_EQ(got.dab_type, 24);
  // expected still holds 0 in these two codes, so the comparison above passes only because it does
  // not weigh them for this record. They need checks of their own.
  EXPECT_EQ(got.res_type, 0x20202020u);
  EXPECT_EQ(got.pf_res_type, 0x20202020u);
  EXPECT_EQ(got.version_number, 10);
  EXPECT_EQ(got.reader, nullptr);
}

TEST_F(VariantFileTest, Validation) {
  const std::string text = Write(TestRecord());
  // A flat dab without an angle expression serves both revision cases: read as revision 7 it gets
  // the bearing, read as revision 10 it stays as written.
  BrushDefinition flatRecord = TestRecord();
  flatRecord.dab_type = 6;
  flatRecord.angle_animator = kAnimatorNone;
  const std::string flat = Write(flatRecord);
  // The codes are the messages in the order shown, and a message alone does not fail the read: an
  // unknown attribute gives 15 in the plug-in group and the file still loads, but 16 and then 4 in
  // the classic group, and the file is refused. check looks at the record after a read that
  // succeeded.
  struct Case {
    const char* what;
    std::string file;
    bool reads;
    std::vector<short> codes;
    std::function<void(const BrushDefinition&)> check;
  } cases[] = {
      {"a missing attribute with a default takes it",
       Without(text, "min-x-squeeze"),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(d.min_x_squeeze, 1.0f); }},
      {"a missing required attribute", Without(text, "opacity"), false, {54}, nullptr},
      {"another root element reads nothing",
       ReplacedAll(text, "tessary-brush-definition", "brush"),
       false,
       {4},
       nullptr},
      {"the retired attribute ends its element",
       Inserted(text, "\t\twet=", "\t\tdiffuse-direction-accentuation=\"1\"\n"),
       false,
       {54},
       nullptr},
      {"revision 7: a flat dab with no angle expression follows the bearing",
       WithValue(flat, "version-number", "7"),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(d.angle_animator, kAnimatorBearing); }},
      {"revision 10 keeps it",
       flat,
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(d.angle_animator, kAnimatorNone); }},
      {"an unknown attribute in the plug-in group",
       Inserted(text, "\t\tres-type=", "\t\tbogus=\"1\"\n"),
       true,
       {15},
       nullptr},
      {"an unknown attribute in the classic group, last",
       Inserted(text, "</tessary-brush-definition>", "\t<tessary-classic bogus=\"1\"/>\n"),
       false,
       {16, 4},
       nullptr},
      {"the brush hash is accepted",
       Inserted(text, "</tessary-brush-definition>", "\t<tessary-classic brush-hash=\"abc\"/>\n"),
       true,
       {},
       nullptr},
      {"a bad value in the last group",
       WithValue(text, "brush-control-flags2", ","),
       false,
       {48, 4},
       nullptr},
      {"a bad word keeps the field, the rest loads",
       WithValue(text, "liquid-ink-type", "Nonsense"),
       true,
       {27},
       [](const BrushDefinition& d) {
         // The field keeps what it held before the read, here the fill value, while opacity shows
         // that other attributes were still loaded.
         EXPECT_EQ(d.liquid_ink_type, Other().liquid_ink_type);
         EXPECT_EQ(d.opacity, 0.625f);
       }},
      {"a bad value with a default takes the default",
       WithValue(text, "oil-profile", "Nonsense"),
       true,
       {32},
       [](const BrushDefinition& d) { EXPECT_EQ(d.oil_profile, 7); }},
      {"an unknown element in the root is passed over with its content",
       Inserted(text, "\t<stroke-path-parameters", "\t<later><color-parameters h-jitter=\"9\"/></later>\n"),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(d.h_jitter, 0.125f); }},
      {"an element inside a group is passed over",
       Inserted(text, "\t</well-parameters>", "\t\t<note><deeper/></note>\n"),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(d.advance, 0.125f); }},
      {"a name longer than the field is cut",
       WithValue(text, "variant-name", std::string(80, 'n')),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(NameOf(d.variant_name), std::string(63, 'n')); }},
      {"a character beyond ISO-8859-1 reads as a question mark",
       WithValue(text, "variant-name", "a&#x263A;b"),
       true,
       {},
       [](const BrushDefinition& d) { EXPECT_EQ(NameOf(d.variant_name), "a?b"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_problems.clear();
    // A fresh record for each case, so that nothing loaded by an earlier one can make a later
    // check pass.
    BrushDefinition d = Other();
    const BrushDefinition before = d;
    EXPECT_EQ(Read(d, c.file), c.reads);
    EXPECT_EQ(Codes(), c.codes);
    if (!c.reads) {
      // A bad value in the last group fails only after the groups before it were read, so the
      // reader must not leave their values in the caller's record.
      EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << "a failed read changed the record";
    }
    if (c.reads && c.check) c.check(d);
  }
}

TEST_F(VariantFileTest, DamagedOrTruncatedFilesLeaveTheRecordAsItWas) {
  const std::string text = Write(TestRecord());
  // Besides empty and foreign text there is a second root element, a bare ampersand, and a text
  // two characters short, which cuts into the end tag itself.
  std::vector<std::string> files = {"",
                                    "garbage",
                                    "<tessary-brush-definition>",
                                    text + "<extra/>",
                                    WithValue(text, "variant-name", "a & b"),
                                    text.substr(0, text.size() - 2)};
  // Cuts at several depths, from the opening lines to well inside the groups.
  for (size_t cut : {size_t(30), size_t(200), text.size() / 2, size_t(1024), size_t(2048)})
    files.push_back(text.substr(0, cut));
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 60));
    g_problems.clear();
    BrushDefinition d = Other();
    const BrushDefinition before = d;
    // A good read sets this global beside the record, so a failed one has to leave both alone.
    const int32_t radius_log = pdw_max_radius_log;
    EXPECT_FALSE(Read(d, file));
    // An assertion that stops the test, as the lines below use the first entry.
    ASSERT_EQ(g_problems.size(), 1u);
    // The parser's error is the only message: a damaged file is not also reported under one of the
    // reader's own codes.
    EXPECT_EQ(g_problems[0].code, 0);
    EXPECT_NE(g_problems[0].parser_error, 0);
    EXPECT_EQ(g_problems[0].file_name, "Soft Wash.xml");
    EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);
    EXPECT_EQ(pdw_max_radius_log, radius_log);
  }
}

TEST_F(VariantFileTest, AParserErrorNamesItsLineAndColumn) {
  std::string text = Write(TestRecord());
  // A bare less-than sign is not allowed in an attribute value, so the parser stops exactly there.
  text = WithValue(text, "thinness", "<");
  BrushDefinition d = Other();
  EXPECT_FALSE(Read(d, text));
  ASSERT_EQ(g_problems.size(), 1u);
  const size_t at = text.find("thinness=\"<");
  // Lines count from 1, hence the newlines before the place plus one.
  const long line = long(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
  EXPECT_EQ(g_problems[0].line, line);
  // Columns count from 0: two tabs and the ten characters up to the opening quote put the sign at
  // column 12.
  EXPECT_EQ(g_problems[0].column, 2 + long(std::strlen("thinness=\"")));
}

TEST_F(VariantFileTest, NamesWithMarkupCharactersAndHighBytesRoundTrip) {
  // Each name has its own trap. The second holds bytes above 0x7F, the third text that already
  // looks like an entity and must not be read back as a plain ampersand, and the last a line feed
  // and a carriage return, which XML turns into blanks when they stand unescaped in an attribute.
  const std::string names[] = {"A&B<C>D\"E", "\xE9t\xE9 \xFF\x80\xA0", "'&amp;' tab\there", "line\nbreak\r"};
  for (const std::string& name : names) {
    BrushDefinition d = TestRecord();
    d.pen_control_flags = 0x100;  // the plug-in brush block is kept, its identifier written
    d.dab_type = 0;
    SetName(d.variant_name, name);
    // Cut to 31 characters to fit this shorter field; the comparison below cuts the name in the
    // same way.
    SetName(d.identifier, name.substr(0, 31));
    const std::string file = Write(d);
    EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char c) { return (unsigned char)c < 0x80; }))
        << "the file is plain ASCII";
    BrushDefinition got = Other();
    ASSERT_TRUE(Read(got, file)) << name;
    EXPECT_EQ(NameOf(got.variant_name), name);
    EXPECT_EQ(NameOf(got.identifier), name.substr(0, 31));
  }
  EXPECT_TRUE(g_problems.empty());
  // An older file's raw 8-bit name reads as ISO-8859-1, whatever the document declares.
  std::string file = WithValue(Write(TestRecord()), "variant-name", "Caf\xE9");
  // The first line is swapped for a declaration of UTF-8. The single byte E9 is not valid UTF-8,
  // so the read succeeds only if the declaration is passed over.
  file.replace(0, file.find('\n'), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  BrushDefinition got = Other();
  ASSERT_TRUE(Read(got, file));
  EXPECT_EQ(NameOf(got.variant_name), "Caf\xE9");
}

TEST_F(VariantFileTest, MessagesShowOnlyWhileAReadIsUnderWay) {
  BrushDefinition d = TestRecord();
  // No read is running on this record, so the message goes nowhere, although the alert hook is in
  // place.
  brush_definition_error(d, 54);
  EXPECT_TRUE(g_problems.empty());
  // Setting an attribute outside a read reports failure through the result alone.
  EXPECT_FALSE(set_attribute(d, 157, "1"));
  EXPECT_FALSE(set_attribute(d, 65535, "1"));
}

}  // namespace

// A document held whole reads as the same document from a stream, whatever was read before it:
// the reads kept for a document read again never stand in for another document, another starting
// record or radius logarithm, or a read that showed a message (which shows again).
TEST_F(VariantFileTest, ADocumentHeldWholeReadsAsFromAStreamTimeAfterTime) {
  const std::string text = Write(TestRecord());
  // The 9 skips the attribute's name, equals sign and quote, and the writer gives the value in
  // five characters. Knowing it lets a case below choose a value that differs but has the same
  // length, so the document's size does not give the change away.
  const std::string opacity = text.substr(text.find("opacity=\"") + 9, 5);
  // The order of the cases matters, as each may meet what earlier reads left behind. radius_log is
  // what the global holds when the read starts; ln 8 gives 136278, the value a good read of this
  // document leaves.
  struct Case {
    const char* name;
    std::string document;
    BrushDefinition start;
    int32_t radius_log;
  } const cases[] = {
      {"a first read", text, Other(), 0},
      {"the same again", text, Other(), 0},
      {"into another record", text, TestRecord(), 0},
      {"from another radius logarithm", text, Other(), 12345},
      {"again from the logarithm the last read left", text, Other(), int32_t(std::log(8.0) * 65536.0 + 0.5)},
      {"again from a third logarithm", text, Other(), -777},
      {"one value changed, the size the same",
       WithValue(text, "opacity", opacity == "0.250" ? "0.750" : "0.250"), Other(), 0},
      {"the first again", text, Other(), 0},
      {"a value that does not read", WithValue(text, "thinness", "x"), Other(), 0},
      {"that one again", WithValue(text, "thinness", "x"), Other(), 0},
      {"damaged", text.substr(0, 200), Other(), 0},
      {"an empty document", "", Other(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_problems.clear();
    // Set before both reads, because a read that succeeds changes it and the second would
    // otherwise start from another value.
    pdw_max_radius_log = c.radius_log;
    BrushDefinition whole = c.start;
    // The string_view chooses the form that takes a document held whole. It runs before the stream
    // form, whose result is the measure.
    const bool readWhole = open_from_XML(whole, std::string_view(c.document), "Soft Wash.xml");
    const int32_t wholeLog = pdw_max_radius_log;
    const std::vector<short> wholeCodes = Codes();

    g_problems.clear();
    pdw_max_radius_log = c.radius_log;
    BrushDefinition streamed = c.start;
    // Read goes through the stream form with the same file name, so results and messages can be
    // compared directly.
    EXPECT_EQ(readWhole, Read(streamed, c.document));
    // Byte for byte, so a failed read must also leave both records the same, as they started.
    EXPECT_EQ(std::memcmp(&whole, &streamed, sizeof whole), 0);
    EXPECT_EQ(wholeLog, pdw_max_radius_log);
    // A document that shows a message must show it on the second time as well; a kept result that
    // skipped it would differ here.
    EXPECT_EQ(wholeCodes, Codes());
  }
}

// However the document is spelled, held whole it reads as from a stream: the same record, radius
// logarithm and messages, each at the same line and column (a document held whole may be read
// without the parser, which must then give the parser's result).
TEST_F(VariantFileTest, ADocumentHeldWholeReadsAsFromAStreamHoweverItIsSpelled) {
  const std::string text = Write(TestRecord());
  // The form without a declaration serves the cases that bring their own, and those that rewrite
  // quotes everywhere: the single-quote replacements would change the opening quote in the
  // declaration's version but not the closing one, which is followed by a question mark.
  const std::string body = Write(TestRecord(), true);
  struct Case {
    const char* name;
    std::string document;
  } const cases[] = {
      {"as written", text},
      {"without the declaration", body},
      {"declaring its encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body},
      {"another declaration", "<?xml version='1.0' ?>\n" + body},
      {"with CR LF line ends", ReplacedAll(text, "\n", "\r\n")},
      {"single-quoted", ReplacedAll(ReplacedAll(ReplacedAll(body, "=\"", "='"), "\"\n", "'\n"), "\">", "'>")},
      {"spaced around the equals signs", ReplacedAll(body, "=\"", " = \"")},
      {"a name with entities", WithValue(text, "variant-name", "A &amp; B &lt;&gt; &quot;q&quot; &apos;s")},
      {"a name with character references", WithValue(text, "variant-name", "e&#233;&#xE9;&#9;&#x263A;")},
      {"a name with literal blanks", WithValue(text, "variant-name", "Soft\tWash\r\nand\nmore")},
      {"a name in ISO-8859-1", WithValue(text, "variant-name", "Caf\xe9")},
      {"comments and unknown elements",
       Inserted(text, "\t<brush-type-parameters",
                "\t<!-- note -->\n\t<extra a=\"1\"><deeper b=\"2\"/></extra>\n\t<empty/>\n")},
      {"a group as an empty element", ReplacedAll(text, "\">\n\t</format-control-parameters>", "\"/>")},
      {"text between the groups", Inserted(text, "\t<brush-type-parameters", "some text\n")},
      {"CDATA between the groups", Inserted(text, "\t<brush-type-parameters", "<![CDATA[x]]>\n")},
      {"an unknown attribute", Inserted(text, "\t\tdab-type=", "\t\tno-such-thing=\"1\"\n")},
      {"a value that does not read", WithValue(text, "thinness", "x")},
      {"a missing group", ReplacedAll(text, "<format-control-parameters", "<other-parameters")},
      {"an attribute given twice", Inserted(text, "\t\tdab-type=", "\t\tdab-flags=\"NewFormat\"\n")},
      {"an undefined entity", WithValue(text, "variant-name", "&nbsp;")},
      {"a bad comment", Inserted(text, "\t<brush-type-parameters", "<!-- a -- b -->\n")},
      {"a mismatched end tag", ReplacedAll(text, "</brush-type-parameters>", "</brush-type>")},
      {"text after the document", text + "tail"},
      {"cut short", text.substr(0, text.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_problems.clear();
    pdw_max_radius_log = 0;
    BrushDefinition whole = Other();
    const bool readWhole = open_from_XML(whole, std::string_view(c.document), "Soft Wash.xml");
    const int32_t wholeLog = pdw_max_radius_log;
    // Whole entries are kept, not just the codes, because line and column must agree too.
    const std::vector<Problem> wholeProblems = g_problems;

    g_problems.clear();
    // The whole read may have changed the global, so the stream read gets the same start again.
    pdw_max_radius_log = 0;
    BrushDefinition streamed = Other();
    EXPECT_EQ(readWhole, Read(streamed, c.document));
    EXPECT_EQ(std::memcmp(&whole, &streamed, sizeof whole), 0);
    EXPECT_EQ(wholeLog, pdw_max_radius_log);
    // Stops the test when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(wholeProblems.size(), g_problems.size());
    for (std::size_t i = 0; i < g_problems.size(); ++i) {
      // A reader that goes without the parser has to count lines and columns as the parser does,
      // also after CR LF line ends or text put in earlier in the document.
      EXPECT_EQ(wholeProblems[i].line, g_problems[i].line);
      EXPECT_EQ(wholeProblems[i].column, g_problems[i].column);
      EXPECT_EQ(wholeProblems[i].code, g_problems[i].code);
      EXPECT_EQ(wholeProblems[i].parser_error, g_problems[i].parser_error);
    }
  }
}
