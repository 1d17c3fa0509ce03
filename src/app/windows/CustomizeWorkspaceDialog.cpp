#include "app/windows/CustomizeWorkspaceDialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/windows/AddWorkspaceDialog.h"
#include "base/Event.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Font.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Frame.h"
#include "workspace/WSMElement.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"

namespace {

using platform::Dialog;
using platform::Point;
using platform::Rect;
using Row = CustomizeDlg::Row;

constexpr platform::FontSpec kRowFont{12.0, platform::FontWeight::Regular};
// A press held this long without moving is no drag (half a second).
constexpr std::uint64_t kDragWaitTicks = 30;
constexpr platform::ResType kColourIconType = platform::MakeResType("cicn");
constexpr std::int16_t kAddWorkspaceIcon = 790, kDeleteWorkspaceIcon = 791;
constexpr const char* kTreeTitle = "Media";
constexpr std::uint32_t kHoverFill = 0xFFDDE7F3, kHoverFrame = 0xFF5A7FAE;

void ModalMenus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

void InsertSub(CWSMElement* element, std::vector<Row>& rows, std::uint16_t level) {
  const std::uint32_t parent = std::uint32_t(rows.size());
  for (long i = 0, n = element->getNumChildren(); i < n; ++i) {
    CWSMElement* child = element->getChild(i);
    if (!child || child->isStubElement()) continue;
    const bool container = child->isExpandable() && child->getNumViewableChildren() > 0;
    rows.push_back({child, container, parent, std::uint16_t(level + 1)});
    if (container) InsertSub(child, rows, std::uint16_t(level + 1));
  }
}

void fill(cairo_t* cr, const Rect& r, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

void frame(cairo_t* cr, const Rect& r) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
}

// The dialog while it runs: the rows, the item list, the element shown, the two buttons.
class Customizing {
 public:
  Customizing(Dialog& dialog, platform::Menu& menu) : d_(dialog), menu_(menu) {}

  void rebuild() {
    setDisplayed(nullptr);
    list_.clear();
    listParent_ = nullptr;
    selectedRow_ = 0;
    listSelected_ = -1;
    root_ = CWorkspaceManager::GetInstance().getRootElement();
    rows_ = CustomizeDlg::InitData(root_);
  }

  void install() {
    // The tree's frame is titled with the text of the tree's own item: its one column's title,
    // which the tree shows no header for.
    d_.setItemText(CustomizeDlg::kTree, kTreeTitle);
    d_.setUserItemDraw(CustomizeDlg::kTreeFrame, [](Dialog& d, int item, cairo_t* cr) {
      frame_the_titled_box(d, cr, d.itemRect(item), item, true);
    });
    d_.setUserItemDraw(CustomizeDlg::kTree, [this](Dialog&, int, cairo_t* cr) { drawTree(cr); });
    d_.setUserItemDraw(CustomizeDlg::kItems, [this](Dialog&, int, cairo_t* cr) { drawList(cr); });
    d_.setUserItemDraw(CustomizeDlg::kPreview, [this](Dialog&, int, cairo_t* cr) { drawPreview(cr); });
    std::string why;
    icons_[0] = platform::readPngResource(d_.host().resources(), kColourIconType, kAddWorkspaceIcon, why);
    icons_[1] = platform::readPngResource(d_.host().resources(), kColourIconType, kDeleteWorkspaceIcon, why);
    for (int button : {CustomizeDlg::kAddWorkspace, CustomizeDlg::kDeleteWorkspace})
      d_.setUserItemDraw(button, [this](Dialog& d, int item, cairo_t* cr) { drawButton(d, item, cr); });
  }

  // The pointer at `where` (screen): the button under it takes the hover, the one that had it
  // gives it up; both redraw only when the hover moves.
  void hover(platform::Point where) {
    const Rect content = d_.contentBounds();
    const Point at{where.x - content.x, where.y - content.y};
    int over = 0;
    for (int button : {CustomizeDlg::kAddWorkspace, CustomizeDlg::kDeleteWorkspace})
      if (d_.itemRect(button).contains(at)) over = button;
    if (over == focused_) return;
    const int was = std::exchange(focused_, over);
    if (was) d_.drawItem(was);
    if (over) d_.drawItem(over);
  }
  int hovered() const { return focused_; }

