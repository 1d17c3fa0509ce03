// A headless palette with one state whose objects the picture-control tests press and drag,
// pictures served from a scratch resource file, and the procedures that ran and the errors
// reported, recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/PaletteObj.h"
#include "palettes/WindowObjects.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"

struct ProcedureRun {
  std::string name;
  short value;  // the control's short value, or -100 without one
  friend bool operator==(const ProcedureRun&, const ProcedureRun&) = default;
};

class PictureControlsFixture : public PaletteDrawingFixture {
 protected:
  static inline std::vector<ProcedureRun> runs;
  static inline std::vector<std::string> errors;
  palettes::palette* p = nullptr;
  palettes::palette_state state;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    runs.clear();
    errors.clear();
    window_object_hooks().run_procedure = [](const unsigned char* name, palettes::palette_obj* control, long,
                                             short) {
      runs.push_back({std::string(reinterpret_cast<const char*>(name + 1), name[0]),
                      control && control->HasShort() ? control->GetShort() : short(-100)});
    };
    window_object_hooks().error = [](const char* text) { errors.emplace_back(text); };
    set_background(0xE6E6E6);
    p = add(20, 20, 200, 160);
    state.number = 1;
    state.palette = p;
    p->current_state = &state;
    p->state = 1;
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    path_ = (ScratchRoot() / ("picturecontrols-" + std::to_string(::getpid()) + ".rsrc")).string();
    std::filesystem::remove(path_);
    ASSERT_EQ(store.CreateFile(path_), platform::kResOK);
    file_ = store.OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(file_, -1);
  }
  void TearDown() override {
    while (!state.objects.Empty()) {
      palettes::TQueue* o = state.objects.Begin();
      palettes::TQueue::Remove(o);
      delete static_cast<palettes::palette_obj*>(o);
    }
    p->current_state = nullptr;
    if (file_ != -1) platform::ResourceStore::Instance().CloseFile(file_);
    std::filesystem::remove(path_);
    PaletteDrawingFixture::TearDown();
  }

  // Puts `o` in the state's list, shown.
  template <class T>
  T* place(T* o) {
    o->palette = p;
    o->state = &state;
    o->state_number = 1;
    state.objects.PushBack(o);
    return o;
  }

  // A 'T3PC' (32-bit) picture of one colour.
  void add_picture(short id, short rows, short columns, std::uint32_t pixel) {
    std::vector<std::uint8_t> data(std::size_t(kPicHeaderBytes) + std::size_t(rows) * columns * 4);
    const std::int16_t header[4] = {0, 0, rows, columns};
    std::memcpy(data.data(), header, sizeof header);
    for (std::size_t i = 0; i < std::size_t(rows) * columns; ++i)
      std::memcpy(data.data() + kPicHeaderBytes + i * 4, &pixel, 4);
    platform::ResourceStore::Instance().Add(std::move(data), platform::MakeResType("T3PC"), id, "");
  }
  // A 'T3P8' mask whose bytes are `value`.
  void add_mask(short id, short rows, short columns, std::uint8_t value) {
    std::vector<std::uint8_t> data(std::size_t(kPicHeaderBytes) + std::size_t(rows) * columns, value);
    const std::int16_t header[4] = {0, 0, rows, columns};
    std::memcpy(data.data(), header, sizeof header);
    platform::ResourceStore::Instance().Add(std::move(data), platform::MakeResType("T3P8"), id, "");
  }

  // A press at (h, v) of the content; the pointer then moves by each of `moves` (vertical
  // offsets from the press) and is released after the last, or at `release` when given.
  platform::Event press(int h, int v, const std::vector<int>& moves = {},
                        const platform::Point* release = nullptr) {
    const platform::Rect content = platform::contentRect(*p->window);
    for (int dv : moves) {
      platform::Event move;
      move.type = platform::EventType::MouseMoved;
      move.where = {content.x + h, content.y + v + dv};
      backend.events().post(move);
    }
    platform::Event up;
    up.type = platform::EventType::MouseUp;
    up.where = release ? platform::Point{content.x + release->x, content.y + release->y}
                       : platform::Point{content.x + h, content.y + v + (moves.empty() ? 0 : moves.back())};
    backend.events().post(up);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = {h, v};
    return down;
  }

 private:
  std::string path_;
  std::int16_t file_ = -1;
};
