// The brush library as the drawer's controls see it, faked: categories and variants as plain
// lists, tracker lists in memory (with a file that can be made to fail), a current brush and a
// log of what the controls asked for. The hooks and the lists are put back when a case ends.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "ScopedRestore.h"
#include "framework/DataSource.h"
#include "framework/NativePicture.h"
#include "framework/controls/BrushListHooks.h"

namespace brushlisttest {

using namespace Vonti::Tessary::Framework;

// A brush whose bytes say which one it is.
inline BrushBytes Brush(unsigned char mark) {
  BrushBytes b{};
  b[0] = mark;
  // Keeps even Brush(0) different from a zero-filled BrushBytes.
  b[1] = 1;
  return b;
}

// Indices count from 1, so 0 and anything past Count() are refused. Changes to the entries made
// through the methods move the counter, which is how a control bound to it can notice them; a case
// that edits entries directly must call changed() itself.
class FakeTrackerList : public IBrushTrackerList {
 public:
  FakeTrackerList(const std::string& counterName, std::string file)
      : path(std::move(file)), counter(counterName, 0) {}
  unsigned Count() const override { return unsigned(entries.size()); }
  bool GetEntry(unsigned index, BrushTrackerEntry& out) const override {
    if (index < 1 || index > entries.size()) return false;
    out = entries[index - 1];
    return true;
  }
  // All valid entries share one picture, null until a case sets it. The list keeps ownership.
  NativePicture* GetPreviewPicture(unsigned short index) override {
    return index >= 1 && index <= entries.size() ? picture.get() : nullptr;
  }
  void DeleteItem(unsigned index) override {
    if (index < 1 || index > entries.size()) return;
    entries.erase(entries.begin() + (index - 1));
    changed();
  }
  void insertEntry(const BrushTrackerEntry& entry, int position) override {
    // With three entries, position 3 inserts before the last one, while 0 or 4 appends.
    if (position < 1 || unsigned(position) > entries.size()) entries.push_back(entry);
    else entries.insert(entries.begin() + (position - 1), entry);
    // The cap cuts from the end: inserting at the front of a full list drops the last entry, but
    // appending to a full list drops the new one. The counter moves in both cases.
    if (entries.size() > 25) entries.resize(25);
    changed();
  }
  bool SetSelected(unsigned short index) override {
    // Logged before the range check, so refused selections can be read back too.
    selections.push_back(index);
    return index >= 1 && index <= entries.size();
  }
  // Only counts the request; no entry is added and the counter stays put.
  void addCurrentBrush() override { ++added; }
  // Compares the brush bytes alone, so two entries with different names but equal bytes count as
  // duplicates.
  bool CheckForDuplicate(const BrushBytes& brush) const override {
    for (const auto& e : entries)
      if (e.brush == brush) return true;
    return false;
  }
  void AllowDuplicates() override { duplicates = true; }
  // The entries stay as they are whichever result loadSucceeds asks for.
  bool LoadList(bool) override {
    ++loads;
    return loadSucceeds;
  }
  bool SaveList() override {
    ++saves;
    return true;
  }
  std::string filePath() const override { return path; }

  // Numbering restarts at V1 on a second call, so pass another firstMark to keep the brushes
  // distinct. The cap of 25 is not applied, and the counter moves once for the whole batch.
  void fill(int n, unsigned char firstMark = 1) {
    for (int i = 0; i < n; ++i)
      entries.push_back({"Cat", "V" + std::to_string(i + 1), "Variant " + std::to_string(i + 1),
                         Brush(static_cast<unsigned char>(firstMark + i))});
    changed();
  }
  void changed() { counter.setValue(counter.getValue() + 1); }