  void refillWorkspaces(const std::string& current) {
    const short chosen = RebuildWorkspaceSelector(menu_, false, current);
    d_.setItemMenu(CustomizeDlg::kWorkspaces, &menu_, kCustomizeWorkspaceMenu);
    d_.setItemMaximum(CustomizeDlg::kWorkspaces, menu_.itemCount());
    d_.setItemValue(CustomizeDlg::kWorkspaces, chosen);
    std::vector<std::string> names;
    CWorkspaceManager::GetInstance().GetWorkspaceNames(names);
    deleteEnabled_ = names.size() >= 2;
    d_.drawItem(CustomizeDlg::kDeleteWorkspace);
  }

  std::string shownWorkspace() const {
    const platform::MenuItem* entry = menu_.item(short(d_.itemValue(CustomizeDlg::kWorkspaces)));
    return entry ? entry->text : std::string();
  }

  // The element whose name and preview show; the one before takes a changed name first.
  void setDisplayed(CWSMElement* element) {
    commitName();
    displayed_ = element;
    d_.setItemText(CustomizeDlg::kName, element ? element->getName() : std::string());
    d_.setItemEnabled(CustomizeDlg::kName, element && element->canRename());
    d_.drawItem(CustomizeDlg::kName);
    d_.drawItem(CustomizeDlg::kPreview);
  }

  void commitName() {
    if (!displayed_ || !displayed_->canRename()) return;
    const std::string text = d_.itemText(CustomizeDlg::kName);
    if (text == displayed_->getName()) return;
    displayed_->setName(text);
    d_.drawItem(CustomizeDlg::kItems);
    d_.drawItem(CustomizeDlg::kTree);
  }

  void switchTo(const std::string& name) {
    setDisplayed(nullptr);
    if (!CWorkspaceManager::GetInstance().SelectWorkspaceByName(name)) return;
    rebuild();
    d_.drawItem(CustomizeDlg::kTree);
    d_.drawItem(CustomizeDlg::kItems);
  }

  // A press in one of the dialog's own areas; true when it was one.
  bool press(const platform::Event& event) {
    const Rect content = d_.contentBounds();
    const Point at{event.where.x - content.x, event.where.y - content.y};
    if (d_.itemRect(CustomizeDlg::kTree).contains(at)) return pressTree(at), true;
    if (d_.itemRect(CustomizeDlg::kItems).contains(at)) return pressList(at), true;
    if (d_.itemRect(CustomizeDlg::kPreview).contains(at)) {
      const Point end = released(event);
      if (displayed_ && d_.itemRect(CustomizeDlg::kPreview).contains(end)) {
        displayed_->togglePreviewDisplay();
        d_.drawItem(CustomizeDlg::kPreview);
      }
      return true;
    }
    for (int button : {CustomizeDlg::kAddWorkspace, CustomizeDlg::kDeleteWorkspace})
      if (d_.itemRect(button).contains(at)) {
        pressed_ = button;
        d_.drawItem(button);
        const Point end = released(event);
        pressed_ = 0;
        d_.drawItem(button);
        if (d_.itemRect(button).contains(end)) clicked_ = button;
        return true;
      }
    return false;
  }

  int takeClicked() { return std::exchange(clicked_, 0); }
  bool deleteEnabled() const { return deleteEnabled_; }
  const std::vector<CWSMElement*>& listItems() const { return list_; }

 private:
  Point released(const platform::Event& event) {
    const Rect content = d_.contentBounds();
    const Point end = platform::trackMouse(d_.host().backend(), event.where, [](Point) {});
    return {end.x - content.x, end.y - content.y};
  }

  std::vector<std::uint32_t> shown() const { return CustomizeDlg::ShownRows(rows_); }

