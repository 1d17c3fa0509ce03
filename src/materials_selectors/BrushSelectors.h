// The brush selector (the categories of a brush library, each with its icon) and the variant
// selector (the variants of one category): one main instance each, shown in the brush selector
// bar, and instances the workspace makes for another library or category. Built lists are kept
// in a small cache, so that going back to a recent library or category reads no folder again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/NativePicture.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CustomPalCommand.h"

// A category row; it keeps the name the workspace gives it.
class CBrushCellInfo : public CDropDownListControl::CellInfo {
 public:
  using CellInfo::CellInfo;
  void SetDisplayName(const std::string& name) override { displayName = name; }
  std::unique_ptr<CellInfo> clone() const override { return std::make_unique<CBrushCellInfo>(*this); }
};

// The lists built so far: cells by key (a library name, or a category's workspace path). The
// cache owns its cells; callers get clones in and out. At most kMaxKeys keys: a new one beyond
// them evicts the smallest key.
class SelectorDataCache {
 public:
  static constexpr std::size_t kMaxKeys = 6;
  static SelectorDataCache& getInstance();
  static void finalize();

  // Clones of the cells kept under `key` into `cells`; false (cells untouched) when none are.
  bool checkCache(const std::string& key, CDropDownListControl::Cells& cells) const;
  void addToCache(const std::string& key, const CDropDownListControl::Cells& cells);
  // Drops what is kept under `key` (its list changed on disk).
  void forget(const std::string& key);
  std::vector<std::string> keys() const;

 private:
  std::map<std::string, CDropDownListControl::Cells> m_map;
};

// The custom-palette command of a brush: makes (library, category, variant key) the current
// brush through the variant switch. Its name is the category, its tool tip the variant's display
// name; without a variant key the variant current when it is first pressed becomes its own.
namespace Vonti::Tessary::Commands {
class CCmdSetBrush : public CCustomPalLibCommand {
 public:
  CCmdSetBrush(std::string library, std::string category, std::string variantName, std::string variantKey)
      : CCustomPalLibCommand(std::move(library), std::move(category), std::move(variantName)),
        m_variantKey(cut_text(std::move(variantKey), kVariantKeyMax)) {}
  CCmdSetBrush() = default;
  std::string GetCommandName() const override;
  void Execute() override;
  CDropDownListControl* getSelector() const override;
  const std::string& Category() const { return m_name; }
  const std::string& VariantName() const { return m_toolTip; }
  const std::string& VariantKey() const { return m_variantKey; }

 protected:
  void SerializeMore(std::ostream& out) const override;
  bool DeserializeMore(std::istream& in) override;

 private:
  std::string m_variantKey;
};
}  // namespace Vonti::Tessary::Commands

class CBrushSelector : public CDropDownListControl {
 public:
  static constexpr int kListRows = 26;
  static constexpr short kSettingsId = 2;
  // The open list's view menu (its item m shows view m).
  static constexpr short kViewMenu = 2187;

  CBrushSelector();
  // The main instance, made on first use with the current library's categories and the
  // remembered category applied; `valid()` is false when making it failed.
  static CBrushSelector& getInstance();
  static bool exists();
  // A selector of `library`'s categories, made once a library and kept until Reset.
  static CBrushSelector& getWorkspaceInstance(const std::string& library);
  // Builds the main instance again, applies the remembered category, forgets the workspace
  // instances and the cache.
  static void Reset();
  // The remembered category (variant_switch_hooks().load_remembered_category) selected, then made
  // the current category and named in the label.
  static void InstallMRUB();
  static void finalize();

  bool valid() const { return m_valid; }
  // The current library's categories.
  void ResetData() override;
  // `library`'s ("" the current library): the user's categories, then the application's.
  void ResetData(const std::string& library);
  void OnSelectionChanged() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;
  std::string GetWorkspaceClassName() const override;
  std::string GetWorkspaceItemKey() const override;
  const std::string& Library() const { return m_library; }

