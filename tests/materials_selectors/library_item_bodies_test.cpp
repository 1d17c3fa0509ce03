// Patterns and nozzles carried whole by scripts: the sizes of bodies and tokens, the settings their
// headers keep, the text form (least significant byte first, lines of 64 bytes), bodies larger than
// one piece of the stream, and playback into the libraries: an item that is there is left alone, a
// missing library file is made in the user's folder, a self-contained script recreates its items
// in an empty user library, and hostile names or damaged bodies add nothing anywhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "PortfolioLibraryScratch.h"
#include "ScratchRoot.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/MaterialAlerts.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternState.h"
#include "materials_selectors/LibraryItemBodies.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "workspace/ContentsManager.h"

namespace {

using namespace picturetest;
namespace fs = std::filesystem;

class Environment : public ::testing::Environment {
 public:
  // Runs once, before the first case of the program, because layers and compositing in the cases
  // rely on both being started.
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// Registered while the globals are initialised, ahead of the test run. The framework takes
// ownership of the object, so nothing here may delete it.
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// A folder of the contents manager whose library the case opened.
class OpenFolder : public portfolio_folder {
 public:
  // Sets the inherited current port directly, so the folder counts as having this library open
  // without going through a selection.
  explicit OpenFolder(portfolio_port* port) { current_ = port; }
};

// Each part has its own byte while it stays below 256, so a swapped or shifted pixel shows where
// it came from: x 2, y 1, seed 5 gives 0xFF050102. The largest layer here, 120 x 110, keeps within
// that.
std::uint32_t PixelAt(int x, int y, int seed) {
  return 0xFF000000u | std::uint32_t(seed << 16) | std::uint32_t(y << 8) | std::uint32_t(x);
}

// A free-standing layer of height x width whose pixels tell their place.
layer* Layer(short height, short width, int seed) {
  // The caller owns the layer and must hand it to dispose_cruiser, which LayerPtr does by itself.
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = PixelAt(x, y, seed);
    l->plane(kColourPlane)->pb_put(y, 0, width, row.data());
  }
  l->bounds = Rect{0, 0, height, width};
  return l;
}

// Lets a unique_ptr release a layer through dispose_cruiser instead of delete, also when an
// assertion leaves the case early.
struct LayerDisposer {
  void operator()(layer* l) const { dispose_cruiser(l); }
};
using LayerPtr = std::unique_ptr<layer, LayerDisposer>;

// The header size is in bytes and a body is made of 32-bit words, hence the division by 4: the 88
// bytes of a pattern's header are 22 words, and the pixels follow.
std::vector<std::uint32_t> Pixels(const item_body& body, ItemBodyKind kind) {
  return {body.begin() + item_body_header_bytes(kind) / 4, body.end()};
}

// Reads the whole file unconverted. One that cannot be opened gives an empty result.
Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class LibraryItemBodies : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases of one run share this path, so whatever an earlier case left there goes first.
    fs::remove_all(root);
    for (const char* sub : {"App", "User", "Empty"}) fs::create_directories(root / sub);
    ASSERT_TRUE(initialize_scripts(library_item_body_script_handlers()));
    pattern_library_state.pattern_library_file_name = "Patterns.ptl";
    // Describes "Leaves", 2 high and 4 wide, as two images of 2 x 2 in one rank. The description
    // has to stand while the nozzle library is written; it is reset before the cases begin, so
    // they do not depend on it.
    nozzle_state.item_width = 2;
    nozzle_state.item_height = 2;
    nozzle_state.index_rank = 1;
    nozzle_state.rank_items[0] = 2;
    Library(root / "App" / "Patterns.ptl", kPortPatternLibrary, {{"Brick", 2, 3, 1}, {"Weave", 120, 110, 2}});
    Library(root / "User" / "Patterns.ptl", kPortPatternLibrary, {{"Mine", 4, 4, 3}});
    Library(root / "App" / "Nozzles.nzl", kPortNozzleLibrary, {{"Leaves", 2, 4, 4}});
    Library(root / "User" / "Nozzles.nzl", kPortNozzleLibrary, {});
    nozzle_state = NozzleState{};
    // The ports can only be opened once the files are written and closed, so the folders are
    // installed after all four libraries exist.
    Install(patterns(), "App/Patterns.ptl", "User/Patterns.ptl");
    Install(nozzles(), "App/Nozzles.nzl", "User/Nozzles.nzl");
    nozzle_library_state.nozzle_library_file_name = "Nozzles.nzl";
    UserFolders("User");
  }
  // Sets the folder in which a script's library is made when no such file exists. It does not
  // change which libraries are open.
  void UserFolders(const std::string& sub) {
    pattern_library_state.user_pattern_library_folder = (root / sub).string();
    nozzle_library_state.user_nozzle_library_folder = (root / sub).string();
  }
  void TearDown() override {
    // The folders are let go before the files under root are removed. The members are destroyed
    // after this, in reverse order: the libraries first, the nozzle description last.
    for (PortfolioFolder* f : {patterns(), nozzles()}) {
      f->SetApplicationPortfolioFolder(nullptr);
      f->SetUserPortfolioFolder(nullptr);
    }
    terminate_scripts();
    fs::remove_all(root);
  }
  static PortfolioFolder* patterns() { return ContentsManager::GetInstance().GetPatterns(); }
  static PortfolioFolder* nozzles() { return ContentsManager::GetInstance().GetNozzles(); }

  struct Spec {
    const char* name;
    short height, width;
    int seed;
  };
  // Writes a library and closes it again, so that a case can open it by path. It returns nothing
  // because the ASSERT macros need a void function; a failure ends only this helper, not the case
  // that called it.
  static void Library(const fs::path& path, std::uint32_t type, std::initializer_list<Spec> items) {
    ASSERT_TRUE(create_port_file(path.string(), type));
    portfolio_port* port = open_port_file(path.string());
    ASSERT_NE(port, nullptr);
    for (const Spec& s : items) {
      LayerPtr l(Layer(s.height, s.width, s.seed));
      attr_pointer at;
      EXPECT_TRUE(save_floating_item(port, l.get(), s.name, true, 0, 0, at));
    }
    close_port_file(port);
  }
  void Install(PortfolioFolder* folder, const std::string& app, const std::string& user) {
    folder->SetApplicationPortfolioFolder(new OpenFolder(open_port_file((root / app).string())));
    folder->SetUserPortfolioFolder(new OpenFolder(open_port_file((root / user).string())));
  }
  static bool Holds(portfolio_port* port, const char* name) { return portfolio_item_exists(port, name); }
  // Opens the file for this one question and closes it again. A library that cannot be opened
  // counts as not holding the item.
  static bool Holds(const fs::path& path, const char* name) {
    portfolio_port* port = open_port_file(path.string());
    const bool found = port && portfolio_item_exists(port, name);
    close_port_file(port);
    return found;
  }
  // Plays the token with a recording stream open and returns what the playback itself recorded;
  // empty means that it recorded nothing. Whether the run succeeded comes back through ok.
  Bytes Played(const Bytes& token, bool* ok) {
    auto recording = open_memory_writer(true);
    *ok = run_stream(token, kHandlerPlayBack);
    return bytes_of(*recording);
  }
  static Bytes Token(ItemBodyKind kind, const std::string& library, const std::string& name,
                     const item_body& body) {
    // Opened with false, the writer is not the recording stream, so it has to be passed to
    // put_item_body. With true, as in Played, the rec_ functions find it by themselves.
    auto writer = open_memory_writer(false);
    put_item_body(writer.get(), kind, library, name, body);
    return bytes_of(*writer);
  }
  // The length is a big-endian word in bytes 4 to 7 of the token. Each byte is widened before its
  // shift, so that a high top byte does not overflow an int.
  static std::uint32_t TokenLength(const Bytes& token) {
    return std::uint32_t(token[4]) << 24 | std::uint32_t(token[5]) << 16 | std::uint32_t(token[6]) << 8 |
           token[7];
  }

  // The nozzle description as it was before the case, once the libraries below gave back theirs.
  ScopedRestore<NozzleState> keepNozzle{nozzle_state};
  // Puts every library's state back (selectors, current pattern and nozzle) when the case ends.
  portfoliotest::LibraryScratch libraries;
  // The process number keeps two runs of the program at the same time out of each other's files.
  fs::path root = ScratchRoot() / ("jot-item-bodies-" + std::to_string(::getpid()));
  MaterialAlerts alerts;
};

