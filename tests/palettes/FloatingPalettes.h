// Palettes built in code on a headless screen, each with its floating window and its
// compiled-interface window object, taken apart again when the case ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "palettes/PaletteObj.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/PalettesState.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Window.h"

class FloatingPalettes : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{640, 400};
  // Cases may fill further slots of window_object_hooks(); the host before is put back.
  ScopedWindowObjectHooks host_{[this] {
    WindowObjectHooks h;
    h.backend = &backend;
    return h;
  }()};
  ScopedRestore<palettes::PalettesState> state_{palettes::palettes_state};
  std::vector<std::unique_ptr<palettes::palette>> made;
  std::vector<std::unique_ptr<compiled_interface_object>> objects;

  void SetUp() override { make_window_queue(); }
  void TearDown() override {
    for (auto& o : objects) o->Destroy(o.get());
    for (auto& p : made) palettes::TQueue::Remove(p.get());
    reset_window_queue();
  }

  // A palette whose content is w × h at (x, y) on the screen, drawn; numbered `number`, or
  // from 6 up when it is -1.
  palettes::palette* add(int x, int y, int w, int h, short number = -1, bool side_title = false) {
    const platform::Rect bounds = platform::structureForContent(
        platform::frameStyle(platform::WindowLayer::Floating, false, true, false, side_title), {x, y, w, h});
    made.push_back(std::make_unique<palettes::palette>());
    palettes::palette* p = made.back().get();
    p->window = palettes::create_floating_palette(bounds, true, 0, nullptr, side_title);
    p->width = short(w);
    p->height = short(h);
    objects.push_back(std::make_unique<compiled_interface_object>());
    compiled_interface_object* obj = objects.back().get();
    blessD(obj, kCompiledInterfaceKind);
    obj->Init(obj, p->window);
    obj->palette_shown = p;
    obj->open = obj->shown = true;
    palettes::palettes.PushBack(p);
    if (number < 0) {
      p->index = palettes::CPaletteMgr::Add(p);
    } else {
      palettes::CPaletteMgr::SetAt(number, p);
      p->index = number;
    }
    obj->update_event(obj, nullptr);
    return p;
  }
};