  void pressTree(Point at) {
    const Rect r = d_.itemRect(CustomizeDlg::kTree);
    const std::vector<std::uint32_t> ids = shown();
    const int index = (at.y - r.y) / CustomizeDlg::kTreeRowHeight;
    if (index < 0 || index >= int(ids.size())) return;
    const std::uint32_t id = ids[std::size_t(index)];
    Row& row = rows_[id - 1];
    const int disclosure = r.x + row.level * CustomizeDlg::kDisclosureWidth;
    if (row.container && at.x >= disclosure && at.x < disclosure + CustomizeDlg::kDisclosureWidth) {
      row.open = !row.open;
      if (row.open) row.element->prepareForDisplay();
      d_.drawItem(CustomizeDlg::kTree);
      return;
    }
    selectRow(id);
  }

  void selectRow(std::uint32_t id) {
    setDisplayed(nullptr);
    selectedRow_ = id;
    list_.clear();
    listSelected_ = -1;
    CWSMElement* element = rows_[id - 1].element;
    element->prepareForDisplay();
    listParent_ = element;
    for (long i = 0, n = element->getNumChildren(); i < n; ++i)
      if (CWSMElement* child = element->getChild(i); child && !child->isStubElement()) list_.push_back(child);
    d_.drawItem(CustomizeDlg::kTree);
    d_.drawItem(CustomizeDlg::kItems);
  }

