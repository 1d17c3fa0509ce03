/*
 * Runs an open or save dialog and returns the paths chosen, with an empty result when there are
 * none. With live input the request goes to the live dialog; otherwise a record of the listing,
 * buttons and controls is opened and one scripted answer is played against it. The request's
 * callbacks do the caller's part along the way, such as editing names or acting on buttons. Paths
 * from the script must pass FileDialogAccepts before they are returned. The record is reached by
 * its serial, because it can move or be cleared while the dialog runs.
 */
#include "platform/dialogs/FileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialogLive.h"
#include "platform/PlatformLog.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Hidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

// The format pop-up and the custom controls as the record shows them.
void RecordControls(DialogRecord& record, const std::vector<std::string>& formats, int format,
                    const std::vector<FileDialogControl>& controls) {
  record.controls.clear();
  // The format is an index from 0, while pop-up values count from 1, so format 0 is recorded as 1.
  if (!formats.empty()) record.controls.push_back({kFileDialogFormat, {}, formats, format + 1, true});
  // Controls are numbered in order from here, which lets Choose turn an item number back into an
  // index by subtraction.
  int item = kFileDialogFirstControl;
  for (const FileDialogControl& c : controls)
    record.controls.push_back(
        {item++, c.title, c.popup ? c.items : std::vector<std::string>{}, c.value, c.active, c.width});
}

// The script's choices in the format pop-up and the custom controls: a format changes the name's
// leaf as the request says; an inactive control or a value it cannot take is left alone.
void Choose(const DialogAnswer& answer, const FileDialogRequest& request, std::string& typed, int& format,
            std::vector<FileDialogControl>& controls) {
  for (const auto& [item, value] : answer.choices) {
    if (item == kFileDialogFormat) {
      const int chosen = value - 1;
      // Choosing the current format again is skipped, so formatChosen runs only on a real change.
      if (chosen < 0 || chosen >= int(request.formats.size()) || chosen == format) continue;
      // Only the leaf goes to formatChosen: "out/a.txt" splits into "out/" and "a.txt", and a name
      // without a slash is all leaf.
      const std::size_t slash = typed.rfind('/');
      const std::string folder = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
      std::string leaf = slash == std::string::npos ? typed : typed.substr(slash + 1);
      if (request.formatChosen) leaf = request.formatChosen(chosen, leaf, controls);
      typed = folder + leaf;
      format = chosen;
      continue;
    }
    const int index = item - kFileDialogFirstControl;
    if (index < 0 || index >= int(controls.size()) || !controls[std::size_t(index)].active) continue;
    FileDialogControl& c = controls[std::size_t(index)];
    // A pop-up takes 1 up to its number of items, a check box 0 or 1.
    if (c.popup ? value >= 1 && value <= int(c.items.size()) : value == 0 || value == 1) c.value = value;
  }
}

