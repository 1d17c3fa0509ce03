// A document of 600 x 400 pixels open in a headless window, current, with undo.
#pragma once

#include <gtest/gtest.h>

#include "docwindow/DocWindow.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "platform/backends/HeadlessBackend.h"

// Gives the tests that derive from it one open, current document on a headless screen. The undo
// vector and the window queue exist before the document is opened, and TearDown goes the other
// way: documents closed, queue reset, undo released last.
class OpenDocument : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  canvas* doc = nullptr;
  TsryEditArea* area = nullptr;

  void SetUp() override {
    ASSERT_TRUE(init_undo_vector(8));
    make_window_queue();
    // Height first: 400 high, 600 wide.
    doc = make_picture(400, 600, "open", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    area = doc->edit_area;
    // Stops a test early if opening did not make the document current.
    ASSERT_EQ(canvas::main_buffer, doc);
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
    release_undo_vector();
  }
};
