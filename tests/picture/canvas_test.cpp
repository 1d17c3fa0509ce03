// Documents: creation and its defaults, the store refused, reverting to a new size (and failing
// to), names and paths, the view's own computations and what a document tells its edit area.
#include <cstring>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "kvcore/KVRect.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/records/Frisket.h"
#include "picture/records/PictureStores.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "outside/lumivane/Emap.h"
#include "raster/MemoryHelpers.h"
#include "picture_test_support.h"

namespace {

using namespace picturetest;

// Entry 22 of list 400 as the string table would give it.
unsigned char const* canvas_name_source(short list, short index) {
  // A Pascal string: the octal escape is the length byte, 6, ahead of the six letters. Static
  // storage keeps the pointer valid after the return.
  static unsigned char const name[] = "\006Canvas";
  return list == 400 && index == 22 ? name : nullptr;
}

// Members outlive TearDown, so the units hook is still installed while a leftover document is
// disposed.
class CanvasTest : public ::testing::Test {
 protected:
  HostLog host_log;
  // The 3 returned here is what ANewDocumentHasItsDefaults expects in width_unit and height_unit.
  ScopedHook<short (*)()> units{canvas_hooks().units_preference, [] { return short(3); }};

  void SetUp() override { SetIndexStringSource(canvas_name_source); }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    // Catches the document of a test that leaves it in main_buffer, as busy_document() does. A
    // test that disposes its own is not disposed twice, because disposal resets main_buffer to
    // null.
    if (canvas::main_buffer) dispose_picture(canvas::main_buffer);
  }
};

TEST_F(CanvasTest, SidesFrom1To16382Only) {
  struct Case {
    short height, width;
    bool made;
  };
  // Both ends of the range are tried, then one step beyond the top on either side alone, then zero
  // and a negative height.
  for (Case c : {Case{16382, 16382, true}, Case{1, 1, true}, Case{16383, 10, false}, Case{10, 16383, false},
                 Case{0, 10, false}, Case{10, 0, false}, Case{-5, 10, false}}) {
    // Cleared on each pass, so the check below sees only the cursors set for this size.
    HostLog::cursors.clear();
    // The last argument asks for the busy cursor. An empty log after a refusal therefore shows
    // that the size is checked before the cursor is touched.
    canvas* doc = make_picture(c.height, c.width, "x", 0, true);
    EXPECT_EQ(doc != nullptr, c.made) << c.height << " x " << c.width;
    if (!c.made) {
      EXPECT_TRUE(HostLog::cursors.empty()) << "nothing shown for a refused size";
    }
    // Reached for refused sizes too, with a null document, so dispose_picture has to accept null.
    dispose_picture(doc);
  }
}