TEST_F(LibraryItemBodies, BodiesAreTheirHeaderAndPixelsAndTokensAddTheNames) {
  struct Case {
    ItemBodyKind kind;
    short token;
    // The body size in bytes: the header of the kind plus 2 x 3 pixels of 4 bytes.
    std::uint32_t body;
  } const cases[] = {
      {ItemBodyKind::floater, kTokenFloaterBody, 96 + 24},
      {ItemBodyKind::pattern, kTokenPatternBody, 88 + 24},
      {ItemBodyKind::nozzle, kTokenNozzleBody, 112 + 24},
  };
  LayerPtr l(Layer(2, 3, 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const item_body body = make_item_body(c.kind, l.get());
    ASSERT_EQ(body.size() * 4, c.body);
    EXPECT_EQ(body[kBodyHeight], 2u);
    EXPECT_EQ(body[kBodyWidth], 3u);
    EXPECT_EQ(Pixels(body, c.kind),
              (std::vector<std::uint32_t>{PixelAt(0, 0, 5), PixelAt(1, 0, 5), PixelAt(2, 0, 5),
                                          PixelAt(0, 1, 5), PixelAt(1, 1, 5), PixelAt(2, 1, 5)}));
    // "Patterns.ptl" takes 14 bytes with its length and padding, "Brick" 6.
    const Bytes token = Token(c.kind, "Patterns.ptl", "Brick", body);
    EXPECT_EQ(token[1], std::uint8_t(c.token));
    // 8 bytes of token header, 2 for the names' size, 14 and 6 for the names, then the body. For
    // the pattern that is 30 + 112 = 142, and the length counts its own header too.
    EXPECT_EQ(TokenLength(token), 8 + 2 + 14 + 6 + c.body);
    EXPECT_EQ(token.size(), TokenLength(token));
    // Big-endian words: the height's word after the names.
    EXPECT_EQ(Bytes(token.begin() + 30, token.begin() + 34), (Bytes{0, 0, 0, 2}));
  }
}

TEST_F(LibraryItemBodies, TheScriptEditorListsTheTwoNamesAndPassesTheBody) {
  LayerPtr l(Layer(2, 3, 5));
  const Bytes token =
      Token(ItemBodyKind::pattern, "Patterns.ptl", "Brick", make_item_body(ItemBodyKind::pattern, l.get()));
  ScriptListRows rows;
  ASSERT_TRUE(ScriptListRows::describe(proc_pattern_body, token));
  const auto& listed = ScriptListRows::rows();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].kind, kSlPascalString);
  EXPECT_EQ(listed[0].offset, 10) << "after the header and the names' size";
  EXPECT_EQ(listed[0].size, 14);
  EXPECT_EQ(listed[1].offset, 24);
  EXPECT_EQ(listed[1].size, 6);
  // Names that claim more than the token holds are refused.
  Bytes lying = token;
  // Byte 10 is the length byte of the first name. 200 reaches past the end of a token of 142
  // bytes, so describing it has to fail rather than read on.
  lying[10] = 200;
  EXPECT_FALSE(ScriptListRows::describe(proc_pattern_body, lying));
}

