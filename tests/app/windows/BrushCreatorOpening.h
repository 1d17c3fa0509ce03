// Opens the Brush Creator as a user does, with Window > Brush Creator, for the creator's program
// tests: answers the creator's document, or none when the item or the creator is missing.
#pragma once

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"

inline canvas* open_brush_creator(inprocess::Program& program) {
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  if (!window) return nullptr;
  UpdateMenuItems(*window);
  const short item = menubar::ItemOf(*window, "MenuWindow|ShowHide_Brush_Creator");
  if (item <= 0) return nullptr;
  do_menu((long(window->id()) << 16) | item, 0, nullptr);
  program.Settle();
  for (canvas* doc : open_documents())
    if (doc && doc->edit_area && doc->edit_area->GetBrushLabEvents()) return doc;
  return nullptr;
}
