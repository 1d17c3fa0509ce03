// The program's open, save and choose-folder dialogs as the commands use them: a list of file
// types (with "****" for any file), a default type, a title, a remembered starting folder, and
// for saving the type pop-up that keeps the name's extension in step and custom pop-ups shown
// with one type. They run over the platform file dialog; where dialogs are answered by a script
// the answer is a typed path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vonti::Tessary::Framework {

// The starting folders the dialogs remember, one per kind of use; each starts at the default
// folder (the user's Documents folder once the program has said which).
class FileLocationMgr {
 public:
  enum Location { FileOpen, FileSaveAs, SketchbookOpen, SketchbookSaveAs, kLocationCount };
  static std::string get(Location where);
  // Remembers a folder (a path ending in "/" is kept as it is; one without gets it).
  static void remember(Location where, std::string const& folder);
  static void setDefaultFolder(std::string const& folder);
  // The default folder (ending in "/"); empty while none was set.
  static std::string defaultFolder();
  // Forgets every remembered folder and the default.
  static void reset();
};

// The four-character code of "any file".
constexpr std::uint32_t kAnyFileType = 0x2A2A2A2A;  // '****'

// How a dialog knows a file's type and a type's extension; the document code installs these.
struct FileTypeNaming {
  std::function<std::uint32_t(std::string const& path)> typeOfFile;
  std::function<std::string(std::uint32_t type)> extensionOf;  // with the dot; "" when none
};
FileTypeNaming& file_type_naming();

// A pop-up of the save dialog shown while one type is chosen, bound to a data source.
struct CustomPopup {
  int id = 0;
  std::uint32_t shownFor = 0;
  std::string dataSource;
  std::vector<std::string> itemKeys;  // "item_0", "item_1", … in order
};

// A check box of the save dialog shown while one type is chosen, bound to a data source.
struct CustomCheckBox {
  int id = 0;
  std::uint32_t shownFor = 0;
  std::string dataSource;
  std::string labelKey;
};

class FileDialogBase {
 public:
  void addType(std::uint32_t type) { types_.push_back(type); }
  void setDefaultType(std::uint32_t type) { defaultType_ = type; }
  void setTitle(std::string const& title) { title_ = title; }
  void setInitialFolder(std::string const& folder) { folder_ = folder; }
  std::vector<std::uint32_t> const& types() const { return types_; }
  std::uint32_t chosenType() const { return chosenType_; }
  // The chosen file's folder (ending in "/") and name; empty before a confirmed run.
  std::string const& folder() const { return chosenFolder_; }
  std::string const& fileName() const { return chosenName_; }

 protected:
  bool offers(std::uint32_t type) const;
  bool finish(std::string const& path, std::uint32_t type);

  std::vector<std::uint32_t> types_;
  std::uint32_t defaultType_ = 0;
  std::string title_;
  std::string folder_;
  std::uint32_t chosenType_ = 0;
  std::string chosenFolder_;
  std::string chosenName_;
};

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
  // True when the user chose a file of an offered type (one the filter lists).
  bool run();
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

class FileSaveDialog : public FileDialogBase {
 public:
  void setFileName(std::string const& name) { name_ = name; }
  void addCustomPopup(CustomPopup popup) { popups_.push_back(std::move(popup)); }
  std::vector<CustomPopup> const& customPopups() const { return popups_; }
  void addCustomCheckBox(CustomCheckBox box) { checkBoxes_.push_back(std::move(box)); }
  std::vector<CustomCheckBox> const& customCheckBoxes() const { return checkBoxes_; }
  // The name with its extension made that of `type` (a known extension replaced, else added).
  static std::string nameForType(std::string const& name, std::uint32_t type);
  // True when the user confirmed a name. The type is the one the typed name's extension names
  // among the offered types, else the default type, whose extension the name then gets.
  bool run();

 private:
  std::string name_;
  std::vector<CustomPopup> popups_;
  std::vector<CustomCheckBox> checkBoxes_;
};

class ChooseFolderDialog : public FileDialogBase {
 public:
  // True when the user chose a folder (folder() holds it).
  bool run();
};

}  // namespace Vonti::Tessary::Framework
