// A text layer made the way the tool makes one, with the six core DejaVu faces as the font list,
// the text engine's hooks installed and the string lists the text object reads answered here.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "framework/IndexString.h"
#include "kvcore/dejavu_fixture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/TextCruiser.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace texttest {

// Tests derived from the fixture get a fresh scan converter and font list for each test, published
// through globals before any layer is made. Layers from Make or Adopt are held by the fixture and
// destroyed in TearDown, while the font list and string source are still in place. Beeps and
// alerts are recorded in namespace variables that a test can read.
inline unsigned char const* Strings(short list, short index) {
  static unsigned char const name[] = "\x04Text";
  // The first byte is the length, 11 for "DejaVu Sans". The literal is split because D and e are
  // hex digits and would otherwise join the \x0B escape.
  static unsigned char const font[] =
      "\x0B"
      "DejaVu Sans";
  if (list == kTextLayerNameList && index == kTextLayerNameItem) return name;
  if (list == kDefaultFontList && index == kDefaultFontItem) return font;
  return nullptr;
}

// At namespace scope because the hooks are plain function pointers, whose lambdas cannot capture
// the fixture.
inline int beeps = 0;
inline std::vector<short> alerts;

class TextObjectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    the_font_list = list_.get();
    SetIndexStringSource(Strings);
    install_text_renderer_hooks();
    text_renderer_hooks().draw_bounds = nullptr;  // no document to draw on
    beeps = 0;
    alerts.clear();
  }
  void TearDown() override {
    layers_.clear();
    SetIndexStringSource(nullptr);
  }

  // A text layer at (x, y) in 16.16.
  text_cruiser* Make(float x = 100, float y = 80) {
    // 16.16 keeps the fraction in the low 16 bits, so the default x of 100 becomes 6553600.
    const int32_t at[2] = {int32_t(x * 65536), int32_t(y * 65536)};
    text_cruiser* t = new_text(at, nullptr, nullptr);
    if (t) layers_.emplace_back(t);
    return t;
  }
  // Takes ownership, so the caller must neither delete the layer nor adopt it twice. Null is
  // passed back unstored.
  text_cruiser* Adopt(text_cruiser* t) {
    if (t) layers_.emplace_back(t);
    return t;
  }
  CFont* Font(char const* name) { return list_->LoadFont(TKVDynamicString(name)); }

  // Members are constructed before SetUp runs, so these see the globals before it installs its
  // hooks.
  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  ScopedRestore<TextRendererHooks> restoreRenderer_{text_renderer_hooks()};
  ScopedRestore<TextHostHooks> restoreHost_{text_host_hooks()};
  ScopedRestore<UndoHooks> restoreUndo_{undo_hooks()};
  ScopedHook<void (*)()> beep_{picture_hooks().sys_beep, [] { ++beeps; }};
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  std::vector<std::unique_ptr<text_cruiser>> layers_;
};

}  // namespace texttest
