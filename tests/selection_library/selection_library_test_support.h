// A selection library case: a document made current with the undo pool and the path state, a
// scratch folder of its own for library files (removed when the case ends), the alerts noted and
// answered, the library's state put back with its file closed, and the older names of list 17600
// ("Circle" first).
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "materials/MaterialAlerts.h"
#include "ScopedFlippers.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/selection/SelectionHooks.h"
#include "base/ResourceStore.h"
#include "selection/frisket_test_support.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/undo_test_support.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection_library/SelectionLibrary.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/PackedFriskets.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"

namespace selection_library_test {

using Bytes = std::vector<std::uint8_t>;
using frisket_test::Outline;

// Stands in as the index string source. It returns a Pascal string, or null for any entry but the
// first of the legacy list; the map is static, so the pointer outlives the call.
inline const unsigned char* LegacyNames(short list, short index) {
  // The length byte and the text are separate literals because C is a hexadecimal digit: written
  // together, the escape would swallow it.
  static const std::map<std::pair<short, short>, std::string> entries = {{{kLegacySelectionList, 1},
                                                                          "\x06"
                                                                          "Circle"}};
  const auto it = entries.find({list, index});
  return it == entries.end() ? nullptr : reinterpret_cast<const unsigned char*>(it->second.data());
}

// A stored item as the library keeps it: the packed block of the outlines given.
inline Bytes Packed(std::initializer_list<frisket*> outlines) {
  // The outlines belong to this function from here on: they are linked into a local queue and
  // deleted at the end, so a caller must not use them afterwards.
  queue q;
  initqueue(&q);
  // Inserting after `q.prev` appends at the tail, which keeps the order of the arguments.
  for (frisket* f : outlines) insqueue(q.prev, f);
  frisket_bounds_queue(&q, false);
  char** block = pack_frisket_queue(&q, 0, false);
  Bytes bytes;
  // A null block gives empty bytes instead of a failure, so a test that needs a real item would
  // notice it later.
  if (block) {
    bytes.assign(reinterpret_cast<std::uint8_t*>(*block),
                 reinterpret_cast<std::uint8_t*>(*block) + GetHandleSize(block));
    FullDisposeHandle(block);
  }
  while (!emptyqueue(&q)) {
    queue* e = q.next;
    // Unlinked before it is deleted, so that the queue does not keep a pointer to freed memory.
    remqueue(e);
    delete static_cast<frisket*>(e);
  }
  return bytes;
}
// Gives the four corners without repeating the first, unlike BareList.
inline Bytes Square(double left, double top, double right, double bottom) {
  return Packed({Outline({{left, top}, {right, top}, {right, bottom}, {left, bottom}})});
}
// An older item: the bare 16.16 points, the first repeated at the end.
inline Bytes BareList(std::initializer_list<std::pair<double, double>> points) {
  // Each point takes 8 bytes, so four points give 5 * 8 = 40 with the closing repeat. The list
  // must not be empty, because its first point is read again at the end. Values are stored in the
  // machine's own byte order.
  Bytes bytes;
  auto put = [&](double v) {
    const std::int32_t fixed = frisket_test::Fx(v);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&fixed);
    bytes.insert(bytes.end(), b, b + 4);
  };
  for (const auto& p : points) put(p.first), put(p.second);
  put(points.begin()->first);
  put(points.begin()->second);
  return bytes;
}

struct Resource {
  platform::ResType type;
  std::int16_t id;
  std::string name;
  Bytes data;
};

// The ASSERT macros need a void function, and a failing one leaves this helper but not the calling
// test, which then goes on without a complete file.
inline void WriteFile(const std::string& path, const std::vector<Resource>& resources) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Opening a file changes which one is current, and Add names no file, so the scope puts the
  // caller's current file back at the end.
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  for (const Resource& r : resources) store.Add(r.data, r.type, r.id, r.name);
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

// What a library file holds: (type, id, name) of every resource, and the data by the same key.
inline std::map<std::tuple<std::uint32_t, std::int16_t, std::string>, Bytes> Contents(
    const std::string& path) {
  std::map<std::tuple<std::uint32_t, std::int16_t, std::string>, Bytes> all;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  const std::int16_t file = store.OpenFile(path, platform::kResPermRead);
  // A file that cannot be opened reads as empty, the same as one without items or previews.
  if (file == -1) return all;
  for (platform::ResType type : {kStoredSelectionType, kSelectionPreviewType})
    for (int i = 1; i <= store.CountOne(type); ++i)
      if (platform::ResourceHandle r = store.GetOneIndexed(type, i)) {
        // The data is copied before the handle is released. Resources that share type, id and name
        // would fall together into one entry.
        all[{std::uint32_t(type), r->id(), r->name()}] = r->data;
        store.Release(r);
      }
  store.CloseFile(file);
  return all;
}

class LibraryCase : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base fixture's document is replaced by one of 40 by 40 pixels, the size the tests' mask
    // coordinates rely on.
    delete doc;
    // The top byte 0xFF is what mask() reads as unselected, so the document starts without a
    // selection.
    doc = picturetest::make_document(40, 40, 0xFF808080);
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
    SetIndexStringSource(LegacyNames);
    static int made = 0;
    // The process id keeps parallel runs apart and the counter keeps the cases of one run apart; a
    // folder left by an earlier process with the same id is removed first.
    folder_ = ScratchRoot() /
              ("jot-selection-library-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    selection_library() = SelectionLibraryState{};
  }
  void TearDown() override {
    // The library file is closed before its folder is removed, and the paths and edges are
    // released while the document still exists, ahead of the base TearDown.
    ContentsManager::GetInstance().GetSelections().Close();
    selection_library() = SelectionLibraryState{};
    SetIndexStringSource(nullptr);
    CStringSubstitution::shutdown();
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    // With an error code, remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    UndoTest::TearDown();
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string folder() const { return folder_.string(); }
  std::uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  // A rendered, selected square made the document's selection.
  void selectSquare(double left, double top, double right, double bottom, const char* name = "") {
    frisket* f = Outline({{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                         kFrisketRendered | kFrisketSelected);
    // One byte holds the length, so a name may have at most 255 characters and must also fit the
    // path's name field.
    f->name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(f->name + 1, name, f->name[0]);
    // Adds to the paths already there, so a test that wants just this square has to delete the
    // others first.
    insqueue(doc->friskets.prev, f);
    frisket_bounds_queue(&doc->friskets, false);
    Rect changed{0, 0, 0, 0};
    // Rendering is what writes the square into the mask; without it the path would exist while
    // mask() still read unselected.
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  }

  ScopedFlippers flippers_;
  MaterialAlerts alerts;
  // Takes its copy when the fixture is constructed, before SetUp resets the state, so what comes
  // back is the state from before the case.
  ScopedRestore<SelectionLibraryState> keepLibrary_{selection_library()};
  std::filesystem::path folder_;
};

}  // namespace selection_library_test