TEST_F(CanvasTest, ANewDocumentHasItsDefaults) {
  // The odd height puts the vertical middle on a half pixel, which shows whether the centre keeps
  // its fraction.
  canvas* doc = make_picture(301, 400, "/home/ann/pictures/cat.jot", 0x00FFFFFF, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->is_document);
  EXPECT_TRUE(doc->selected);
  EXPECT_EQ(doc->height, 301);
  EXPECT_EQ(doc->width, 400);
  EXPECT_EQ((std::vector<short>{doc->bounds.top, doc->bounds.left, doc->bounds.bottom, doc->bounds.right}),
            (std::vector<short>{0, 0, 301, 400}));
  // The last row and column, so the fill must reach the far corner.
  EXPECT_EQ(get_pixel(doc, kColourPlane, 300, 399), 0x00FFFFFFu);
  // The view: zoom 1.0, the picture's middle (200.0, 150.5) shown at window point (200.0, 200.0).
  EXPECT_EQ(doc->zoom, 0x10000);
  // Centres are 16.16 fixed point with the horizontal value first: 400 / 2 is 200, and 301 / 2 is
  // 150 plus 32768/65536.
  EXPECT_EQ(doc->picture_center[0], 200 * 65536);
  EXPECT_EQ(doc->picture_center[1], 150 * 65536 + 32768);
  // The middle of the content rectangle checked below: (100 + 300) / 2 on both axes.
  EXPECT_EQ(doc->window_center[0], 200 * 65536);
  EXPECT_EQ(doc->window_center[1], 200 * 65536);
  EXPECT_EQ((std::vector<short>{doc->content_rect.top, doc->content_rect.left, doc->content_rect.bottom,
                                doc->content_rect.right}),
            (std::vector<short>{100, 100, 300, 300}));
  EXPECT_EQ((std::vector<int32_t>(doc->rotation_matrix, doc->rotation_matrix + 4)),
            (std::vector<int32_t>{0x10000, 0, 0, 0x10000}));
  // Names.
  EXPECT_EQ(doc->name.ToUTF8(), "cat.jot");
  EXPECT_EQ(doc->getFileName().ToUTF8(), "cat.jot");
  EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), "/home/ann/pictures/");
  // The folder keeps its trailing separator, so folder and name join without adding one.
  EXPECT_EQ(doc->getFullPathPOSIX().ToUTF8(), "/home/ann/pictures/cat.jot");
  // File and units.
  EXPECT_EQ(doc->file_format_word, 256);
  EXPECT_EQ(doc->file_pixel_kind, 7);
  EXPECT_EQ(doc->resolution, 72.0f);
  EXPECT_EQ(doc->width_unit, 3);
  EXPECT_EQ(doc->height_unit, 3);
  EXPECT_EQ(doc->resolution_unit, 1);
  EXPECT_EQ(doc->resolution_unit_alt, 0);
  ASSERT_NE(doc->file_type, nullptr);
  EXPECT_EQ(doc->file_type->GetFileType(), 1);
  EXPECT_TRUE(doc->clone_source_invalid);
  EXPECT_FALSE(doc->changed);
  EXPECT_NE(doc->thumbnails, nullptr);
  EXPECT_EQ(doc->edit_area, nullptr);
  EXPECT_EQ(doc->current_layer, nullptr);
  // Rulers and guides.
  ASSERT_NE(doc->rulers, nullptr);
  unsigned char bytes[16];
  // Reads the ruler record by byte offset, so this check depends on the layout of the structure as
  // well as on its values. Moving a field there breaks it.
  std::memcpy(bytes, doc->rulers, 16);
  EXPECT_EQ((std::vector<int>{bytes[0], bytes[2], bytes[3], bytes[12]}), (std::vector<int>{0, 2, 0, 0}));
  EXPECT_EQ(doc->rulers->origin_h, 0);
  EXPECT_EQ(doc->rulers->origin_v, 0);
  ASSERT_NE(doc->guides, nullptr);
  EXPECT_EQ(doc->guides->shown + doc->guides->snap, 0);
  EXPECT_TRUE(emptyqueue(&doc->guides->horizontal));
  EXPECT_TRUE(emptyqueue(&doc->guides->vertical));
  // Masks: the document's own selection, named and selected.
  EXPECT_EQ(doc->next_mask_number, 1);
  // Must stop the test on failure: in an empty circular list next is the head itself, and the cast
  // below would treat it as a mask entry.
  ASSERT_EQ(countqueue(&doc->mask_list), 1);
  auto* entry = static_cast<mask_entry*>(doc->mask_list.next);
  EXPECT_EQ(entry->type, kMaskCanvas);
  // The name is a Pascal string, so the length comes from byte 0 and the text starts at byte 1.
  // The text is what canvas_name_source() supplies.
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(entry->name + 1), entry->name[0]), "Canvas");
  EXPECT_TRUE(entry->selected);
  EXPECT_EQ(doc->selected_mask, entry);
  // The busy cursor stays on for the caller.
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4}));
  dispose_picture(doc);
}

// The document and the layer hold the same store. Creating the document makes it the store's
// owner, yet disposing of it must give up only its own share, so the layer can still read its last
// pixel.
TEST_F(CanvasTest, AGivenStoreIsShared) {
  layer* l = make_picture_scrap(20, 30, 0x00ABCDEF);
  HostLog::cursors.clear();
  canvas* doc = make_picture_givendb(20, 30, "", l->color_db, 0, false);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(static_cast<IPictureDatabase*>(doc->color_db), static_cast<IPictureDatabase*>(l->color_db));
  EXPECT_EQ(doc->color_db.GetOwner(), doc);
  EXPECT_TRUE(HostLog::cursors.empty()) << "no busy cursor asked for";
  dispose_picture(doc);
  EXPECT_EQ(get_pixel(l, kColourPlane, 19, 29), 0x00ABCDEFu) << "the layer keeps the store";
  dispose_picture(l);
}

bool refuse_store(picture_database&, picture*, short, short, uint32_t, tile_data_type, bool) { return false; }
bool refuse_model(picture_database&, picture*, short, short, picture_database&) { return false; }

