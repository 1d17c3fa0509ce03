#pragma once
// The framework's pop-up choice: text entries of which one is selected, with an optional caption
// label above. Entries come from a string-table section ("string-table"), from numbered
// attributes ("item_0", "item_1", ... up to the first missing one), from a legacy menu ("menu"),
// or, replacing those whenever it changes, from a source holding a list of strings. The bound
// source keeps the selection: a short source the index, a wide-string source the entry's key in
// the section.

#include <map>
#include <string>
#include <vector>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Label;

class ComboBox : public Object {
 public:
  // Takes a list of entries from the "data-source" source each time it changes.
  class DynamicEntriesListener : public IDataListener {
   public:
    explicit DynamicEntriesListener(ComboBox& owner) : combo(owner) {}
    void onSourceChanged(const IDataSource* source) override;

   private:
    ComboBox& combo;
  };

  explicit ComboBox(IFrameworkObject* parent) : Object(parent) {}

  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  PaletteProxyType getProxyType() override { return PaletteProxyType::kShort; }
  // A short source selects its index, a wide-string source the entry of its key (0 when unknown).
  void onSourceChanged(const IDataSource* source) override;

  // The caption label, when there is a caption.
  virtual void createChildren();
  virtual Rect getDefaultComboRect() const = 0;
  virtual Rect getDefaultChildLabelRect() const = 0;
  // The texts of the legacy menu's items (those not empty), through the host's menu map.
  virtual void getItemsFromMenuID();
  virtual void fillCombo() = 0;
  // Every text of the section, by index.
  virtual void loadFromStringTable();
  virtual void setSelectedItem(short index) = 0;
  virtual short getSelectedItem() = 0;

  // A choice: the index or the key into the bound source (which tells only on a change).
  void notifySelectionChanged(short index);

  const std::vector<std::wstring>& getEntries() const { return entries; }
  short getMenuNumber() const { return menuNumber; }
  const std::wstring& getSection() const { return section; }
  Label* getChildLabel() const { return childLabel; }

 protected:
  Label* childLabel = nullptr;
  short menuNumber = -1;
  std::vector<std::wstring> entries;
  std::wstring section;
  DynamicEntriesListener dynamicEntries{*this};
};

}  // namespace Vonti::Tessary::Framework
