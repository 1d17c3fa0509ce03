/*
 * Runs the open, save and choose-folder dialogs: each fills a platform request, hands it over and
 * turns the returned path into the results callers read. An empty path means Cancel and leaves
 * location, file name and type as they were. Files are matched to types through the hooks in
 * file_type_naming, which may be unset. The save dialog also lays out custom controls and renames
 * as the format changes; once confirmed it settles the type first, because the values written back
 * and the final extension both depend on it.
 */
#include "framework/files/FileDialogs.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "framework/DataSource.h"
#include "framework/FrameworkObject.h"
#include "framework/StringTable.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/TextMetrics.h"
#include "platform/windows/Window.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/FileDialog.h"

namespace Vonti::Tessary::Framework {
namespace {

namespace fs = std::filesystem;

// An empty folder stays empty; adding a slash would turn "no folder" into the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Takes the last dot, so "a.tar.gz" gives ".gz". A dot in first place starts a hidden file's name,
// not an extension: ".profile" gives "".
std::string ExtensionOf(std::string const& name) {
  std::size_t const dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Ignores case, so ".JPG" equals ".jpg". The casts matter because tolower is undefined for
// negative char values, which UTF-8 bytes can be where char is signed.
bool SameExtension(std::string const& a, std::string const& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Utf8(std::wstring const& text) { return TKVStringUTF8(text).ToUTF8(); }

std::wstring Wide(std::string const& utf8) {
  TKVStringUTF8 text;
  text.FromCPtr(utf8.c_str());
  return std::wstring(text);
}

}  // namespace

// One shared instance, made on first use. Its functions are empty until assigned, and calling an
// empty std::function throws, which is why the users below test them first.
FileTypeNaming& file_type_naming() {
  static FileTypeNaming naming;
  return naming;
}

bool CommonFileDialog::doModal(const IFrameworkObject*) { return false; }

void CommonFileDialog::setTitleFromXml(std::string const& key) {
  title_ = Utf8(String::Table::instance().getString(key));
}

void CommonFileDialog::setFileName(std::string const& name) { fileName_ = Wide(name); }

std::string CommonFileDialog::folder() const { return Utf8(location_); }

std::string CommonFileDialog::fileName() const { return Utf8(fileName_); }

std::string CommonFileDialog::startFolder() const { return folder_.empty() ? Utf8(location_) : folder_; }

// With kAnyFileType in the list even type 0, used here for an unknown file, is accepted; an empty
// list accepts nothing.
bool FileDialogBase::offers(std::uint32_t type) const {
  for (std::uint32_t t : types_)
    if (t == type || t == kAnyFileType) return true;
  return false;
}

// Splits the confirmed path: "/docs/a.txt" gives the location "/docs/" and the file name "a.txt".
// An empty path returns before anything is stored, which keeps the earlier values on Cancel.
bool FileDialogBase::finish(std::string const& path, std::uint32_t type) {
  if (path.empty()) return false;
  fs::path const p(path);
  location_ = Wide(WithSlash(p.parent_path().string()));
  fileName_ = Wide(p.filename().string());
  chosenType_ = type;
  return true;
}

// A filter replaces the type test altogether, so it can list files whose type is not offered; run
// allows for that when it picks the type.
bool FileOpenDialog::lists(std::string const& path) const {
  if (filter_) return filter_(path);
  auto const& typeOf = file_type_naming().typeOfFile;
  return offers(typeOf ? typeOf(path) : 0);
}

bool FileOpenDialog::run() {
  platform::FileDialogRequest request;
  request.title = title_;
  request.folder = startFolder();
  request.multiple = multiple_;
  if (browse_) {
    request.extraButton = browseCaption_;
    request.extraAction = browse_;
  }
  request.show = [this](std::string const& path, bool folder) { return folder || lists(path); };
  std::vector<std::string> const paths = platform::RunFileDialogSelection(request);
  if (paths.empty()) return false;
  chosenPaths_ = paths;
  auto const& typeOf = file_type_naming().typeOfFile;
  std::uint32_t const type = typeOf ? typeOf(paths.front()) : 0;
  // The first path decides the type. One let through by the filter may have a type that is not
  // offered, and then the default type is reported.
  return finish(paths.front(), offers(type) ? type : defaultType_);
}

// For a type whose extension is ".jpg", "a.JPG" stays as it is, "a.png" becomes "a.jpg" if the
// naming hook knows the file's type, and "v1.2" becomes "v1.2.jpg" if it does not. Without an
// extension for the type the name is returned unchanged.
std::string FileSaveDialog::nameForType(std::string const& name, std::uint32_t type) {
  auto const& extensionOf = file_type_naming().extensionOf;
  std::string const wanted = extensionOf ? extensionOf(type) : std::string();
  if (wanted.empty()) return name;
  std::string const current = ExtensionOf(name);
  if (SameExtension(current, wanted)) return name;
  // A known extension of another type is replaced; any other text after a dot stays in the name.
  auto const& typeOf = file_type_naming().typeOfFile;
  bool const known = !current.empty() && typeOf && typeOf(name) != 0;
  return (known ? name.substr(0, name.size() - current.size()) : name) + wanted;
}

// A group of 150 in an area of 400 starts at (400 − 150) / 2 = 125.
int FileSaveDialog::MacCustomControl::offsetToCenter(int customWidth) const {
  int const offset = (customWidth - groupWidth) / 2;
  return offset < 0 ? 0 : offset;
}

bool FileSaveDialog::addCustomControl(eControls kind, std::map<std::string, std::string> const& attributes,
                                      unsigned long fileType) {
  CustomControl control;
  control.kind = kind;
  control.attributes = &attributes;
  control.fileType = std::uint32_t(fileType);
  customControls_.push_back(std::move(control));
  return true;
}

// Entries are added in the order of types_, so one index serves names, extensions and types;
// selectedTypeIndex_ relies on that. With no type equal to the default, the first entry stays
// selected.
void FileSaveDialog::buildPopupMenu() {
  popupMenu_ = {};
  selectedTypeIndex_ = 0;
  String::Table const& table = String::Table::instance();
  for (std::size_t i = 0; i < types_.size(); ++i) {
    if (types_[i] == defaultType_) selectedTypeIndex_ = std::uint32_t(i);
    // The key is the code as a signed number: 0xFFFFFFFF is looked up as "-1".
    std::wstring const key = std::to_wstring(std::int32_t(types_[i]));
    std::wstring extension = table.getString(L"NTS File Type Extension", key);
    // Several extensions: the first is the one names get.
    if (std::size_t const bar = extension.find(L'|'); bar != std::wstring::npos) extension.erase(bar);
    popupMenu_.extensions.emplace_back(L"." + extension);
    popupMenu_.names.emplace_back(table.getString(L"File Type Names", key));
  }
}

// From ".jpg" to ".png", "a.jpg" becomes "a.png". An index past the end takes nothing off or adds
// nothing.
std::string FileSaveDialog::nameForFormat(std::string const& name, std::size_t from, std::size_t to) const {
  std::string result = name;
  if (from < popupMenu_.extensions.size()) {
    std::string const old = popupMenu_.extensions[from].ToUTF8();
    // Only where it ends the name: "a.jpg.txt" keeps its ".jpg".
    if (result.size() >= old.size() && result.compare(result.size() - old.size(), old.size(), old) == 0)
      result.erase(result.size() - old.size());
  }
  if (to < popupMenu_.extensions.size()) result += popupMenu_.extensions[to].ToUTF8();
  return result;
}

// Stops at the first gap: with item_0, item_1 and item_3 the menu has two entries.
std::vector<std::string> FileSaveDialog::popupItems(std::map<std::string, std::string> const& attributes) {
  std::vector<std::string> items;
  for (int i = 0; i <= 255; ++i) {
    auto const found = attributes.find("item_" + std::to_string(i));
    if (found == attributes.end() || found->second.empty()) break;
    items.push_back(Utf8(String::Table::instance().getString(found->second)));
  }
  return items;
}

namespace {

constexpr int kPopupWidth = 150, kPopupTop = 5, kPopupHeight = 20, kCheckBoxHeight = 20, kCheckBoxWidth = 220;

template <class T>
DataSource<T>* FindSource(std::string const& name) {
  if (name.empty()) return nullptr;
  // A source registered under the name but holding another type gives null, just like a missing
  // one.
  return dynamic_cast<DataSource<T>*>(DataSourceRegistry::instance().find(name));
}

}  // namespace

// Custom controls go into the request first, then check boxes, with controlTypes filled in the
// same order. The callbacks and the write-back below find a control's type and origin by that
// index, so the order must not change.
bool FileSaveDialog::run() {
  buildPopupMenu();
  std::uint32_t const startType =
      selectedTypeIndex_ < types_.size() ? types_[selectedTypeIndex_] : (defaultType_ ? defaultType_ : 0);
  platform::FileDialogRequest request;
  request.save = true;
  request.title = title_;
  request.folder = startFolder();
  request.saveName = nameForType(fileName(), startType);
  request.show = [this](std::string const& path, bool folder) {
    if (folder) return true;
    auto const& typeOf = file_type_naming().typeOfFile;
    return offers(typeOf ? typeOf(path) : 0);
  };
  for (TKVStringUTF8 const& name : popupMenu_.names) request.formats.push_back(name.ToUTF8());
  request.format = int(selectedTypeIndex_);

  // The pop-ups, each widened to 130 % of its widest item, then centred as a group in the area;
  // the check boxes in rows below them.
  int const areaWidth = platform::kFileDialogCustomWidth;
  std::vector<std::uint32_t> controlTypes;
  for (CustomControl& custom : customControls_) {
    custom.macControl = std::make_shared<MacCustomControl>();
    MacCustomControl& mac = *custom.macControl;
    platform::FileDialogControl control;
    if (custom.attributes) control.items = popupItems(*custom.attributes);
    OneMacControl one;
    one.top = kPopupTop, one.left = 0, one.bottom = kPopupTop + kPopupHeight, one.right = kPopupWidth;
    one.xOffset = 0, one.yOffset = kPopupTop;
    long widest = 0;
    for (std::string const& item : control.items)
      widest = std::max(widest, Mac::TextMetrics::measureString(Wide(item)).width);
    // With a widest item of 200, wanted is 260 and grow is 110: left becomes −55 and right 205.
    // Taking the second half as grow − grow / 2 keeps the full width when grow is odd.
    if (long const wanted = widest * 130 / 100; wanted > one.right - one.left) {
      long const grow = wanted - (one.right - one.left);
      one.left = std::int16_t(one.left - grow / 2);
      one.right = std::int16_t(one.right + (grow - grow / 2));
    }
    mac.controls.push_back(one);
    mac.groupWidth = one.right - one.left;
    if (custom.attributes)
      if (auto const found = custom.attributes->find("data-source"); found != custom.attributes->end())
        mac.dataSource = FindSource<short>(found->second);
    // The source counts items from 0 and the control from 1. A stored 7 with three items gives 8,
    // out of range, and falls back to 1.
    int const value = mac.dataSource ? mac.dataSource->getValue() + 1 : 1;
    control.value = value >= 1 && value <= int(control.items.size()) ? value : 1;
    control.left = one.xOffset + mac.offsetToCenter(areaWidth);
    control.top = one.yOffset;
    control.width = one.right - one.left;
    control.height = one.bottom - one.top;
    control.active = custom.fileType == startType;
    request.controls.push_back(control);
    controlTypes.push_back(custom.fileType);
  }
  int row = 0;
  // Boxes start at 5 without pop-ups and at 5 + 20 + 10 = 35 below them; the next row is 20 lower.
  int const boxesTop = customControls_.empty() ? kPopupTop : kPopupTop + kPopupHeight + 10;
  for (CustomCheckBox const& box : checkBoxes_) {
    platform::FileDialogControl control;
    control.popup = false;
    control.title = Utf8(String::Table::instance().getString(box.labelKey));
    DataSource<bool>* source = FindSource<bool>(box.dataSource);
    control.value = source && source->getValue() ? 1 : 0;
    control.width = kCheckBoxWidth;
    control.height = kCheckBoxHeight;
    control.left = (areaWidth - kCheckBoxWidth) / 2;
    control.top = boxesTop + row++ * kCheckBoxHeight;
    control.active = box.shownFor == startType;
    request.controls.push_back(control);
    controlTypes.push_back(box.shownFor);
  }
  request.customWidth = areaWidth;
  request.formatChosen = [this, &controlTypes](int format, std::string const& name,
                                               std::vector<platform::FileDialogControl>& controls) {
    // The rename needs the old index to know which extension to take off, so it comes before
    // selectedTypeIndex_ is updated.
    std::string const renamed = nameForFormat(name, selectedTypeIndex_, std::size_t(format));
    selectedTypeIndex_ = std::uint32_t(format);
    for (std::size_t i = 0; i < controls.size() && i < controlTypes.size(); ++i)
      controls[i].active = controlTypes[i] == types_[selectedTypeIndex_];
    return renamed;
  };
  std::vector<platform::FileDialogControl> left;
  // Copies the controls' final state for use after the dialog; if this is not called, left stays
  // empty and no source is written.
  request.accepted = [&left](int, std::vector<platform::FileDialogControl> const& controls) {
    left = controls;
  };

  std::string path = platform::RunFileDialog(request);
  for (CustomControl& custom : customControls_) custom.macControl.reset();
  if (path.empty()) return false;
  // The type follows the typed name's extension when it names an offered type; otherwise it is
  // the format chosen and the name gets its extension.
  std::string const name = fs::path(path).filename().string();
  std::uint32_t type = selectedTypeIndex_ < types_.size() ? types_[selectedTypeIndex_] : startType;
  auto const& extensionOf = file_type_naming().extensionOf;
  // The first offered type with a matching extension wins. kAnyFileType is passed over, as it
  // stands for no single extension.
  for (std::uint32_t t : types_)
    if (extensionOf && t != kAnyFileType && SameExtension(ExtensionOf(name), extensionOf(t))) {
      type = t;
      break;
    }
  // The controls of the type saved write what the user left in them.
  for (std::size_t i = 0; i < left.size() && i < controlTypes.size(); ++i) {
    if (controlTypes[i] != type) continue;
    // Indexes below customControls_.size() are pop-ups, whose value goes back to counting from 0;
    // the rest are check boxes, found by subtracting that size.
    if (i < customControls_.size()) {
      std::string const sourceName =
          customControls_[i].attributes && customControls_[i].attributes->count("data-source")
              ? customControls_[i].attributes->at("data-source")
              : std::string();
      if (DataSource<short>* source = FindSource<short>(sourceName))
        source->setValue(short(left[i].value - 1));
    } else if (DataSource<bool>* source =
                   FindSource<bool>(checkBoxes_[i - customControls_.size()].dataSource)) {
      source->setValue(left[i].value != 0);
    }
  }
  // A typed "report" saved as a type with ".txt" becomes "report.txt" in the same folder.
  std::string const fixed = nameForType(name, type);
  if (fixed != name) path = (fs::path(path).parent_path() / fixed).string();
  return finish(path, type);
}

bool ChooseFolderDialog::run() { return run(nullptr); }

bool ChooseFolderDialog::run(const IFrameworkObject* parent) {
  platform::FileDialogRequest request;
  request.title = title_;
  request.folder = startFolder();
  request.save = true;
  request.show = [](std::string const&, bool folder) { return folder; };
  if (platform::Window* window = Mac::parentWindow(parent)) request.over = window->bounds();
  std::string const path = platform::RunFileDialog(request);
  if (path.empty()) return false;
  std::error_code ec;
  fs::path const p(path);
  // Rejects a path that is not an existing directory and leaves location_ as it was. The
  // error_code overload reports a failed lookup as false instead of throwing.
  if (!fs::is_directory(p, ec)) return false;
  location_ = Wide(WithSlash(p.string()));
  return true;
}

bool ChooseFolderDialog::doModal(const IFrameworkObject* parent) {
  // The platform's dialog answers before it returns, so a sheet's delivery happens here.
  if (!locationDataSource_) return run(parent);
  // run has already stored the folder in location_, so the source receives it with its closing
  // slash; when run fails the source is not touched.
  if (run(parent)) locationDataSource_->setValue(location_);
  return true;
}

}  // namespace Vonti::Tessary::Framework
