// Photoshop files in the program started in process: a page with two painted layers saved as a
// Photoshop file by Save As comes back by Import Page as a page of its own with both layers and the
// same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "StrokePath.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureComposites.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"

namespace {

using inprocess::Program;
using platform::DialogAnswer;

// Drives the running program through its menu commands and compares a painted page with what its
// Photoshop file gives back. Each file dialog takes its answer from a script, so AnswerFileDialog
// must come before the RunCommand that opens the dialog. RunCommand settles the program after the
// command, and later reads rely on that. Pixels, size and names are copied out of the page before
// the import, and the imported page is checked against those copies.
void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

void AnswerFileDialog(Program& program, const std::string& path) {
  program.context.dialogs->script().push(
      DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
}

// The list is a ring through the page's own members entry, so the walk ends on coming back to it,
// and a page without layers gives an empty vector. The pointers are still the page's and are of no
// use once it closes.
std::vector<cruiser*> Layers(canvas* doc) {
  std::vector<cruiser*> out;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next) out.push_back(static_cast<cruiser*>(q));
  return out;
}

// Pixel (x, y) lands at index y * width + x. The mask drops the top byte, so only the 24 colour
// bits are compared.
std::vector<std::uint32_t> Composite(canvas* doc) {
  std::vector<std::uint32_t> out;
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) out.push_back(load_pixel_composited(doc, x, y) & 0xFFFFFF);
  return out;
}

TEST(PsdProgram, ATwoLayerPageSavedAsPhotoshopComesBackWithBothLayers) {
  auto home = std::make_shared<TempDataHome>();
  const std::string path = home->root() + "/Layers.psd";
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* const page = canvas::main_buffer;
  // Puts the colours back when the test ends, as later tests in this process share them.
  ScopedRestore<ColourState> colours(colour_state);
  set_fg_bg_colors(0x00C02060, 0x00FFFFFF);
  RunCommand(program, "MenuLayers|New_Layer");
  program.Stroke(inprocess::StrokeEvents(program, strokepath::Path(), false));
  // The second layer's stroke runs lower and in another colour.
  set_fg_bg_colors(0x002080C0, 0x00FFFFFF);
  RunCommand(program, "MenuLayers|New_Layer");
  std::vector<strokepath::Sample> lower = strokepath::Path();
  for (strokepath::Sample& s : lower) s.v += 60;
  program.Stroke(inprocess::StrokeEvents(program, lower, false));
  ASSERT_EQ(Layers(page).size(), 2u);
  // The import closes the page shown: what is compared is kept here.
  const std::vector<std::uint32_t> painted = Composite(page);
  const short width = page->width, height = page->height;
  const std::vector<std::string> names{Layers(page)[0]->name.ToUTF8(), Layers(page)[1]->name.ToUTF8()};

  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Save_As");
  // An empty script shows that the command did open its dialog and took the path.
  EXPECT_TRUE(program.context.dialogs->script().empty());
  ASSERT_TRUE(std::filesystem::is_regular_file(path));
  char head[6] = {};
  std::ifstream(path, std::ios::binary).read(head, 6);
  // The length 6 is given because the text holds a zero byte: built from the pointer alone, the
  // string would stop after "8BPS".
  EXPECT_EQ(std::string(head, 6), std::string("8BPS\0\x01", 6));
  EXPECT_FALSE(bool(page->changed)) << "the page was saved";

  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Import_Page");
  canvas* const imported = canvas::main_buffer;
  ASSERT_NE(imported, nullptr);
  ASSERT_EQ(Layers(imported).size(), 2u) << "both layers came back";
  EXPECT_EQ(Layers(imported)[0]->name.ToUTF8(), names[0]);
  EXPECT_EQ(Layers(imported)[1]->name.ToUTF8(), names[1]);
  // Equal width and height make both vectors equally long, which the loop below needs to index
  // painted by back's positions.
  ASSERT_EQ(imported->width, width);
  ASSERT_EQ(imported->height, height);
  const std::vector<std::uint32_t> back = Composite(imported);
  // Counting gives one failure with a total instead of one for every pixel.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < back.size(); ++i)
    if (back[i] != painted[i]) ++differing;
  EXPECT_EQ(differing, 0u) << "pixels differ after the round trip";
}

}  // namespace