// The answer the script gives: the paths chosen, or none for Cancel.
std::vector<std::string> Answer(DialogHost& host, std::uint64_t serial, const FileDialogRequest& request) {
  // The answer is used up here even if the dialog then ends as cancelled. An empty script leads to
  // Cancel further down.
  const std::optional<DialogAnswer> answer = host.script().take();
  // One of the dialog's own buttons, hit first: pressed when it is enabled, and the dialog ends.
  if (answer && !answer->hits.empty()) {
    const int index = answer->hits.front() - kFileDialogFirstButton;
    if (!request.save && index >= 0 && index < int(request.buttons.size())) {
      DialogRecord* record = host.recorder().find(serial);
      if (record) ++record->automaticAnswers;
      if (!request.buttons[std::size_t(index)].enabled) {
        if (record) record->itemHit = kFileDialogCancel;
        return {};
      }
      // Pressed or not, a button returns no paths; the item hit tells a press from a disabled
      // button, which counts as Cancel. It is noted before the callback runs, while the record
      // pointer is still good.
      if (record) record->itemHit = answer->hits.front();
      if (request.buttonPressed) request.buttonPressed(index);
      return {};
    }
  }
  // The extra button, as often as it is hit first: a file its action gives is the answer.
  std::size_t hit = 0;
  // An action that gives no file moves on to the next hit: with two extra hits and then Choose,
  // two empty results leave Choose to be handled below.
  for (; answer && hit < answer->hits.size() && answer->hits[hit] == kFileDialogExtra; ++hit) {
    if (!request.extraAction) break;
    const std::string folder = request.folder.empty() ? FileDialogHomeFolder() : request.folder;
    const std::string picked = request.extraAction(folder);
    if (picked.empty()) continue;
    // Looked up only after the action has run, because a dialog opened by the action would add a
    // record and could move this one.
    DialogRecord* record = host.recorder().find(serial);
    const bool accepted = FileDialogAccepts(request, picked);
    if (record) {
      record->editTexts = {{kFileDialogPath, picked}};
      record->itemHit = accepted ? kFileDialogExtra : kFileDialogCancel;
      ++record->automaticAnswers;
    }
    if (!accepted) return {};
    return {picked};
  }
  DialogRecord* record = host.recorder().find(serial);
  std::string typed;
  bool typedAny = false;
  if (answer)
    for (const auto& [item, text] : answer->typing)
      if (item == kFileDialogPath) typed = text, typedAny = true;
  // Choices come after the typing, as a user picks a format for the name typed; a dialog
  // cancelled afterwards shows them as they were left.
  int format = request.format;
  std::vector<FileDialogControl> controls = request.controls;
  if (answer && request.save && !answer->choices.empty()) {
    // Without typing, the choices work on the same proposed name that the record was opened with.
    // Typing an empty text counts as typing.
    if (!typedAny) typed = request.editName ? request.editName(request.saveName) : request.saveName;
    Choose(*answer, request, typed, format, controls);
    if (record) {
      RecordControls(*record, request.formats, format, controls);
      record->editTexts = {{kFileDialogPath, typed}};
    }
  }
  // The hit after any extra ones must be Choose; anything else, or no hit at all, cancels.
  if (!answer || hit >= answer->hits.size() || answer->hits[hit] != kFileDialogChoose) {
    if (record) record->itemHit = kFileDialogCancel;
    return {};
  }
  std::vector<std::string> lines;
  // Several files are typed one to a line, and blank lines are dropped. In other dialogs the typed
  // text is taken whole as one path.
  if (request.multiple && !request.save) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = typed.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(typed.substr(start, nl - start));
    lines.push_back(typed.substr(start));
    std::erase(lines, std::string());
  } else {
    lines.push_back(typed);
  }
  // With nothing typed, one empty line remains, so that the loop below still forms a path from the
  // proposed name.
  if (lines.empty()) lines.emplace_back();
  std::vector<std::string> chosen;
  std::string shown;
  const fs::path shownFolder(request.folder.empty() ? FileDialogHomeFolder() : request.folder);
  for (const std::string& line : lines) {
    // A name typed alone is one of the folder shown, as in the dialog on the screen.
    fs::path path = line.empty() ? shownFolder / request.saveName : fs::path(line);
    if (path.is_relative()) path = shownFolder / path;
    // Only the file name is edited; the folder typed or shown stays as it is.
    if (request.save && request.editName)
      path = path.parent_path() / request.editName(path.filename().string());
    shown += (shown.empty() ? "" : "\n") + path.string();
    chosen.push_back(path.string());
  }
  if (record) {
    // The full paths are recorded before they are checked, so a refused answer can still be seen
    // in the record.
    record->editTexts = {{kFileDialogPath, shown}};
    record->itemHit = kFileDialogChoose;
    ++record->automaticAnswers;
  }
  // One refused path rejects the whole selection. An open dialog is then recorded as cancelled,
  // while a save dialog keeps Choose as its item hit.
  for (const std::string& path : chosen)
    if (!FileDialogAccepts(request, path)) {
      if (record && !request.save) record->itemHit = kFileDialogCancel;
      return {};
    }
  if (request.save && request.accepted) request.accepted(format, controls);
  return chosen;
}

}  // namespace