TEST_F(LibraryItemBodies, HeadersKeepTheItemsSettingsAndMakeThemAgain) {
  LayerPtr l(Layer(3, 2, 1));
  l->wrap_enabled = 1;
  l->wrap_mode = 3;
  l->wrap_shift = 38;
  l->wrap_extra[0] = 7;
  l->wrap_extra[1] = -2;
  l->use_mask = 1;
  l->mask_inverted = 1;
  l->feathered = 1;
  l->feather = 12;
  l->opacity = 40000;
  l->layer_composite_method = 5;
  // A nozzle's layout comes from the global description and not from the layer, so it must be set
  // before make_item_body is called. Images 2 wide and 1 high, in one column of three rows, fill
  // the layer of 3 x 2.
  nozzle_state.item_width = 2;
  nozzle_state.item_height = 1;
  nozzle_state.index_rank = 2;
  nozzle_state.rank_items[0] = 3;
  nozzle_state.rank_items[1] = 1;
  nozzle_state.cols = 1;
  nozzle_state.rows = 3;
  nozzle_state.grid = true;

  const item_body pattern = make_item_body(ItemBodyKind::pattern, l.get());
  // Words 0 and 1 are height and width; the wrap settings fill words 2 to 21. The negative extra
  // is stored as its 32-bit pattern and has to come back as -2 below.
  EXPECT_EQ(std::vector<std::uint32_t>(pattern.begin() + 2, pattern.begin() + 22),
            (std::vector<std::uint32_t>{3, 38, 7, std::uint32_t(-2), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0,  0}));
  const item_body floater = make_item_body(ItemBodyKind::floater, l.get());
  // In order: mask used, mask inverted, feathered, opacity, feather, composite method.
  EXPECT_EQ(std::vector<std::uint32_t>(floater.begin() + 2, floater.begin() + 9),
            (std::vector<std::uint32_t>{1, 1, 1, 40000, 12, 5, 0}));
  const item_body nozzle = make_item_body(ItemBodyKind::nozzle, l.get());
  // In order: image width and height, the number of ranks, three rank counts of which the last is
  // unused, columns, rows and the grid flag.
  EXPECT_EQ(std::vector<std::uint32_t>(nozzle.begin() + 2, nozzle.begin() + 12),
            (std::vector<std::uint32_t>{2, 1, 2, 3, 1, 0, 1, 3, 1, 0}));

  LayerPtr again(layer_from_item_body(ItemBodyKind::pattern, pattern));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->wrap_enabled, 1);
  EXPECT_EQ(again->wrap_mode, 3);
  EXPECT_EQ(again->wrap_shift, 38);
  EXPECT_EQ(again->wrap_extra[1], -2);
  // Making the body again from the rebuilt layer compares the whole header and all pixels, not
  // just the settings picked out above.
  EXPECT_EQ(make_item_body(ItemBodyKind::pattern, again.get()), pattern);
  LayerPtr floating(layer_from_item_body(ItemBodyKind::floater, floater));
  ASSERT_TRUE(floating);
  EXPECT_EQ(make_item_body(ItemBodyKind::floater, floating.get()), floater);
}

