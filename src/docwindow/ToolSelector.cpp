/*
 * Hands out the current tool, or a shared plain one, never null.
 */
#include "docwindow/ToolSelector.h"

CTool* CToolSelector::GetCurrentTool() {
  static CTool plain;
  return tool_ ? tool_ : &plain;
}
