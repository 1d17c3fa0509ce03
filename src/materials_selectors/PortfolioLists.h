// The portfolio lists: the selection portfolio's stored paths ('QZKT', each listed with its 'QZPI'
// preview) and the image portfolio's floaters, as list buddies of their palette rectangles. A pick
// tells the program which item is current; a double click places it (through the selection
// library's and the image portfolio's hooks).
#pragma once

#include <cstdint>
#include <string>

#include "materials/portfolios/PortfolioFiles.h"
#include "palettes/controls/ListBuddy.h"

// A stored path: its preview (owned), the path's resource name and id.
struct CSelectionListItem : palettes::CListItem {
  CSelectionListItem(std::string name, char** preview, std::int16_t id_)
      : CListItem(std::move(name), preview), id(id_) {}
  ~CSelectionListItem() override;
  CSelectionListItem(const CSelectionListItem&) = delete;
  CSelectionListItem& operator=(const CSelectionListItem&) = delete;
  std::int16_t id;
};

class CSelectionBuddy : public palettes::CListBuddy {
 public:
  static constexpr short kSettingsID = 2;
  static constexpr short kCurrentSelectionCategory = 386;
  CSelectionBuddy();
  ~CSelectionBuddy() override;
  // The paths of the resource file `file` (the selection portfolio), each with a whole preview.
  void FillData(std::int16_t file);
  void ResetData() override;
  // The picked item becomes the library's current one; a double click places it.
  void OnChange() override;
  void DoubleClick() override;
  // Dragged out of the list and let go on a document's page: placed there.
  bool TearOffSetup(short* height, short* width) override;
  void TearOff(Point global) override;
  std::string GetWorkspaceClassName() const override { return "selectionportfolio"; }
  const CSelectionListItem* Item(int index) const;  // 1-based; null outside the items

 private:
  bool m_tearReady = false;
  std::int32_t m_tearOrigin[2] = {0, 0};  // the dragged item's left and top, 16.16
};

// A floater of the image portfolio: its 30 x 30 preview (owned), its name and its item record.
struct CImageListItem : palettes::CListItem {
  CImageListItem(std::string name, char** preview, attr_pointer pointer_)
      : CListItem(std::move(name), preview), pointer(pointer_) {}
  ~CImageListItem() override;
  CImageListItem(const CImageListItem&) = delete;
  CImageListItem& operator=(const CImageListItem&) = delete;
  attr_pointer pointer;
};

// The image portfolio's floaters: the top-level items of its file that have a thumbnail. A pick
// makes the item the portfolio's current one; a double click places it in the document's view,
// and one dragged out of the list onto a document's page lands where it is let go.
class CImageListBuddy : public palettes::CListBuddy {
 public:
  static constexpr short kSettingsID = 1;
  static constexpr short kCurrentImageCategory = 389;
  static constexpr int kPreviewSide = 30;
  CImageListBuddy();
  // The top-level items of `port` (in the file's order), each with the top-left 30 x 30 pixels of
  // its thumbnail; an item without a whole thumbnail is not listed.
  void FillData(portfolio_port* port);
  // The open image portfolio's items.
  void ResetData() override;
  void OnChange() override;
  void DoubleClick() override;
  bool TearOffSetup(short* height, short* width) override;
  void TearOff(Point global) override;
  std::string GetWorkspaceClassName() const override { return "imageportfolio"; }
  const CImageListItem* Item(int index) const;  // 1-based; null outside the items

 private:
  bool m_tearReady = false;
};

// Fills the buddy slots of "Selection List" ("Current Paper List") and "Image List".
void install_portfolio_list_procedures();