// Each case must be refused at every level: by the size check, by the making of a layer, and by
// the playback of a token that carries it.
TEST_F(LibraryItemBodies, BodiesThatAreNotTheirHeaderAndPixelsMakeNothing) {
  LayerPtr l(Layer(2, 3, 5));
  const item_body good = make_item_body(ItemBodyKind::pattern, l.get());
  struct Case {
    const char* what;
    item_body body;
  } const cases[] = {
      {"a pixel short", item_body(good.begin(), good.end() - 1)},
      {"a pixel over",
       [&] {
         item_body b = good;
         b.push_back(0);
         return b;
       }()},
      {"shorter than its header", item_body(good.begin(), good.begin() + 10)},
      {"no rows",
       [&] {
         item_body b = good;
         b[kBodyHeight] = 0;
         // Cut to the 22 header words, the body has just the length that no rows call for, so the
         // length gives no reason to refuse it; the height of 0 has to.
         b.resize(22);
         return b;
       }()},
      {"a side beyond 8191",
       [&] {
         item_body b = good;
         b[kBodyHeight] = 8192;
         // With a width of 0 there are no pixels either, so the length again agrees with the
         // header and only the sides can be at fault.
         b[kBodyWidth] = 0;
         b.resize(22);
         return b;
       }()},
      {"a size that overflows",
       [&] {
         item_body b = good;
         // 0x40000000 x 4 is 2 to the power of 32, which is 0 in 32 bits. The count must not be
         // judged by such a wrapped product.
         b[kBodyHeight] = 0x40000000;
         b[kBodyWidth] = 4;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(item_body_fits(ItemBodyKind::pattern, c.body));
    EXPECT_EQ(layer_from_item_body(ItemBodyKind::pattern, c.body), nullptr);
    // Starts as true, so the false expected below can only come from the playback.
    bool ok = true;
    Played(Token(ItemBodyKind::pattern, "Patterns.ptl", "Torn", c.body), &ok);
    EXPECT_FALSE(ok) << "the token fails";
    // The same body for a library that does not exist yet: it has to be refused before the file is
    // made, or an empty library would stay behind in the user's folder.
    Played(Token(ItemBodyKind::pattern, "Fresh.ptl", "Torn", c.body), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Holds(patterns()->GetUserPortfolioPort(), "Torn"));
    EXPECT_FALSE(fs::exists(root / "User" / "Fresh.ptl")) << "no library made for it";
  }
}

TEST_F(LibraryItemBodies, TheTextFormIsLeastSignificantByteFirstInLinesOf64) {
  // 88 header bytes and three pixels: 100 bytes.
  LayerPtr l(Layer(1, 3, 0));
  const item_body body = make_item_body(ItemBodyKind::pattern, l.get());
  ASSERT_EQ(body.size() * 4, 100u);
  const Bytes token = Token(ItemBodyKind::pattern, "Patterns.ptl", "Tiny", body);
  const std::string printed = print_stream(token);
  std::vector<std::string> lines;
  std::istringstream split(printed);
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << printed;
  EXPECT_EQ(lines[0], "pattern_body \"Patterns.ptl\" \"Tiny\" size 100");
  const std::string lead = "  hex_data  ";
  ASSERT_EQ(lines[1].substr(0, lead.size()), lead);
  EXPECT_EQ(lines[1].size() - lead.size(), 128u) << "64 bytes";
  EXPECT_EQ(lines[2].size() - lead.size(), 72u) << "36 bytes";
  // Sixteen digits are the first two words; 01000000 is the height 1 with its lowest byte in
  // front.
  EXPECT_EQ(lines[1].substr(lead.size(), 16), "0100000003000000") << "height 1, width 3";
  // The last pixel, 0xFF000002, least significant byte first.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 8), "020000FF");

  // Read back line by line as the importer hands them, it is the same token.
  auto again = open_memory_writer(false);
  // The parser is given the first line itself and draws the hex lines from the script input, so
  // that stream must start just after the first line break.
  std::istringstream rest(printed.substr(printed.find('\n') + 1));
  init_scriptin_stream(rest);
  EXPECT_TRUE(parse_script_line(again.get(), lines[0]));
  term_scriptin_stream();
  EXPECT_EQ(bytes_of(*again), token);

  // A size that is no whole number of words is refused when read.
  std::istringstream odd("  hex_data  010203\n");
  init_scriptin_stream(odd);
  auto refused = open_memory_writer(false);
  // The data does hold the three bytes announced, so the refusal comes from the size, which is no
  // multiple of 4. Nothing may have been written by then.
  EXPECT_FALSE(parse_script_line(refused.get(), "pattern_body \"Patterns.ptl\" \"Odd\" size 3"));
  term_scriptin_stream();
  EXPECT_TRUE(bytes_of(*refused).empty());
}

TEST_F(LibraryItemBodies, ABodyLargerThanOnePieceIsCarriedWhole) {
  // 120 x 110 pixels: 52888 bytes, a piece of 32000 and the rest.
  attr_pointer at = kNullAttrPointer;
  const item_body body = load_pattern_from_library("Weave", at);
  ASSERT_EQ(body.size() * 4, 88u + 120 * 110 * 4);
  EXPECT_FALSE(at.null()) << "the pointer of the item found";
  bool ok = false;
  // The token names a library that does not exist, so the item has to be made from the carried
  // pixels. Under "Patterns.ptl" it would be found and left alone.
  const Bytes token = Token(ItemBodyKind::pattern, "Other.ptl", "Weave", body);
  Played(token, &ok);
  ASSERT_TRUE(ok);
  portfolio_port* other = open_port_file((root / "User" / "Other.ptl").string());
  ASSERT_NE(other, nullptr);
  attr_pointer stored;
  ASSERT_TRUE(lookup_FLOT_resource(other, "Weave", stored));
  cruiser* made = floating_item_instance(other, stored, true, 1, true, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Pixels(make_item_body(ItemBodyKind::pattern, made), ItemBodyKind::pattern),
            Pixels(body, ItemBodyKind::pattern));
  dispose_cruiser(made);
  close_port_file(other);
  // Cut short inside its second piece, the token fails and makes nothing.
  const Bytes whole = Token(ItemBodyKind::pattern, "Cut.ptl", "Weave", body);
  // The names and headers take 24 bytes, so a cut at 40000 leaves the first piece of 32000
  // complete and ends inside the second. The failure then comes after a part of the body was read
  // well.
  Played(Bytes(whole.begin(), whole.begin() + 40000), &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fs::exists(root / "User" / "Cut.ptl"));
}

TEST_F(LibraryItemBodies, PlayingABodyOfAnItemThatIsThereChangesNothing) {
  // Differs in size and pixels from both stored items, so replacing either one would change the
  // bytes of its library file.
  LayerPtr l(Layer(4, 4, 9));
  const item_body other = make_item_body(ItemBodyKind::pattern, l.get());
  const Bytes appBefore = FileBytes(root / "App" / "Patterns.ptl");
  const Bytes userBefore = FileBytes(root / "User" / "Patterns.ptl");
  // "Brick" is in the application's library and "Mine" in the user's, so both have to be searched
  // before anything is added.
  for (const char* name : {"Brick", "Mine"}) {
    SCOPED_TRACE(name);
    bool ok = false;
    const Bytes recorded = Played(Token(ItemBodyKind::pattern, "Patterns.ptl", name, other), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(recorded.empty());
  }
  EXPECT_EQ(FileBytes(root / "App" / "Patterns.ptl"), appBefore);
  EXPECT_EQ(FileBytes(root / "User" / "Patterns.ptl"), userBefore);
  // Found in the application library, which becomes current.
  std::string found;
  // With true the call only looks, which is why an empty body will do; with false, as used further
  // down, it may add the item.
  EXPECT_TRUE(assure_pattern(true, "Patterns.ptl", "Brick", {}, &found));
  EXPECT_EQ(found, "Brick");
  EXPECT_EQ(patterns()->GetCurrentPortfolioPort(), patterns()->GetApplicationPortfolioPort());
  EXPECT_FALSE(assure_pattern(true, "Patterns.ptl", "Nowhere", {}));
  // After a search that found nothing the user's library is the current one, not the
  // application's, which the search before had made current.
  EXPECT_EQ(patterns()->GetCurrentPortfolioPort(), patterns()->GetUserPortfolioPort());
  EXPECT_FALSE(assure_pattern(true, "Missing.ptl", "Brick", {}));
  EXPECT_FALSE(fs::exists(root / "User" / "Missing.ptl")) << "checking makes no file";
}

TEST_F(LibraryItemBodies, ABodyOfAMissingLibraryMakesItInTheUserFolder) {
  LayerPtr l(Layer(2, 4, 3));
  struct Case {
    ItemBodyKind kind;
    const char* library;
    std::uint32_t type;
  } const cases[] = {
      {ItemBodyKind::pattern, "Found.ptl", kPortPatternLibrary},
      {ItemBodyKind::nozzle, "Found.nzl", kPortNozzleLibrary},
  };
  // Set before the bodies are made, since the nozzle's header is taken from here: a layer of 2 x 4
  // holds two images of 2 x 2.
  nozzle_state.item_width = 2;
  nozzle_state.item_height = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    bool ok = false;
    Played(Token(c.kind, c.library, "Newcomer", make_item_body(c.kind, l.get())), &ok);
    EXPECT_TRUE(ok);
    const fs::path made = root / "User" / c.library;
    ASSERT_TRUE(Holds(made, "Newcomer"));
    // Opened again from disk to see that the new file has the type that belongs to the kind of
    // item.
    portfolio_port* port = open_port_file(made.string());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->header.fileType, c.type);
    close_port_file(port);
  }
  EXPECT_FALSE(Holds(patterns()->GetUserPortfolioPort(), "Newcomer")) << "only the named library";
}

TEST_F(LibraryItemBodies, LibraryNamesThatLeaveTheFolderAreRefused) {
  LayerPtr l(Layer(2, 2, 1));
  const item_body body = make_item_body(ItemBodyKind::pattern, l.get());
  // An empty name, the two dot names, and names with a folder in them, whether upward, downward or
  // absolute. Only a plain file name inside the user's folder may pass.
  for (const char* bad : {"", ".", "..", "../Escaped.ptl", "sub/Inner.ptl", "/tmp/Absolute.ptl"}) {
    SCOPED_TRACE(bad);
    bool ok = true;
    Played(Token(ItemBodyKind::pattern, bad, "Intruder", body), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(assure_nozzle(false, bad, "Intruder", make_item_body(ItemBodyKind::nozzle, l.get())));
  }
  EXPECT_FALSE(fs::exists(root / "Escaped.ptl"));
  EXPECT_FALSE(fs::exists(root / "User" / "sub"));
  EXPECT_FALSE(fs::exists("/tmp/Absolute.ptl"));
  EXPECT_FALSE(Holds(patterns()->GetUserPortfolioPort(), "Intruder"));
  // Nor may the item be nameless.
  EXPECT_FALSE(assure_pattern(false, "Patterns.ptl", "", body));
}

TEST_F(LibraryItemBodies, SelfContainedScriptsRecreateTheirItemsInAnEmptyUserFolder) {
  auto recording = open_memory_writer(true);
  const NozzleState before = nozzle_state;
  ASSERT_TRUE(rec_pattern_body("Patterns.ptl", "Brick"));
  ASSERT_TRUE(rec_nozzle_body("Nozzles.nzl", "Leaves"));
  EXPECT_EQ(nozzle_state.item_width, before.item_width) << "the nozzle description is kept";
  EXPECT_FALSE(rec_pattern_body("Patterns.ptl", "Nowhere"));
  // The bytes are taken before the writer is released, and it is released before Played opens a
  // recording stream of its own.
  const Bytes script = bytes_of(*recording);
  recording.reset();
  attr_pointer at = kNullAttrPointer;
  // Both reference bodies are loaded while the first libraries are still installed; the folders
  // are exchanged next. The pointer is set back to null before each search so that none starts
  // from the item found before.
  const item_body brick = load_pattern_from_library("Brick", at);
  at = kNullAttrPointer;
  const item_body leaves = load_nozzle_from_library("Leaves", at);

  // Another machine: its libraries lack both items.
  Library(root / "Empty" / "Patterns.ptl", kPortPatternLibrary, {});
  Library(root / "Empty" / "Nozzles.nzl", kPortNozzleLibrary, {});
  // Without the application's folders the items cannot be found there, which would make the
  // playback leave the user's library empty.
  for (PortfolioFolder* f : {patterns(), nozzles()}) f->SetApplicationPortfolioFolder(nullptr);
  patterns()->SetUserPortfolioFolder(
      new OpenFolder(open_port_file((root / "Empty" / "Patterns.ptl").string())));
  nozzles()->SetUserPortfolioFolder(
      new OpenFolder(open_port_file((root / "Empty" / "Nozzles.nzl").string())));
  // Makes sure that the item is absent beforehand; otherwise its presence after the playback would
  // prove nothing.
  ASSERT_FALSE(Holds(patterns()->GetUserPortfolioPort(), "Brick"));

  bool ok = false;
  Played(script, &ok);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(Holds(patterns()->GetUserPortfolioPort(), "Brick"));
  ASSERT_TRUE(Holds(nozzles()->GetUserPortfolioPort(), "Leaves"));
  at = kNullAttrPointer;
  // Equal bodies mean that the header as well as the pixels survived recording, playback, saving
  // and loading.
  EXPECT_EQ(load_pattern_from_library("Brick", at), brick);
  at = kNullAttrPointer;
  EXPECT_EQ(load_nozzle_from_library("Leaves", at), leaves) << "pixels and layout";
}

}  // namespace