// An unset or empty HOME gives the root folder.
std::string FileDialogHomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

bool FileDialogAccepts(const FileDialogRequest& request, const std::string& chosen) {
  const fs::path path(chosen);
  std::error_code ec;
  const std::string name = path.filename().string();
  // Saving needs an existing folder and a visible name, but the file itself need not exist. A path
  // ending in a slash has no file name and is refused. With the error code passed, a failed file
  // check counts as a no instead of throwing.
  if (request.save) return !name.empty() && !Hidden(name) && fs::is_directory(path.parent_path(), ec);
  return !Hidden(name) && fs::is_regular_file(path, ec) &&
         (!request.show || request.show(path.string(), false));
}

std::vector<FileDialogEntry> FileDialogListing(const std::string& folder, const FileDialogFilter& show) {
  std::vector<FileDialogEntry> entries;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (Hidden(name)) continue;
    const bool folderEntry = entry.is_directory(ec);
    if (!folderEntry && !entry.is_regular_file(ec)) continue;
    // The filter is asked only about files, so folders stay listed whatever it says.
    if (!folderEntry && show && !show(entry.path().string(), false)) continue;
    entries.push_back({name, folderEntry});
  }
  std::sort(entries.begin(), entries.end(), [](const FileDialogEntry& a, const FileDialogEntry& b) {
    // Folders come before files; within each group names sort by character code, so "Zoo" stands
    // before "apple".
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  return entries;
}

std::vector<std::string> RunFileDialogSelection(const FileDialogRequest& request) {
  DialogHost* host = DialogHost::current();
  if (!host) {
    platform_log("The file dialog \"" + request.title + "\" has no screen to show on; cancelled.");
    return {};
  }
  if (!host->answersAutomatically()) {
    // The live dialog gives a single path, so even a request for several files returns at most one
    // here.
    std::string path = RunLiveFileDialog(*host, request);
    if (path.empty()) return {};
    return {std::move(path)};
  }
  DialogRecord record;
  record.templateId = request.save ? kSaveFileDialogId : kOpenFileDialogId;
  record.title = request.title;
  const std::string folder = request.folder.empty() ? FileDialogHomeFolder() : request.folder;
  int item = kFileDialogFirstEntry;
  for (const FileDialogEntry& entry : FileDialogListing(folder, request.show))
    record.staticTexts.emplace_back(item++, entry.folder ? entry.name + "/" : entry.name);
  if (!request.save && !request.extraButton.empty())
    record.staticTexts.emplace_back(kFileDialogExtra, request.extraButton);
  if (!request.save)
    for (std::size_t i = 0; i < request.buttons.size(); ++i)
      record.controls.push_back(
          {kFileDialogFirstButton + int(i), request.buttons[i].caption, {}, 0, request.buttons[i].enabled});
  if (request.save) {
    record.editTexts = {
        {kFileDialogPath, request.editName ? request.editName(request.saveName) : request.saveName}};
    RecordControls(record, request.formats, request.format, request.controls);
  }
  // The record is moved away here, so from now on it is found through the recorder.
  const std::uint64_t serial = host->recorder().open(std::move(record));
  std::vector<std::string> chosen = Answer(*host, serial, request);
  // Null when the recorder was cleared while the answer was played.
  if (DialogRecord* r = host->recorder().find(serial)) r->closed = true;
  return chosen;
}

std::string RunFileDialog(const FileDialogRequest& request) {
  FileDialogRequest one = request;
  // Turning off multiple choice on a copy leaves the caller's request alone and keeps a typed text
  // from being split into lines.
  one.multiple = false;
  std::vector<std::string> chosen = RunFileDialogSelection(one);
  return chosen.empty() ? std::string() : std::move(chosen.front());
}

}  // namespace platform
