/*
 * Gathers the entries of a pop-up choice and keeps its selected index in step with the bound
 * source. Reading the attributes appends the section's texts and then the numbered ones; `create`
 * appends the menu's, has the subclass show the list through `fillCombo`, and selects an entry
 * after that. A choice goes out through `notifySelectionChanged`, and a change of the source comes
 * back through `onSourceChanged`.
 */
#include "framework/controls/ComboBox.h"

#include <sstream>

#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/StringTable.h"
#include "framework/controls/Label.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {

void ComboBox::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  auto get = [&attributes](const std::string& name) -> std::string {
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
  };
  if (const std::string menu = get("menu"); !menu.empty()) {
    std::istringstream in(menu);
    short number = 0;
    // Text that does not start with a number leaves `menuNumber` alone; while it is -1, `create`
    // skips the menu.
    if (in >> number) menuNumber = number;
  }
  if (const std::string table = get("string-table"); !table.empty()) {
    section = utf8_to_w(table);
    loadFromStringTable();
  }
  // The section's texts come first, so with three of them "item_0" becomes entry 3. A gap ends the
  // search: "item_0", "item_1" and "item_3" add two entries.
  for (int i = 0; i < 256; ++i) {
    const std::string reference = get("item_" + std::to_string(i));
    if (reference.empty()) break;
    entries.push_back(String::Table::instance().getString(reference));
  }
}

void ComboBox::loadFromStringTable() {
  const String::Table& table = String::Table::instance();
  const unsigned long count = table.getStringCount(section);
  for (unsigned long i = 0; i < count; ++i) entries.push_back(table.getString(section, i));
}

void ComboBox::getItemsFromMenuID() {
  auto lookup = framework_host_hooks().menu_for_id;
  const platform::Menu* menu = lookup ? lookup(menuNumber) : nullptr;
  if (!menu) return;
  // Menu items count from 1 and entries from 0. An empty text takes no entry, so when item 2 is
  // empty, item 3 directly follows item 1 in the list.
  for (short item = 1; item <= menu->itemCount(); ++item)
    if (const platform::MenuItem* it = menu->item(item); it && !it->text.empty())
      entries.push_back(utf8_to_w(it->text));
}

void ComboBox::createChildren() {
  if (caption.empty()) return;
  childLabel = dynamic_cast<Label*>(ItemFactory::instance()->createObject("label", this));
  if (childLabel) childLabel->create(caption, getDefaultChildLabelRect());
}

void ComboBox::create() {
  Object::create();
  if (menuNumber != -1) getItemsFromMenuID();
  fillCombo();
  if (!dataSourceName.empty())
    if (IDataSource* source = DataSourceRegistry::instance().find(dataSourceName))
      source->registerForChangeNotifications(&dynamicEntries, true);
  createChildren();
  if (const auto* index = dynamic_cast<const DataSource<short>*>(getDataSource()))
    setSelectedItem(index->getValue());
  else setSelectedItem(0);
}

void ComboBox::onSourceChanged(const IDataSource* source) {
  if (const auto* index = dynamic_cast<const DataSource<short>*>(source)) {
    setSelectedItem(index->getValue());
  } else if (const auto* key = dynamic_cast<const DataSource<std::wstring>*>(source)) {
    setSelectedItem(short(String::Table::instance().getIndex(section, key->getValue())));
  }
}

void ComboBox::notifySelectionChanged(short index) {
  if (auto* stored = dynamic_cast<DataSource<short>*>(getDataSource())) *stored = index;
  if (auto* key = dynamic_cast<DataSource<std::wstring>*>(getDataSource()))
    *key = String::Table::instance().getKey(section, (unsigned long)(index));
}

void ComboBox::DynamicEntriesListener::onSourceChanged(const IDataSource* source) {
  const auto* list = dynamic_cast<const DataSource<std::vector<std::wstring>>*>(source);
  if (!list) return;
  combo.entries = list->getValue();
  combo.fillCombo();
  // The bound source is read again after the refill, so its index or key is applied to the new
  // list rather than the old one.
  if (IDataSource* bound = combo.getDataSource()) combo.onSourceChanged(bound);
}

}  // namespace Vonti::Tessary::Framework