 protected:
  void FilterCells(Cells& cells) override;

 private:
  static std::map<std::string, std::unique_ptr<CBrushSelector>>& workspaceInstances();
  bool m_valid = true;
  bool m_main = false;
  std::string m_library;
};

class CVariantSelector : public CDropDownListControl {
 public:
  static constexpr int kListRows = 26;
  static constexpr short kSettingsId = 3;
  // The open list's view menu: names, icons and strokes.
  static constexpr short kViewMenu = 2188;

  // A variant row: the icon and stroke preview its preview-mode row shows.
  class CVariantCellInfo : public CBrushCellInfo {
   public:
    using CBrushCellInfo::CBrushCellInfo;
    CVariantCellInfo(const CVariantCellInfo& other);
    CVariantCellInfo& operator=(const CVariantCellInfo&) = delete;
    std::unique_ptr<CellInfo> clone() const override { return std::make_unique<CVariantCellInfo>(*this); }
    std::unique_ptr<Vonti::Tessary::Framework::NativePicture> preview;
    bool previewRead = false;  // the preview was looked for (it may be missing)
  };

  // `registered` selectors (the main one and those windows make) follow VariantSetChanged.
  explicit CVariantSelector(bool registered = true);
  ~CVariantSelector() override;

  static CVariantSelector& getInstance();
  static bool exists();
  // A selector of the category the workspace path names (without a separator: of the current
  // library), made once a path and kept until Reset; it follows no VariantSetChanged.
  static CVariantSelector& getWorkspaceInstance(const std::string& path);
  static void Reset();
  static void finalize();
  // The variants of `category` changed on disk: every registered selector showing it builds again
  // and keeps its selected key.
  static void VariantSetChanged(const std::string& category);
  static const std::vector<CVariantSelector*>& allVariantSelectors();

  // The current category's variants.
  void ResetData() override;
  void ResetData(const std::string& library, const std::string& category);
  void OnSelectionChanged() override;
  // The workspace's filter, then the drawer's "category" hears the shown category.
  void ApplyFilter() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;
  std::string GetWorkspaceClassName() const override;
  std::string GetWorkspaceItemKey() const override;
  void CreatePreviewIcon(CellInfo& cell, short height, short width) override;
  // The variant's stroke preview, read on first use.
  std::unique_ptr<Vonti::Tessary::Framework::NativePicture> GetPreviewPictureCopy(int index) override;
  const std::string& Category() const { return m_category; }
  const std::string& Library() const { return m_library; }

 protected:
  void FilterCells(Cells& cells) override;
  bool HasPreviewMode() const override { return true; }
  void DrawRowPreview(cairo_t* cr, int index, const Rect& cellRect) override;

 private:
  static std::map<std::string, std::unique_ptr<CVariantSelector>>& workspaceInstances();
  // The cell's stroke preview, read from disk the first time; null when it has none.
  Vonti::Tessary::Framework::NativePicture* Preview(int index);
  bool m_main = false;
  std::string m_library;
  std::string m_category;
};

// The stroke preview of a variant (its nib file): the user's, else the application's when the
// variant is the application's. Null when there is none. `library` "" is the current one.
std::unique_ptr<Vonti::Tessary::Framework::NativePicture> GetBrushPreview(const std::string& library,
                                                                          const std::string& category,
                                                                          const std::string& variant);

// A copy of the main variant selector's preview of its selected row, the caller's; before that
// selector is made, the current variant's own preview, which its row will show. Null for none.
Vonti::Tessary::Framework::NativePicture* selected_variant_preview_copy();

// Rebuild the main instances and select the current category and variant again (the library
// may have changed: the current category stays when the library has it, else the first comes).
void refresh_brush_selectors();
// A variant was installed: the main instances show its category and variant (a list of another
// library or category is built again).
void follow_current_brush();
void refresh_variant_selector();

// The brush selector bar's palette procedures.
void install_brush_selector_procedures();