TEST_F(CanvasTest, ARefusedStoreGivesNoDocument) {
  ScopedHook refuse(picture_store_maker().fresh, refuse_store);
  EXPECT_EQ(make_picture(10, 10, "a", 0, true), nullptr);
  // Cursor 4 goes up before the store is asked for, and -1 follows on failure. A successful
  // creation logs only the 4.
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4, -1}));
}

// A document with a layer, a selection, an annotation and a history.
canvas* busy_document() {
  canvas* doc = make_picture(100, 120, "/tmp/doc", 0x00102030, false);
  // revert_picture takes no document argument and works on main_buffer, so the document must be
  // installed here. It also lets TearDown dispose of it.
  canvas::main_buffer = doc;
  add(doc, make_layer(5, 5, 10, 10, 0));
  // Linked straight into the document's lists; the tests count these entries to see whether a
  // revert kept or dropped them.
  insqueue(doc->friskets.prev, new frisket);
  insqueue(doc->annotations.prev, new annotation_record);
  // The constant 32768 is checked again after a revert, to show that the depth plane is carried
  // over with its value.
  make_picture_plane(doc, kDepthPlane, 32768, kTileDataInt);
  // Gives the history exactly one entry, which the refused revert must leave in place.
  init_other_undo(doc, 30, 1, false);
  return doc;
}

TEST_F(CanvasTest, RevertAtTheSameSizeOnlyDropsTheHistory) {
  canvas* doc = busy_document();
  // The size equals the current one, so the same document comes back with its layer, frisket and
  // annotation, and only the undo list is emptied.
  EXPECT_EQ(revert_picture(100, 120, false), doc);
  EXPECT_TRUE(emptyqueue(&doc->undo_list));
  EXPECT_EQ(countqueue(&doc->members), 1);
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(countqueue(&doc->annotations), 1);
}

TEST_F(CanvasTest, RevertToANewSizeStartsTheDocumentAfresh) {
  // Static because the hook is a plain function pointer, so its lambda cannot capture a local.
  // Clearing it keeps a repeated run of the test from seeing old entries.
  static std::vector<int32_t> zooms;
  zooms.clear();
  ScopedHook zoom(canvas_hooks().zoom_window, [](canvas*, int32_t z) { zooms.push_back(z); });
  for (bool rebuild : {false, true}) {
    canvas* doc = busy_document();
    // Half size, so the value handed to the zoom hook can be told from the default 0x10000.
    doc->zoom = 0x8000;
    ASSERT_EQ(revert_picture(60, 70, rebuild), doc);
    EXPECT_EQ(doc->height, 60);
    EXPECT_EQ(doc->width, 70);
    EXPECT_EQ(doc->bounds.bottom, 60);
    EXPECT_EQ(doc->bounds.right, 70);
    // The replacement store must name the document as owner again, as at creation.
    EXPECT_EQ(doc->color_db.GetOwner(), doc);
    EXPECT_EQ(doc->color_db->GetConstValue(), 0x00102030u) << "the new store is modelled on the old";
    ASSERT_TRUE(doc->depth_db.valid());
    EXPECT_EQ(doc->depth_db->GetConstValue(), 32768u);
    EXPECT_FALSE(doc->has_members());
    EXPECT_TRUE(emptyqueue(&doc->friskets));
    EXPECT_TRUE(emptyqueue(&doc->annotations));
    EXPECT_TRUE(emptyqueue(&doc->undo_list));
    ASSERT_EQ(countqueue(&doc->mask_list), 1);
    // The old mask entries go with the old size, so the selection has to point at the new single
    // entry and not at a freed one.
    EXPECT_EQ(doc->selected_mask, doc->mask_list.next);
    // Also resets main_buffer, so the second pass starts with no document and TearDown finds
    // nothing left to dispose.
    dispose_picture(doc);
  }
  // One call for each pass, with the zoom the document had before the revert.
  EXPECT_EQ(zooms, (std::vector<int32_t>{0x8000, 0x8000}));
}