  std::string path;
  DataSource<int> counter;
  std::vector<BrushTrackerEntry> entries;
  std::unique_ptr<NativePicture> picture;
  std::vector<int> selections;
  int added = 0, loads = 0, saves = 0;
  bool duplicates = false;
  bool loadSucceeds = true;
};

// What the hooks reach: one per case.
struct FakeLibrary {
  std::vector<std::string> variants{"Pencil", "Marker", "Pen"};
  std::map<std::string, std::unique_ptr<FakeTrackerList>> lists;
  std::vector<std::unique_ptr<FakeTrackerList>> retired;  // dropped by the strip, kept to be read
  std::vector<short> chosen;                              // set_brush_variant_notify
  int brushToolSelections = 0;
  bool variantReadable = true;
  std::string shownCategory = "Scrivelle", currentCategory = "Scrivelle", currentVariant = "Marker";
  std::string folder;  // where the lists' files are
};

// The hooks below capture nothing and find the running case's library through this pointer. It is
// null between cases.
inline FakeLibrary*& library() {
  static FakeLibrary* l = nullptr;
  return l;
}

class BrushListTest : public ControlsTest {
 protected:
  BrushListTest() {
    library() = &lib;
    lib.folder = folder.string();
    auto& h = brush_list_hooks();
    h.variant_count = [] { return int(library()->variants.size()); };
    h.variant_cell = [](int i, BrushCell& out) {
      if (i < 0 || i >= int(library()->variants.size())) return false;
      out.key = out.name = library()->variants[std::size_t(i)];
      return true;
    };
    h.selected_category_key = [] { return library()->shownCategory; };
    h.current_category_key = [] { return library()->currentCategory; };
    h.current_variant_key = [] { return library()->currentVariant; };
    h.set_brush_variant_notify = [](short cell) { library()->chosen.push_back(cell); };
    h.read_variant = [](const std::string&, const std::string& variant, BrushBytes& out) {
      if (!library()->variantReadable) return false;
      // The mark is the length of the name: Pen gives 3, but Pencil and Marker both give 6 and so
      // read as equal brushes.
      out = Brush(static_cast<unsigned char>(variant.size()));
      return true;
    };
    h.current_brush = [](BrushBytes& out) { out = Brush(200); };
    h.tracker_list = [](const char* name) -> IBrushTrackerList* {
      auto it = library()->lists.find(name);
      return it == library()->lists.end() ? nullptr : it->second.get();
    };
    h.make_tracker_list = [](const char* name, const std::string& counter,
                             const char* file) -> IBrushTrackerList* {
      auto& slot = library()->lists[name];
      // The old list goes before the new one is built, so two counters made for the same slot
      // never exist together. A list replaced this way is not kept in retired.
      slot.reset();
      slot =
          std::make_unique<FakeTrackerList>(counter, library()->folder + "/" + (file ? file : "Tracker.xml"));
      return slot.get();
    };
    h.destroy_tracker_list = [](const char* name) {
      auto it = library()->lists.find(name);
      if (it == library()->lists.end()) return;
      // Moving the list keeps its address, so a pointer taken earlier can still be used to read
      // the saves counted while the strip was closing.
      library()->retired.push_back(std::move(it->second));
      library()->lists.erase(it);
    };
    h.select_brush_tool = [] { ++library()->brushToolSelections; };
  }
  // The controls go first: the strip writes its favourites and drops its lists through the hooks.
  ~BrushListTest() override {
    for (IFrameworkObject* child : owner->getChildren()) delete child;
    // Emptied so that the window object's destructor, which runs later in the base class, does not
    // delete the same controls again.
    owner->getChildren().clear();
    library() = nullptr;
  }

  FakeTrackerList* list(const char* name) {
    auto it = lib.lists.find(name);
    return it == lib.lists.end() ? nullptr : it->second.get();
  }

  // Initialised before the constructor body replaces the hooks, so it holds the earlier ones.
  // Members are destroyed after the destructor body, so the hooks still work while the controls
  // are deleted.
  ScopedRestore<BrushListHooks> restoreHooks{brush_list_hooks()};
  FakeLibrary lib;
};

}  // namespace brushlisttest