  int cellHeight() const { return listParent_ ? listParent_->getChildHeight() + 1 : 22; }
  Rect listRect() const {
    const Rect r = d_.itemRect(CustomizeDlg::kItems);
    return {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
  }
  Rect cellRect(int cell) const {
    const Rect r = listRect();
    return {r.x, r.y + cell * cellHeight(), r.width, cellHeight() - 1};
  }
  int cellAt(Point at) const {
    const Rect r = listRect();
    if (!r.contains(at)) return -1;
    const int cell = (at.y - r.y) / cellHeight();
    return cell < int(list_.size()) ? cell : -1;
  }

  void pressList(Point at) {
    const int cell = cellAt(at);
    if (cell < 0) return;
    CWSMElement* element = list_[std::size_t(cell)];
    listSelected_ = cell;
    bool moved = false;
    if (element->isOrderingSupported()) moved = drag(cell);
    if (!moved) element->click(at, cellRect(cell));
    setDisplayed(element);
    d_.drawItem(CustomizeDlg::kItems);
  }

  // The row follows the pointer one place per step while it stays in the list; each step swaps
  // the two elements in the collection, so the new order is the one "Workspace.xml" keeps.
  bool drag(int cell) {
    platform::Backend& backend = d_.host().backend();
    const Rect content = d_.contentBounds();
    Point where{};
    if (platform::trackMouseStep(backend, kDragWaitTicks, &where) != platform::TrackStep::Moved) return false;
    bool moved = false;
    int at = cell;
    for (;;) {
      const Point p{where.x - content.x, where.y - content.y};
      if (listRect().contains(p)) {
        const Rect r = cellRect(at);
        int to = at;
        if (p.y < r.y && at > 0) to = at - 1;
        else if (p.y >= r.y + cellHeight() && at + 1 < int(list_.size())) to = at + 1;
        if (to != at) {
          listParent_->swapChildren(list_[std::size_t(at)], list_[std::size_t(to)]);
          std::swap(list_[std::size_t(at)], list_[std::size_t(to)]);
          at = to;
          listSelected_ = at;
          moved = true;
          d_.drawItem(CustomizeDlg::kItems);
          continue;  // another step towards the pointer without waiting
        }
      }
      const platform::TrackStep step = platform::trackMouseStep(backend, 1, &where);
      if (step != platform::TrackStep::Moved) break;
    }
    return moved;
  }

  void drawTree(cairo_t* cr) {
    const Rect r = d_.itemRect(CustomizeDlg::kTree);
    fill(cr, r, 1.0);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    int y = r.y;
    for (std::uint32_t id : shown()) {
      const Row& row = rows_[id - 1];
      const Rect line{r.x, y, r.width, CustomizeDlg::kTreeRowHeight};
      if (id == selectedRow_) {
        cairo_set_source_rgb(cr, 0.71, 0.84, 1.0);
        cairo_rectangle(cr, line.x, line.y, line.width, line.height);
        cairo_fill(cr);
      }
      const double x = r.x + row.level * CustomizeDlg::kDisclosureWidth;
      if (row.container) {
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
        const double cx = x + 4, cy = y + CustomizeDlg::kTreeRowHeight / 2.0;
        if (row.open) {
          cairo_move_to(cr, cx, cy - 3);
          cairo_line_to(cr, cx + 8, cy - 3);
          cairo_line_to(cr, cx + 4, cy + 3);
        } else {
          cairo_move_to(cr, cx + 1, cy - 5);
          cairo_line_to(cr, cx + 7, cy);
          cairo_line_to(cr, cx + 1, cy + 5);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      platform::drawText(
          cr,
          platform::truncateEnd(row.element->getName(),
                                r.width - (x - r.x) - CustomizeDlg::kDisclosureWidth - 2, kRowFont),
          x + CustomizeDlg::kDisclosureWidth, y + 13, kRowFont, 0xFF000000);
      y += CustomizeDlg::kTreeRowHeight;
    }
    cairo_restore(cr);
  }

  void drawList(cairo_t* cr) {
    const Rect r = d_.itemRect(CustomizeDlg::kItems);
    fill(cr, r, 1.0);
    frame(cr, r);
    const Rect inside = listRect();
    cairo_save(cr);
    cairo_rectangle(cr, inside.x, inside.y, inside.width, inside.height);
    cairo_clip(cr);
    for (int cell = 0; cell < int(list_.size()); ++cell) {
      const Rect c = cellRect(cell);
      if (c.y >= inside.y + inside.height) break;
      list_[std::size_t(cell)]->drawListItem(cr, c, cell == listSelected_);
    }
    cairo_restore(cr);
  }

  void drawPreview(cairo_t* cr) {
    const Rect r = d_.itemRect(CustomizeDlg::kPreview);
    fill(cr, r, 1.0);
    frame(cr, r);
    if (displayed_) displayed_->drawPreview(cr, r);
    else CWSMElement::drawBlankPreview(cr, r);
  }

  // An icon button: its colour icon centred, on a highlight while the pointer is over it and
  // enabled, darker while pressed, faded when disabled.
  void drawButton(Dialog& d, int item, cairo_t* cr) {
    const Rect r = d.itemRect(item);
    const bool enabled = item != CustomizeDlg::kDeleteWorkspace || deleteEnabled_;
    if (pressed_ == item) fill(cr, r, 0.6);
    else if (enabled && focused_ == item) {
      platform::setSourceArgb(cr, kHoverFill);
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      cairo_fill(cr);
    } else fill(cr, r, 0.9);
    if (enabled && focused_ == item && pressed_ != item) {
      platform::setSourceArgb(cr, kHoverFrame);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
      cairo_stroke(cr);
    } else frame(cr, r);
    const platform::Surface& icon = icons_[item == CustomizeDlg::kAddWorkspace ? 0 : 1];
    if (icon.empty()) return;
    cairo_set_source_surface(cr, icon.cairoSurface(), r.x + (r.width - icon.width()) / 2,
                             r.y + (r.height - icon.height()) / 2);
    cairo_paint_with_alpha(cr, enabled ? 1.0 : 0.35);
  }

  Dialog& d_;
  platform::Menu& menu_;
  CWSMElement* root_ = nullptr;
  std::vector<Row> rows_;
  std::uint32_t selectedRow_ = 0;
  CWSMElement* listParent_ = nullptr;
  std::vector<CWSMElement*> list_;
  int listSelected_ = -1;
  CWSMElement* displayed_ = nullptr;
  int pressed_ = 0, clicked_ = 0, focused_ = 0;
  std::array<platform::Surface, 2> icons_;
  bool deleteEnabled_ = false;
};

}  // namespace

std::vector<Row> CustomizeDlg::InitData(CWSMElement* root) {
  std::vector<Row> rows;
  if (!root) return rows;
  for (long i = 0, n = root->getNumChildren(); i < n; ++i) {
    CWSMElement* child = root->getChild(i);
    if (!child) continue;
    rows.push_back({child, false, 0, 0});
    if (child->isExpandable() && child->getNumViewableChildren() > 0) {
      rows.back().container = true;
      InsertSub(child, rows, 0);
    }
  }
  return rows;
}

std::vector<std::uint32_t> CustomizeDlg::ShownRows(const std::vector<Row>& rows) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 1; id <= rows.size(); ++id) {
    bool shown = true;
    for (std::uint32_t up = rows[id - 1].parent; up != 0 && shown; up = rows[up - 1].parent)
      shown = rows[up - 1].open;
    if (shown) ids.push_back(id);
  }
  return ids;
}

bool CustomizeDlg::CustomizeWorkspace(platform::DialogHost& host) {
  set_arrow_cursor();
  std::unique_ptr<Dialog> dialog = GetCenterDialogNoShow(host, kCustomizeWorkspaceDialog);
  if (!dialog) {
    stop_alrt(kWorkspaceDialogAlert);
    return false;
  }
  ModalMenus(true);
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  platform::Menu menu(kCustomizeWorkspaceMenu, "");
  Customizing ui(*dialog, menu);
  ui.rebuild();
  ui.install();
  ui.refillWorkspaces(manager.GetCurrentWSFolderName());
  ui.setDisplayed(nullptr);
  dialog->show();
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](Dialog& d, platform::Event& event, int& hit) {
    if (event.type == platform::EventType::MouseDown && ui.press(event)) {
      hit = ui.takeClicked();
      return true;
    }
    if (event.type == platform::EventType::MouseMoved || event.type == platform::EventType::Null)
      ui.hover(event.where);
    if (event.type == platform::EventType::KeyDown && event.character == platform::kKeyTab) ui.commitName();
    return standard && standard(d, event, hit);
  };
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kDone || hit <= 0) break;
    if (hit == kImport) {
      std::string name;
      if (manager.ImportWorkspace(name, {})) {
        ui.switchTo(name);
        ui.refillWorkspaces(manager.GetCurrentWSFolderName());
      }
    } else if (hit == kExport) {
      manager.SerializeCurrentWorkspace();
      manager.ExportWorkspace(ui.shownWorkspace());
    } else if (hit == kWorkspaces) {
      ui.switchTo(ui.shownWorkspace());
      ui.refillWorkspaces(manager.GetCurrentWSFolderName());
    } else if (hit == kAddWorkspace) {
      std::string name, base;
      if (run_add_workspace_dialog(host, ui.shownWorkspace(), false, name, base) == kAddWorkspaceOK &&
          manager.CreateNewWorkspace(name, base)) {
        ui.refillWorkspaces(name);
        ui.switchTo(name);
        ui.refillWorkspaces(manager.GetCurrentWSFolderName());
      }
    } else if (hit == kDeleteWorkspace && ui.deleteEnabled()) {
      const std::string doomed = ui.shownWorkspace();
      ParamText(doomed.c_str(), "", "", "");
      if (caution_alrt(kDeleteWorkspaceAlert) != 1) continue;
      std::vector<std::string> names;
      manager.GetWorkspaceNames(names);
      std::sort(names.begin(), names.end());
      names.erase(std::remove(names.begin(), names.end(), doomed), names.end());
      if (names.empty()) continue;
      if (doomed == manager.GetCurrentWSFolderName()) ui.switchTo(names.front());
      manager.DeleteWorkspace(doomed);
      ui.refillWorkspaces(manager.GetCurrentWSFolderName());
    }
  }
  ui.setDisplayed(nullptr);  // a pending rename is taken
  manager.SaveCurrentWorkspaceSettings();
  CWorkspaceManager::ResetSelectors(false);
  dialog->setItemMenu(kWorkspaces, nullptr, 0);
  dialog.reset();
  ModalMenus(false);
  return true;
}

void CustomizeDlg::CMDCustomizeWorkspace(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  CustomizeDlg dialog;
  dialog.CustomizeWorkspace(*host);
}