TEST_F(CanvasTest, RevertThatCannotHaveTheStoreLeavesTheDocumentAsItWas) {
  canvas* doc = busy_document();
  // Store and first layer are remembered by address, so the checks below tell an untouched object
  // from an equal replacement.
  IPictureDatabase* const store = doc->color_db;
  cruiser* const the_layer = doc->first_member();
  // Installed after busy_document() has made its stores. The revert asks for one modelled on the
  // old store, so it is the like maker that must refuse.
  ScopedHook refuse(picture_store_maker().like, refuse_model);
  HostLog::cursors.clear();
  EXPECT_EQ(revert_picture(60, 70, false), nullptr);
  EXPECT_EQ(HostLog::alerts, (std::vector<short>{73}));
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4, -1}));
  // From here on nothing may have changed: a revert has to obtain the new store before it drops
  // layers, lists, size or history.
  EXPECT_EQ(doc->height, 100);
  EXPECT_EQ(doc->width, 120);
  EXPECT_EQ(static_cast<IPictureDatabase*>(doc->color_db), store);
  EXPECT_EQ(doc->first_member(), the_layer);
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(countqueue(&doc->annotations), 1);
  EXPECT_EQ(countqueue(&doc->mask_list), 1);
  EXPECT_EQ(countqueue(&doc->undo_list), 1) << "the history too";
}

TEST(CanvasPaths, SetPathPOSIXEndsAFolderInTheSeparator) {
  struct Case {
    char const* given;
    char const* kept;
  };
  // A path of fewer than two characters is kept as empty, even the bare separator. Longer ones
  // gain a separator only when they lack it, so none is doubled.
  for (Case c : {Case{"", ""}, Case{"/", ""}, Case{"a", ""}, Case{"ab", "ab/"}, Case{"/home/x", "/home/x/"},
                 Case{"/home/x/", "/home/x/"}}) {
    canvas doc;
    doc.setPathPOSIX(c.given);
    EXPECT_EQ(doc.getPathPOSIX().ToUTF8(), c.kept) << '"' << c.given << '"';
  }
}

TEST(CanvasPaths, APathSplitsIntoFolderAndName) {
  struct Case {
    char const* path;
    char const* folder;
    char const* name;
  };
  // The cut comes just after the last separator, so folder plus name always gives back the input,
  // and either part may be empty.
  for (Case c : {Case{"/a/b/c.png", "/a/b/", "c.png"}, Case{"c.png", "", "c.png"}, Case{"/a/b/", "/a/b/", ""},
                 Case{"/top", "/", "top"}, Case{"", "", ""}}) {
    EXPECT_EQ(GetPathFromPathName(c.path).ToUTF8(), c.folder) << c.path;
    EXPECT_EQ(GetFileNameFromPathName(c.path).ToUTF8(), c.name) << c.path;
  }
}

TEST(CanvasView, OnePixelAtTheZoom) {
  struct Case {
    int32_t zoom;
    int32_t one, at_least_one;
  };
  // One window pixel measured in the picture is 1.0 / zoom in 16.16: at 3.0, 65536 / 3 = 21845.33
  // is cut to 21845. The second form never goes below 0x10000, so it differs only when zoomed in.
  for (Case c : {Case{0x20000, 0x8000, 0x10000}, Case{0x10000, 0x10000, 0x10000},
                 Case{0x8000, 0x20000, 0x20000}, Case{0x30000, 21845, 0x10000}}) {
    canvas doc;
    doc.zoom = c.zoom;
    EXPECT_EQ(doc._one_pixel(), c.one) << "zoom " << c.zoom;
    EXPECT_EQ(doc._at_least_one_pixel(), c.at_least_one) << "zoom " << c.zoom;
  }
}

TEST(CanvasView, PairsScaleByTheZoomRoundingHalfUp) {
  struct Case {
    int32_t zoom;
    short a, b, scaled_a, scaled_b;
  };
  // Each value becomes floor(value x zoom + 0.5). At 0.5, 3 gives 1.5 and so 2, while -3 gives
  // -1.5 and so -1: halves go up, not away from zero. At 0.75, 2 gives 1.5 and so 2.
  for (Case c : {Case{0x8000, 3, 1, 2, 1}, Case{0x8000, 5, -3, 3, -1}, Case{0x20000, 5, 7, 10, 14},
                 Case{0x10000, -4, 9, -4, 9}, Case{0xC000, 2, 1, 2, 1}}) {
    canvas doc;
    doc.zoom = c.zoom;
    // The pair is scaled in place, so copies are passed and the inputs stay available for the
    // messages.
    short a = c.a, b = c.b;
    doc._picture_to_window_pair(&a, &b);
    EXPECT_EQ(a, c.scaled_a) << c.a << " at " << c.zoom;
    EXPECT_EQ(b, c.scaled_b) << c.b << " at " << c.zoom;
  }
}

