// Context menus of the palettes' lists: a control-click in the layers list, on a layer's mask, in
// the mask channels list, the scripts list or the brush tracker pops up the commands for the
// list's current entry, each enabled from the document's state. A manager per click makes the
// list's menu object, shows its menu and runs the chosen item; the tool manager has no menus.
#pragma once

#include <array>
#include <memory>

#include "base/Event.h"

namespace platform {
class Menu;
}
class cruiser;
struct mask_entry;
class BLTrackerBuddy;

// The lists.
enum EPaletteType : short {
  kContextLayers = 0,
  kContextMasks = 1,
  kContextScripts = 2,
  kContextLayerMask = 3,
  kContextTracker = 4,
};

// The menus' resource numbers, the cursor shown while one is up and the message for a menu that
// cannot be loaded (string list 1).
constexpr short kLayersContextMenu = 1513, kMasksContextMenu = 1514, kScriptsContextMenu = 1515;
constexpr short kLayerMaskContextMenu = 1517, kTrackerContextMenu = 1518;
constexpr short kContextMenuCursor = 406;
constexpr short kNoContextMenuMessage = 632;

class CContextMenu {
 public:
  virtual ~CContextMenu() = default;
  // The menu loaded and its items enabled; null when it cannot be loaded.
  virtual platform::Menu* GetCMenu(const platform::Event& event) = 0;
  virtual short GetMenuNumber() const = 0;
  virtual void UpdateMenu(platform::Menu*) {}
  virtual void Dispatch(const platform::Event& event, long item) = 0;
};

// Which items a menu enables, by item number (index 0 unused).
template <std::size_t N>
using ItemEnables = std::array<bool, N + 1>;

// The layers list's items 1, 3, 4, 5, 6 and 8 for the current document (none, or no layers: all
// off), from the numbered enabling tests.
ItemEnables<8> layers_menu_enables();
// The masks list's items for the selected mask entry (null: none selected).
ItemEnables<9> masks_menu_enables(const mask_entry* selected);

class CLayerListPContextMenu : public CContextMenu {
 public:
  explicit CLayerListPContextMenu(cruiser* layer) : m_layer(layer) {}
  platform::Menu* GetCMenu(const platform::Event& event) override;
  short GetMenuNumber() const override { return kLayersContextMenu; }
  void Dispatch(const platform::Event& event, long item) override;

 private:
  cruiser* m_layer;
  platform::Menu* m_menu = nullptr;
};

class CMaskListPContextMenu : public CContextMenu {
 public:
  platform::Menu* GetCMenu(const platform::Event& event) override;
  short GetMenuNumber() const override { return kMasksContextMenu; }
  void Dispatch(const platform::Event& event, long item) override;
};

class CScriptListPContextMenu : public CContextMenu {
 public:
  platform::Menu* GetCMenu(const platform::Event& event) override;
  short GetMenuNumber() const override { return kScriptsContextMenu; }
  void Dispatch(const platform::Event& event, long item) override;
};

class CLayerListPLayerMaskContextMenu : public CContextMenu {
 public:
  explicit CLayerListPLayerMaskContextMenu(cruiser* layer) : m_layer(layer) {}
  platform::Menu* GetCMenu(const platform::Event& event) override;
  short GetMenuNumber() const override { return kLayerMaskContextMenu; }
  void Dispatch(const platform::Event& event, long item) override;

 private:
  cruiser* m_layer;
};

class CTrackerListPContextMenu : public CContextMenu {
 public:
  platform::Menu* GetCMenu(const platform::Event& event) override;
  short GetMenuNumber() const override { return kTrackerContextMenu; }
  void Dispatch(const platform::Event& event, long item) override;
};

class CPaletteContextMMngr {
 public:
  static std::unique_ptr<CPaletteContextMMngr> Create();
  static std::unique_ptr<CPaletteContextMMngr> Create(cruiser* layer);
  static std::unique_ptr<CPaletteContextMMngr> Create(mask_entry* entry);

  // The menu object for the kind; null for a kind without one.
  std::unique_ptr<CContextMenu> CreateCMenu(EPaletteType kind) const;
  // Prepares the kind's menu and, with `show`, pops it up at the event's point (global) with the
  // last chosen item under the pointer and runs the choice; the menu goes again afterwards. A menu
  // that cannot be loaded shows the caution alert of message 632.
  void DoSelect(const platform::Event& event, EPaletteType kind, bool show);
  void Release();

  long LastItem() const { return m_lastItem; }
  CContextMenu* MenuObject() const { return m_menu.get(); }

 private:
  std::unique_ptr<CContextMenu> m_menu;
  long m_lastItem = 0;
  cruiser* m_layer = nullptr;
  mask_entry* m_entry = nullptr;
};

// Context clicks on a document: no tool has a menu, so nothing shows.
class CToolContextMMngr {
 public:
  static std::unique_ptr<CToolContextMMngr> Create();
  std::unique_ptr<CContextMenu> CreateCMenu(short tool) const;
  void DoSelect(const platform::Event& event, short tool);
  void Release();

 private:
  std::unique_ptr<CContextMenu> m_menu;
  long m_lastItem = 0;
};

// What a list's owner runs for a context click (`layer`: the row's layer, or null).
void show_palette_context_menu(EPaletteType kind, const platform::Event& event, cruiser* layer);
