// The program's open, save and choose-folder dialogs as the commands use them: a list of file
// types (with "****" for any file), a default type, a title, a remembered starting folder, and
// for saving the type pop-up that keeps the name's extension in step and custom pop-ups shown
// with one type. They run over the platform file dialog; where dialogs are answered by a script
// the answer is a typed path.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/files/FileLocations.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

// The four-character code of "any file".
constexpr std::uint32_t kAnyFileType = 0x2A2A2A2A;  // '****'

// How a dialog knows a file's type and a type's extension; the document code installs these.
struct FileTypeNaming {
  std::function<std::uint32_t(std::string const& path)> typeOfFile;
  std::function<std::string(std::uint32_t type)> extensionOf;  // with the dot; "" when none
};
FileTypeNaming& file_type_naming();

// A check box of the save dialog shown while one type is chosen, bound to a data source.
struct CustomCheckBox {
  int id = 0;
  std::uint32_t shownFor = 0;
  std::string dataSource;
  std::string labelKey;
};

class IFrameworkObject;
template <class T>
class DataSource;

// What the caller sets and what a dialog returns. `fileName` and `location` are outputs too: a
// confirmed run sets them (the folder ending in "/"), Cancel leaves them as they were set.
class CommonFileDialog {
 public:
  virtual ~CommonFileDialog() = default;
  // Shows the dialog; true when the user confirmed. The base shows nothing and answers false.
  virtual bool doModal(const IFrameworkObject* parent);

  void addType(std::uint32_t type) { types_.push_back(type); }
  std::vector<std::uint32_t> const& getTypes() const { return types_; }
  std::vector<std::uint32_t> const& types() const { return types_; }
  void setDefault(std::uint32_t type) { defaultType_ = type; }
  std::uint32_t getDefault() const { return defaultType_; }
  void setDefaultType(std::uint32_t type) { defaultType_ = type; }
  void setTitle(std::string const& title) { title_ = title; }
  // The string-table text of a "section|bar|key" key (a missing one shows as the key between
  // tildes).
  void setTitleFromXml(std::string const& key);
  std::string const& title() const { return title_; }
  void setFileName(std::wstring const& name) { fileName_ = name; }
  void setFileName(std::string const& name);
  std::wstring getFileName() const { return fileName_; }
  void setLocation(std::wstring const& folder) { location_ = folder; }
  std::wstring getLocation() const { return location_; }
  void setLocationDataSource(DataSource<std::wstring>* source) { locationDataSource_ = source; }
  // Where the dialog opens (a folder path); the location set stands in when none is given.
  void setInitialFolder(std::string const& folder) { folder_ = folder; }
  std::uint32_t chosenType() const { return chosenType_; }
  // The location and file name as UTF-8.
  std::string folder() const;
  std::string fileName() const;

 protected:
  bool offers(std::uint32_t type) const;
  bool finish(std::string const& path, std::uint32_t type);
  std::string startFolder() const;

  std::vector<std::uint32_t> types_;
  std::uint32_t defaultType_ = 0;
  std::string title_;
  std::wstring fileName_;
  std::wstring location_;
  DataSource<std::wstring>* locationDataSource_ = nullptr;
  std::string folder_;
  std::uint32_t chosenType_ = 0;
};
using FileDialogBase = CommonFileDialog;

class FileOpenDialog : public FileDialogBase {
 public:
  // Which files the dialog lists instead of the offered types; folders are always listed.
  void setFilter(std::function<bool(std::string const& path)> filter) { filter_ = std::move(filter); }
  // The user may choose several files.
  void allowMultiple() { multiple_ = true; }
  // A button beside the listing that finds a file another way (say, by its preview): given the
  // folder shown, it answers the path chosen, or nothing to stay in the dialog.
  void setBrowse(std::string caption, std::function<std::string(std::string const& folder)> browse) {
    browseCaption_ = std::move(caption);
    browse_ = std::move(browse);
  }
  // True when the user chose a file of an offered type (one the filter lists). With no types
  // offered (and no filter) only folders are listed.
  bool run();
  bool doModal(const IFrameworkObject*) override { return run(); }
  // Every file chosen, in order, the first the one of folder() and fileName().
  std::vector<std::string> const& chosenPaths() const { return chosenPaths_; }