TEST(CanvasView, TheBoxOfFourRasterPoints) {
  int32_t const corners[8] = {5, -2, 40, 3, -7, 30, 12, 55};  // (h, v) each
  long_rect box{};
  // The horizontal values 5, 40, -7, 12 give left and right; the vertical ones -2, 3, 30, 55 give
  // top and bottom. The far edges are the plain maxima, with no extra pixel.
  longrect4Bounds(corners, &box);
  EXPECT_EQ((std::vector<int32_t>{box.top, box.left, box.bottom, box.right}),
            (std::vector<int32_t>{-2, -7, 55, 40}));
}

struct EditAreaLog {
  static inline std::vector<std::vector<int32_t>> invalidated;  // empty for the whole view
  static inline int titles = 0;
};

TEST(CanvasView, TheEditAreaHearsOnlyWhenThereIsOne) {
  EditAreaLog::invalidated.clear();
  EditAreaLog::titles = 0;
  ScopedHook inval(canvas_hooks().invalidate_edit_area, [](TsryEditArea*, TKVRect const* r) {
    // A null rectangle stands for the whole view and is logged as an empty vector, so it cannot be
    // confused with a real one.
    EditAreaLog::invalidated.push_back(r ? std::vector<int32_t>{r->left, r->top, r->right, r->bottom}
                                         : std::vector<int32_t>{});
  });
  ScopedHook title(canvas_hooks().update_window_title, [](TsryEditArea*) { ++EditAreaLog::titles; });
  canvas doc;
  // With no edit area set, these calls must return without reaching the hooks.
  doc.Invalidate();
  doc.Invalidate(Rect{1, 2, 3, 4});
  doc.UpdateWindowTitle();
  EXPECT_TRUE(EditAreaLog::invalidated.empty());
  EXPECT_EQ(EditAreaLog::titles, 0);
  doc.edit_area = reinterpret_cast<TsryEditArea*>(&doc);  // any area will do: the hook only records it
  doc.Invalidate();
  doc.Invalidate(Rect{1, 2, 3, 4});
  doc.UpdateWindowTitle();
  // The Rect is written top, left, bottom, right, but the log holds left, top, right, bottom,
  // hence 2, 1, 4, 3.
  EXPECT_EQ(EditAreaLog::invalidated, (std::vector<std::vector<int32_t>>{{}, {2, 1, 4, 3}}));
  EXPECT_EQ(EditAreaLog::titles, 1);
}

TEST(CanvasState, SettingChangedTellsTheInterface) {
  static std::vector<canvas*> told;
  told.clear();
  ScopedHook hook(canvas_hooks().document_changed, [](canvas* doc) { told.push_back(doc); });
  canvas doc;
  // Assigning to changed runs code: false leaves the hook silent, and true calls it once with the
  // document.
  doc.changed = false;
  EXPECT_TRUE(told.empty());
  doc.changed = true;
  EXPECT_TRUE(doc.changed);
  EXPECT_EQ(told, (std::vector<canvas*>{&doc}));
}

TEST(CanvasState, APaperTextureReplacedIsDisposed) {
  canvas* doc = make_picture(10, 10, "p", 0, false);
  ASSERT_NE(doc, nullptr);
  char** first = FullNewHandle(64);
  doc->setPaperTexture(first);
  // The new handle is allocated before the call disposes of the first, so the two addresses must
  // differ. The comparison below uses only the old address and never reads through it.
  doc->setPaperTexture(FullNewHandle(32));  // the first goes (a leak shows under the sanitizer)
  EXPECT_NE(doc->getPaperTexture(), first);
  dispose_picture(doc);  // and the second with the document
}

TEST(CanvasState, DestroyingTheDocumentClearsWhatNamesIt) {
  // Disposal has to null both globals that name the document; otherwise later code would follow a
  // dangling pointer.
  canvas* doc = make_picture(10, 10, "d", 0, false);
  canvas::main_buffer = doc;
  main_drawing_buffer = doc;
  doc->impasto = new CEmap;
  dispose_picture(doc);
  EXPECT_EQ(canvas::main_buffer, nullptr);
  EXPECT_EQ(main_drawing_buffer, nullptr);
}

}  // namespace
