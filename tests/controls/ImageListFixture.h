// An image list in a window of its own: ten thumbnails of distinct colours from a test keeper,
// the entries and selection sources, the click responder, and the interface pictures the list
// uses copied into the scratch interface folder.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/Events.h"
#include "framework/NativePicture.h"
#include "framework/controls/ImageListControl.h"
#include "framework/controls/NativePicturePromise.h"
#include "platform/PlatformLog.h"

namespace Vonti::Tessary::Framework {

// Pictures of one colour per key, with the key's number of white bars.
class ColourKeeper : public NativePicturePromiseKeeper {
 public:
  std::wstring getReadableString(const std::wstring& key) override { return L"Entry " + key; }

 protected:
  // The key has to be a decimal number, because std::stoi throws on anything else. The loop runs
  // up to and including n, so key 0 already draws one bar and key 9 draws ten, the last from x
  // 34.5 to 36.5 of the 40 pixels. Red rises and blue falls with the key: key 9 gives 0.87 and
  // 0.22, still within 0 to 1.
  NativePicture* createPicture(const std::wstring& key) override {
    const int n = std::stoi(key);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.15 + 0.08 * n, 0.3, 0.85 - 0.07 * n);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int bar = 0; bar <= n; ++bar) cairo_rectangle(cr, 3 + 3.5 * bar, 30, 2, 7);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto* picture = new NativePicture(s);
    // Drops only this function's own reference; the returned picture relies on holding one itself.
    cairo_surface_destroy(s);
    return picture;
  }
};

class ImageListTest : public ControlsTest {
 protected:
  using Attributes = std::map<std::string, std::string>;

  ImageListTest() {
    const std::filesystem::path images = std::filesystem::path(SourceDir()) / "contents/interface/Images";
    // The nested folder has to exist before the copies below, since two of the names lie inside it
    // and copy_file does not create folders.
    std::filesystem::create_directories(folder / "Images" / "LayersPalette");
    for (const char* name : {"IMScrollArrow_Up.png", "IMScrollArrow_Down.png", "LayersPalette/Visible.png",
                             "LayersPalette/Hidden.png"})
      std::filesystem::copy_file(images / name, folder / "Images" / name);
    listWindow = &backend.screen().createWindow(platform::WindowLayer::Document, "list", {300, 20, 140, 300});
    listOwner = new TestWindowObject(listWindow);
    platform::platform_log_hooks().log = [](const std::string& message) { logged().push_back(message); };
    // The recorded lines are static and outlive a case, so each case starts by emptying them.
    logged().clear();
  }
  // The list's owner goes first, while its window, the sources and the keeper still exist: the
  // members are destroyed only after this body has run.
  ~ImageListTest() override {
    delete listOwner;
    backend.screen().closeWindow(listWindow->id());
    logged().clear();
  }

  // Makes promises with the keys "0" to count - 1. Each is given the keeper's address, so the
  // keeper must outlive the list.
  static NativePicturePromiseList Entries(ColourKeeper& keeper, int count) {
    NativePicturePromiseList list;
    for (int i = 0; i < count; ++i) list.emplace_back(std::to_wstring(i), &keeper);
    return list;
  }
  std::vector<std::wstring> keys() const {
    std::vector<std::wstring> out;
    for (const NativePicturePromise& p : entries.getValue()) out.push_back(p.getKey());
    return out;
  }

  // The list with the attributes every case shares and the given ones.
  ImageListControl* build(Attributes attributes) {
    Attributes all{{"x", "10"},
                   {"y", "0"},
                   {"width", "48"},
                   {"height", "240"},
                   {"spacing", "4"},
                   {"buttonSize", "40"},
                   {"onClick", "event-responder:test-image-list-click"},
                   {"content-source", "Test Image List Entries"},
                   {"data-source", "Test Image List Selection"}};
    // The case's own values win: a given "height" replaces the 240 above, and a new key is added.
    for (const auto& [k, v] : attributes) all[k] = v;
    auto* list =
        dynamic_cast<ImageListControl*>(ItemFactory::instance()->createObject("imagelist", listOwner, all));
    list->preCreate();
    list->create();
    list->postCreate();
    return list;
  }

  // Static because the log hook is a lambda without captures and cannot reach the fixture object.
  static std::vector<std::string>& logged() {
    static std::vector<std::string> lines;
    return lines;
  }

  // Initialised before the constructor's body runs, so it takes the hooks as they were before the
  // recording one is set.
  ScopedRestore<platform::PlatformLogHooks> logHooks{platform::platform_log_hooks()};
  // Must stay declared before `entries`, whose initialiser takes its address; members are
  // destroyed in reverse order, so the keeper also goes last of the two.
  ColourKeeper keeper;
  DataSource<NativePicturePromiseList> entries{"Test Image List Entries", Entries(keeper, 10)};
  // Starts on key "0", the first of the ten entries.
  DataSource<TKVStringUTF8> selection{"Test Image List Selection", TKVStringUTF8("0")};
  // Its name is the part after "event-responder:" in the list's onClick attribute. `last` stays
  // null until a click, and becomes null when the clicked object is not a Button.
  struct Clicks : EventResponder {
    Clicks() : EventResponder("test-image-list-click") {}
    void onClick(const Object* o) override { last = dynamic_cast<const Button*>(o); }
    const Button* last = nullptr;
  } clicks;
  platform::Window* listWindow = nullptr;
  TestWindowObject* listOwner = nullptr;
};

}  // namespace Vonti::Tessary::Framework
