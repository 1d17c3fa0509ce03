// The variant tokens over a small library on disk under $TMPDIR: a switch is recorded as the
// variant and its changed settings; played back, names with "/" find their "-" form, old scripts
// look in the old libraries, lost or unsafe names fail without touching anything, and a carried
// variant record is written once.

#include "BrushSettingsHarness.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "scripting/text/ScriptLines.h"

namespace brush_settings_test {
namespace {

namespace fs = std::filesystem;

using Key = std::tuple<std::string, std::string, std::string>;
// The library's listing as (library, category, variant) triples. It is a function static because
// the list hooks in SetUp capture nothing and must reach it from outside the fixture; SetUp
// empties it for each test.
std::set<Key>& listed() {
  static std::set<Key> keys;
  return keys;
}
std::string& user_root() {
  static std::string root;
  return root;
}
std::vector<short>& alerts() {
  static std::vector<short> list;
  return list;
}

// Reads a length-prefixed string: p[0] is the count and the text starts at p + 1, with no
// terminating zero needed.
std::string pstring_text(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}
// The inverse of pstring_text. The caller gives room for s.size() + 1 bytes and a name of at most
// 255 characters, since the count has to fit the one leading byte.
void to_p(const std::string& s, unsigned char* out) {
  out[0] = static_cast<unsigned char>(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}

std::string user_path(const std::string& l, const std::string& c, const std::string& v) {
  unsigned char pl[256], pc[256], pv[256];
  to_p(l, pl);
  to_p(c, pc);
  to_p(v, pv);
  std::string path;
  // EXPECT and not ASSERT, because an ASSERT can only return from a void function. On failure the
  // path comes back as the call left it and the test goes on.
  EXPECT_TRUE(compute_library_base_variant_path(pl, pc, pv, path, kUserDomain));
  return path;
}

// Fixture for playing and recording variant tokens against a temporary library. The disk hooks
// point at files under root_, while the list hooks answer from listed(), so a variant has to be in
// both places to be found and loaded; add() sees to both.
class VariantTokens : public BrushSettingsTest {
 protected:
  void SetUp() override {
    BrushSettingsTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes running side by side out of each other's folders, and
    // remove_all clears what an earlier run with the same id may have left.
    root_ = fs::path(tmp && *tmp ? tmp : "/tmp") / ("variant-tokens-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    user_root() = (root_ / "user").string();
    BrushDiskHooks& disk = brush_disk_hooks();
    disk = BrushDiskHooks{};
    // Only the user's domain gets files from these tests. Every other domain maps to a sibling
    // folder with "-shipped" added, so a lookup there cannot pick up a variant that add() wrote.
    disk.base_folder = [](ContentDomain d) {
      return d == kUserDomain ? user_root() : user_root() + "-shipped";
    };
    disk.brushes_folder_name = [] { return std::string("Brushes"); };
    disk.check_tracker_key = [](std::string const&) { return true; };
    disk.save_tracker_key = [](std::string const&, std::string const&) { return true; };
    listed().clear();
    alerts().clear();
    VariantSwitchHooks& v = variant_switch_hooks();
    v.list_categories = [](std::string const& library, std::vector<SelectorCell>& out) {
      std::set<std::string> seen;
      // The set lets a category through once however many variants it holds: "Pens" with two
      // variants gives one cell. A library without entries leaves the list empty and the hook
      // answers false.
      for (const auto& [l, c, _] : listed())
        if (l == library && seen.insert(c).second) out.push_back({c, c});
      return !out.empty();
    };
    v.list_variants = [](std::string const& library, std::string const& category,
                         std::vector<SelectorCell>& out, std::string& remembered) {
      // No variant is remembered for a category, so what gets selected has to come from the token.
      // Unlike list_categories, this answers true even when nothing matches.
      remembered.clear();
      for (const auto& [l, c, name] : listed())
        if (l == library && c == category) out.push_back({name, name});
      return true;
    };
    v.open_variant_file = variant_switch_disk::open_variant;
    // Alerts are kept by number instead of shown, so a test can compare the whole list in order.
    v.stop_alert = [](short a, std::string const&, std::string const&, std::string const&) {
      alerts().push_back(a);
    };
    v.build_current_variant = nullptr;
    v.reset_interface = nullptr;
    v.save_current_variant = nullptr;
    v.update_brush_cache = nullptr;
    playback_globals().aborted = false;
  }
  void TearDown() override {
    fs::remove_all(root_);
    BrushSettingsTest::TearDown();
  }

  // A variant the library lists and whose base file exists in the user's contents.
  static void add(const std::string& l, const std::string& c, const std::string& v, short pen_type = 3) {
    // Lists the variant and writes its file, in that order. The ASSERT at the end leaves only this
    // helper, so a failed save is reported but does not stop the test that called it.
    listed().insert({l, c, v});
    const std::string path = user_path(l, c, v);
    fs::create_directories(fs::path(path).parent_path());
    BrushDefinition d;
    d.radius = 10;
    d.pen_type = pen_type;
    ASSERT_TRUE(save_variant_file(d, path));
  }

  static Bytes variant_token(const std::string& line) {
    Bytes token;
    EXPECT_TRUE(parse(line, &token)) << line << " error " << script_parse_error().code;
    return token;
  }

  // Plays through the fixture's one state_, so whatever a test sets there, such as map_coordinates
  // and the scales, still holds for its later plays; only the version is set anew each time.
  bool play(const Bytes& token, std::uint16_t version) {
    state_.script_version = version;
    return run(token, kHandlerPlayBack, &state_);
  }

  fs::path root_;
  playback_state state_;
  // Member initialisers run before SetUp, so these take in the globals as they were before the
  // hooks are replaced. They are destroyed after TearDown, in reverse order.
  ScopedRestore<BrushDiskHooks> disk_{brush_disk_hooks()};
  ScopedRestore<BrushSelectorList> brushes_{brush_selector};
  ScopedRestore<BrushSelectorList> variants_{variant_selector};
  ScopedRestore<short> index_{variant_index};
  ScopedRestore<std::string> category_{installed_category};
  ScopedRestore<std::string> variant_{installed_variant};
  ScopedRestore<std::string> last_{lastSelectedCategoryKey};
  ScopedRestore<PlaybackGlobals> playback_{playback_globals()};
  // Keeps the library name as 64 raw bytes, so its count byte and text come back together. A plain
  // array cannot be copied by assignment, hence the constructor and destructor with memcpy.
  struct SavedLibrary {
    unsigned char name[64];
    SavedLibrary() { std::memcpy(name, brush_library_name, sizeof name); }
    ~SavedLibrary() {
      std::memcpy(brush_library_name, name, sizeof name);
      CurrentBrushSelection::setCategory(reinterpret_cast<const unsigned char*>(""));
      CurrentBrushSelection::setVariant(reinterpret_cast<const unsigned char*>(""));
    }
  } library_;
};

TEST_F(VariantTokens, TheTokenHoldsThreePaddedNamesAndReadsBackAsText) {
  rec_variant_change("Oils", "Acrylics", "Wet");
  // Bytes 0 and 1 are the token's code and bytes 4 to 7 its length, high byte first. Each name is
  // a count byte plus text, padded to an even size: "Oils" takes 1 + 4 + 1 = 6 bytes, "Wet" takes
  // 1 + 3 = 4 and needs no pad.
  const Bytes expected = {0, 4,   0,   0,   0,   0,   0,   28,  4,   'O', 'i', 'l', 's', 0,
                          8, 'A', 'c', 'r', 'y', 'l', 'i', 'c', 's', 0,   3,   'W', 'e', 't'};
  EXPECT_EQ(recorded(), Bytes(expected.begin(), expected.end()));
  // 8 + 6 + 10 + 4: the header's length covers the pads.
  EXPECT_EQ(recorded().size(), 28u);
  EXPECT_EQ(recorded()[7], 28);

  const Bytes token = variant_token(R"(variant "Oils" "Acrylics" "Wet")");
  EXPECT_EQ(token, recorded());
  EXPECT_EQ(print(token), "variant \"Oils\" \"Acrylics\" \"Wet\"\n");
  Bytes bad;
  EXPECT_FALSE(parse(R"(variant "Oils" "Acrylics")", &bad));
  // Cutting four bytes removes exactly the "Wet" name while the header still says 28, so the
  // reader has to notice the missing name itself.
  EXPECT_FALSE(run(Bytes(token.begin(), token.end() - 4), kHandlerPrintText));
}

// The script says "Fine/Tip" but only "Fine-Tip" is listed and on disk, so the play succeeds only
// if the slash is turned into a dash before the lookup.
TEST_F(VariantTokens, PlayingSelectsTheVariantWithItsSlashesAsDashes) {
  add("Oils", "Pens", "Fine-Tip");
  ASSERT_TRUE(play(variant_token(R"(variant "Oils" "Pens" "Fine/Tip")"), 7));
  EXPECT_EQ(pstring_text(brush_library_name), "Oils");
  EXPECT_EQ(installed_category, "Pens");
  EXPECT_EQ(installed_variant, "Fine-Tip");
  EXPECT_FALSE(playback_globals().aborted);
}

// Old scripts (below version 7, or with no version) look in the old libraries; a script of this
// program declares its own version 1 and names the library its variant is in.
TEST_F(VariantTokens, AnOldScriptLooksInTheOldLibraries) {
  add("Oils", "Pens", "Scratch");
  add("Ver 5", "Pens", "Scratch");
  // The same variant sits in "Old" too, so expecting "Ver 5" below also fixes which of the two old
  // libraries is taken first.
  add("Old", "Pens", "Scratch");
  struct Case {
    std::uint16_t version;
    const char* library;
  } const cases[] = {{6, "Ver 5"}, {0, "Ver 5"}, {1, "Oils"}, {7, "Oils"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(play(variant_token(R"(variant "Oils" "Pens" "Scratch")"), c.version));
    EXPECT_EQ(pstring_text(brush_library_name), c.library);
    EXPECT_EQ(installed_variant, "Scratch");
  }
}

// Played mapped into a selection, the variant's radius follows the horizontal scale; at a scale of
// one it stays as the variant has it, whatever the spread of its sizes.
TEST_F(VariantTokens, AMappedPlaybackScalesTheRadiusOnce) {
  // Built by hand and not with add(), because the variant needs a minimum radius fraction of its
  // own: the spread of sizes that must not disturb the scaled radius.
  listed().insert({"Oils", "Pens", "Wide"});
  const std::string path = user_path("Oils", "Pens", "Wide");
  fs::create_directories(fs::path(path).parent_path());
  BrushDefinition d;
  d.radius = 10;
  d.min_radius_fraction = 0.25f;
  d.pen_type = 3;
  ASSERT_TRUE(save_variant_file(d, path));
  ScopedRestore<VariantSwitchHooks> hooks{variant_switch_hooks()};
  ScopedRestore<long> mean{mean_radius_log}, spread{radius_variance};
  variant_switch_hooks().reset_interface = [] { update_brush_globals(); };
  struct Case {
    std::int32_t scale;
    float radius;
  } const cases[] = {{0x10000, 10}, {0x20000, 20}, {0x8000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Forget the variant the previous case installed, so that no case starts with "Wide" already
    // in place and its radius already scaled.
    variant_index = 0;
    installed_variant.clear();
    state_.map_coordinates = true;
    state_.scale_x = state_.scale_y = c.scale;
    ASSERT_TRUE(play(variant_token(R"(variant "Oils" "Pens" "Wide")"), 1));
    EXPECT_NEAR(bdef.radius, c.radius, 0.01);
  }
}

// The first play puts a known selection in place. Each bad line then has to leave that library and
// variant as they are, which shows that names are checked before anything is switched.
TEST_F(VariantTokens, LostOrUnsafeNamesFailAndChangeNothing) {
  add("Oils", "Pens", "Scratch");
  ASSERT_TRUE(play(variant_token(R"(variant "Oils" "Pens" "Scratch")"), 7));
  const char* lines[] = {
      R"(variant "Oils" "Pens" "Missing")",  // no lost-item dialog answers
      R"(variant "Oils" ".." "..")",
      R"(variant "../../etc" "Pens" "Scratch")",
      R"(variant "Oils" "." "Scratch")",
  };
  for (const char* line : lines) {
    // The flag stays set once a play has aborted, so it is cleared for each line to show that this
    // line raised it.
    playback_globals().aborted = false;
    EXPECT_FALSE(play(variant_token(line), 7)) << line;
    EXPECT_TRUE(playback_globals().aborted) << line;
    EXPECT_EQ(installed_variant, "Scratch") << line;
    EXPECT_EQ(pstring_text(brush_library_name), "Oils") << line;
  }
  // A control character inside a recorded name.
  Bytes token = {0, 4, 0, 0, 0, 0, 0, 22, 4, 'O', 'i', 'l', 's', 0, 4, 'P', 'e', 'n', 's', 0, 2, 'a', 7, 0};
  // The length is set from the real size, 8 + 6 + 6 + 4 = 24, so the refusal comes from the byte 7
  // inside the two-character last name and not from a header that disagrees with the token.
  token[7] = std::uint8_t(token.size());
  EXPECT_FALSE(play(token, 7));
}

TEST_F(VariantTokens, ACloningVariantNeedsACloneSource) {
  add("Oils", "Cloners", "Soft", 13);
  // No clone source is reported yet, so the play must fail with one alert and an abort. Once the
  // hook answers true, the same token plays and leaves the method category at cloning.
  EXPECT_FALSE(play(variant_token(R"(variant "Oils" "Cloners" "Soft")"), 7));
  EXPECT_EQ(alerts(), std::vector<short>{kAlertNoCloneSource});
  EXPECT_TRUE(playback_globals().aborted);

  variant_token_hooks().has_clone_source = [] { return true; };
  playback_globals().aborted = false;
  EXPECT_TRUE(play(variant_token(R"(variant "Oils" "Cloners" "Soft")"), 7));
  EXPECT_EQ(methods_category, kCloningMethod);
}

TEST_F(VariantTokens, ASwitchRecordsTheVariantAndOnlyWhatDiffers) {
  add("Oils", "Pens", "Scratch");
  ASSERT_TRUE(address_variant("Oils", "Pens", "Scratch", false));
  const Bytes plain = recorded();
  rec_variant_change("Oils", "Pens", "Scratch");
  const Bytes all = recorded();
  // What was recorded after the switch is the explicit variant token alone, cut off by the length
  // of the earlier recording. Comparing it with that earlier part shows the switch wrote nothing
  // else.
  const Bytes token4(all.begin() + std::ptrdiff_t(plain.size()), all.end());
  EXPECT_EQ(plain, token4) << "a switch to an unchanged variant is the variant token alone";

  // A new writer drops the tokens above, so the comparison covers only this call. The changed
  // thinness of 0.5 is expected as 0.5 * 65536 = 32768 in token 31.
  recording_ = open_memory_writer(true);
  bdef.thinness = 0.5f;
  rec_current_variant_complete();
  Bytes expected = token4;
  for (const Bytes& b : {long_token(31, 32768), short_token(33, 0)})
    expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(recorded(), expected);
}

TEST_F(VariantTokens, AVariantBodyReadsItsHexLinesAndPrintsThemBack) {
  // The five bytes are spread over two lines ending in carriage returns, four and then one, so the
  // reader has to go on to a second line to reach the stated size.
  std::istringstream in("  hex_data  0001FEff\r  hex_data  10\r");
  init_scriptin_stream(in);
  Bytes token;
  const bool parsed = parse(R"(variant_body "Oils" "Pens" "Carried" size 5)", &token);
  // The stream is ended before the ASSERT, which could otherwise leave the test with the script
  // input still tied to a local stream that is gone.
  term_scriptin_stream();
  ASSERT_TRUE(parsed);
  // N = 6 + 6 + 8, the record of five bytes with its pad.
  const Bytes head = {0, 164, 0, 0, 0, 0, 0, std::uint8_t(20 + 6 + 10), 0, 20};
  // The first ten bytes are the eight of the header and the two that hold N. The length covers 10
  // + 20 + 6 = 36 bytes, the record's pad included.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), token.begin()));
  // The pad is part of the record once it is in the token, so five bytes print as size 6 with a
  // trailing 00, and the digits come out in upper case.
  EXPECT_EQ(print(token), "variant_body \"Oils\" \"Pens\" \"Carried\" size 6\n  hex_data  0001FEFF1000\n");

  Bytes empty;
  ASSERT_TRUE(parse(R"(variant_body "Oils" "Pens" "Carried" size 0)", &empty));
  EXPECT_EQ(print(empty), "variant_body \"Oils\" \"Pens\" \"Carried\" size 0\n");

  std::istringstream bad_in("  hex_data  0G\r");
  init_scriptin_stream(bad_in);
  reset_script_parse_error();
  EXPECT_FALSE(parse(R"(variant_body "Oils" "Pens" "Carried" size 1)", &token));
  EXPECT_EQ(script_parse_error().code, kParseErrorControlCharacter);
  term_scriptin_stream();
  reset_script_parse_error();
  EXPECT_FALSE(parse(R"(variant_body "Oils" "Pens" "Carried" size 1000001)", &token));
  reset_script_parse_error();
}

TEST_F(VariantTokens, AVariantBodyWritesItsVariantOnce) {
  // Static so that the captureless hook can count its calls; it is set to zero here because a
  // static keeps its value if the test is repeated in one process.
  static int decoded;
  decoded = 0;
  variant_token_hooks().open_resource = [](BrushDefinition& into, std::vector<std::uint8_t> const& record,
                                           std::string const&) {
    ++decoded;
    into.radius = float(record.at(0));
    return true;
  };
  Bytes token;
  ASSERT_TRUE(parse(R"(variant_body "Oils" "Pens" "Carried" size 0)", &token));
  // The record: one byte of 12, padded.
  token[7] = std::uint8_t(token.size() + 2);
  token.push_back(12);
  token.push_back(0);
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(decoded, 1);
  EXPECT_TRUE(fs::exists(user_path("Oils", "Pens", "Carried")));
  ASSERT_TRUE(run(token, kHandlerPlayBack));
  EXPECT_EQ(decoded, 1) << "an existing variant is not written again";
}

TEST_F(VariantTokens, AVariantBodyDecodesItsOldRecordAndRefusesABrokenOne) {
  ScopedRestore<VariantTokenHooks> hooks{variant_token_hooks()};
  variant_token_hooks().open_resource = nullptr;  // the library's own decoder
  // Appends a record of the given size to a size 0 token, then rewrites the length. All four
  // length bytes are needed: "Whole" with 452 bytes makes 28 + 452 = 480, which is 0x1E0 and does
  // not fit in one.
  const auto token_with = [&](const std::string& variant, std::size_t record_size) {
    Bytes token;
    EXPECT_TRUE(parse(R"(variant_body "Oils" "Pens" ")" + variant + R"(" size 0)", &token));
    Bytes record(record_size, 0);
    if (record_size >= 10) {
      record[114 + 1] = 10;  // revision 10: reals are float bits
      const std::uint32_t radius = std::bit_cast<std::uint32_t>(7.5f);
      // The radius lies at offset 6 with its high byte first: 7.5f has the bits 0x40F00000, stored
      // as 40 F0 00 00.
      for (int i = 0; i < 4; ++i) record[6 + i] = std::uint8_t(radius >> (24 - 8 * i));
    }
    token.insert(token.end(), record.begin(), record.end());
    const auto length = std::uint32_t(token.size());
    for (int i = 0; i < 4; ++i) token[4 + i] = std::uint8_t(length >> (24 - 8 * i));
    return token;
  };
  EXPECT_FALSE(run(token_with("Short", 300), kHandlerPlayBack)) << "a record too short for its fields";
  EXPECT_FALSE(fs::exists(user_path("Oils", "Pens", "Short"))) << "and nothing written";
  EXPECT_FALSE(run(token_with("Sizeless", 8), kHandlerPlayBack));
  EXPECT_FALSE(fs::exists(user_path("Oils", "Pens", "Sizeless")));
  ASSERT_TRUE(run(token_with("Whole", 452), kHandlerPlayBack));
  ASSERT_TRUE(fs::exists(user_path("Oils", "Pens", "Whole")));
  BrushDefinition read;
  std::ifstream in(user_path("Oils", "Pens", "Whole"));
  ASSERT_TRUE(open_from_XML(read, in, "Whole"));
  EXPECT_NEAR(read.radius, 7.5f, 1e-3) << "a variant file quantises the radius on its log scale";
}

// The decoder here accepts any record, so each refusal has to come from the check of the names.
TEST_F(VariantTokens, AVariantBodyWhoseNamesLeaveTheTokenIsRefused) {
  variant_token_hooks().open_resource = [](BrushDefinition& into, std::vector<std::uint8_t> const&,
                                           std::string const&) {
    into.radius = 5;
    return true;
  };
  Bytes token;
  ASSERT_TRUE(parse(R"(variant_body "Oils" "Pens" "Carried" size 0)", &token));
  Bytes long_names = token;
  long_names[9] = 200;  // N beyond the payload
  EXPECT_FALSE(run(long_names, kHandlerPlayBack));
  Bytes short_names = token;
  // "Oils" alone takes six bytes with its count and pad, so an N of 4 ends inside the first name.
  short_names[9] = 4;  // the names run past N
  EXPECT_FALSE(run(short_names, kHandlerPlayBack));
  Bytes escape;
  ASSERT_TRUE(parse(R"(variant_body "Oils" ".." "x" size 0)", &escape));
  EXPECT_FALSE(run(escape, kHandlerPlayBack));
  EXPECT_FALSE(fs::exists(root_ / "user" / "Brushes" / "Oils" / "x.xml"));
  // The stronger check: the user's folder was never made, so none of the three refused tokens got
  // as far as creating a directory.
  EXPECT_FALSE(fs::exists(root_ / "user"));
}

TEST_F(VariantTokens, RestoringTheCurrentVariantIsABareToken) {
  Bytes token;
  ASSERT_TRUE(parse("restore_current_variant", &token));
  // The token is its eight-byte header and nothing more, so the length is 8; a word after the
  // command is a parse error.
  EXPECT_EQ(token, (Bytes{1, 63, 0, 0, 0, 0, 0, 8}));
  EXPECT_EQ(print(token), "restore_current_variant\n");
  EXPECT_FALSE(parse("restore_current_variant now", &token));
}

}  // namespace
}  // namespace brush_settings_test