 private:
  bool lists(std::string const& path) const;

  std::function<bool(std::string const& path)> filter_;
  bool multiple_ = false;
  std::string browseCaption_;
  std::function<std::string(std::string const& folder)> browse_;
  std::vector<std::string> chosenPaths_;
};

// The save dialog: a pop-up of formats made from the offered types (each type's name and
// extension from the string table under its number in decimal), the name's extension kept in step
// with the format chosen, and controls below the listing that belong to one format each.
class FileSaveDialog : public FileDialogBase {
 public:
  enum eControls : std::uint8_t { ePopupMenu = 200 };

  // One control of a custom control, placed in the custom area.
  struct OneMacControl {
    std::int16_t top = 0, left = 0, bottom = 0, right = 0;
    std::int16_t xOffset = 0, yOffset = 0;
  };
  // What a custom control shows while the dialog runs.
  struct MacCustomControl {
    std::vector<OneMacControl> controls;
    std::int32_t groupWidth = 0;  // from the leftmost to the rightmost edge of its controls
    DataSource<short>* dataSource = nullptr;
    // (area width − groupWidth) ÷ 2, truncated toward zero; 0 when the area is narrower.
    int offsetToCenter(int customWidth) const;
  };
  struct CustomControl {
    eControls kind = ePopupMenu;
    // "item_0" … "item_255" (string-table keys of the menu's items, ending at the first missing
    // or empty one) and "data-source" (a DataSource<short> of the chosen item's number from 0).
    // Owned by the caller, who keeps it while the dialog lives.
    std::map<std::string, std::string> const* attributes = nullptr;
    std::uint32_t fileType = 0;
    std::shared_ptr<MacCustomControl> macControl;  // made while the dialog runs
  };
  struct PopupMenuDefinition {
    std::vector<TKVStringUTF8> names;
    std::vector<TKVStringUTF8> extensions;  // each with its leading "."
  };

  bool addCustomControl(eControls kind, std::map<std::string, std::string> const& attributes,
                        unsigned long fileType);
  std::vector<CustomControl> const& customControls() const { return customControls_; }
  // Check boxes share the custom area.
  void addCustomCheckBox(CustomCheckBox box) { checkBoxes_.push_back(std::move(box)); }
  std::vector<CustomCheckBox> const& customCheckBoxes() const { return checkBoxes_; }

  // The format pop-up as a run builds it, and the entry chosen (the last type equal to the
  // default type is chosen first).
  void buildPopupMenu();
  PopupMenuDefinition const& popupMenu() const { return popupMenu_; }
  std::uint32_t selectedTypeIndex() const { return selectedTypeIndex_; }
  // `name` for another format: the extension of entry `from` taken off where it ends the name,
  // that of entry `to` appended.
  std::string nameForFormat(std::string const& name, std::size_t from, std::size_t to) const;
  // The entries of a custom pop-up, as the string table gives them.
  static std::vector<std::string> popupItems(std::map<std::string, std::string> const& attributes);

  // The name with its extension made that of `type` (a known extension replaced, else added).
  static std::string nameForType(std::string const& name, std::uint32_t type);
  // True when the user confirmed a name. The type is the one the typed name's extension names
  // among the offered types, else the format chosen, whose extension the name then gets. The
  // controls of the chosen format write their values into their data sources.
  bool run();
  bool doModal(const IFrameworkObject*) override { return run(); }

 private:
  std::vector<CustomControl> customControls_;
  std::vector<CustomCheckBox> checkBoxes_;
  PopupMenuDefinition popupMenu_;
  std::uint32_t selectedTypeIndex_ = 0;
};

class ChooseFolderDialog : public FileDialogBase {
 public:
  // True when the user chose a folder (folder() holds it); false on Cancel.
  bool run();
  // The same over the window of `parent`'s own parent, when it has one.
  bool run(const IFrameworkObject* parent);
  // Over the window of `parent`'s own parent. Given a location data source, the chosen folder is
  // delivered into it on Choose (its listeners told) and the answer is true also on Cancel, as
  // for a sheet whose answer comes later; without one, as run().
  bool doModal(const IFrameworkObject* parent) override;
};

}  // namespace Vonti::Tessary::Framework
