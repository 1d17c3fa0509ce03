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

// The answer the script gives: the paths chosen, or none for Cancel.
std::vector<std::string> Answer(DialogHost& host, std::uint64_t serial, const FileDialogRequest& request) {
  const std::optional<DialogAnswer> answer = host.script().take();
  // The extra button, as often as it is hit first: a file its action gives is the answer.
  std::size_t hit = 0;
  for (; answer && hit < answer->hits.size() && answer->hits[hit] == kFileDialogExtra; ++hit) {
    if (!request.extraAction) break;
    const std::string folder = request.folder.empty() ? FileDialogHomeFolder() : request.folder;
    const std::string picked = request.extraAction(folder);
    if (picked.empty()) continue;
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
  if (!answer || hit >= answer->hits.size() || answer->hits[hit] != kFileDialogChoose) {
    if (record) record->itemHit = kFileDialogCancel;
    return {};
  }
  std::string typed;
  for (const auto& [item, text] : answer->typing)
    if (item == kFileDialogPath) typed = text;
  std::vector<std::string> lines;
  if (request.multiple && !request.save) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = typed.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(typed.substr(start, nl - start));
    lines.push_back(typed.substr(start));
    std::erase(lines, std::string());
  } else {
    lines.push_back(typed);
  }
  if (lines.empty()) lines.emplace_back();
  std::vector<std::string> chosen;
  std::string shown;
  const fs::path shownFolder(request.folder.empty() ? FileDialogHomeFolder() : request.folder);
  for (const std::string& line : lines) {
    // A name typed alone is one of the folder shown, as in the dialog on the screen.
    fs::path path = line.empty() ? shownFolder / request.saveName : fs::path(line);
    if (path.is_relative()) path = shownFolder / path;
    if (request.save && request.editName)
      path = path.parent_path() / request.editName(path.filename().string());
    shown += (shown.empty() ? "" : "\n") + path.string();
    chosen.push_back(path.string());
  }
  if (record) {
    record->editTexts = {{kFileDialogPath, shown}};
    record->itemHit = kFileDialogChoose;
    ++record->automaticAnswers;
  }
  for (const std::string& path : chosen)
    if (!FileDialogAccepts(request, path)) {
      if (record && !request.save) record->itemHit = kFileDialogCancel;
      return {};
    }
  return chosen;
}

}  // namespace

std::string FileDialogHomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

bool FileDialogAccepts(const FileDialogRequest& request, const std::string& chosen) {
  const fs::path path(chosen);
  std::error_code ec;
  const std::string name = path.filename().string();
  if (request.save) return !name.empty() && !Hidden(name) && fs::is_directory(path.parent_path(), ec);
  return !Hidden(name) && fs::is_regular_file(path, ec) &&
         (!request.show || request.show(path.string(), false));
}

std::vector<FileDialogEntry> FileDialogListing(const std::string& folder, const FileDialogFilter& show) {
  std::vector<FileDialogEntry> entries;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (Hidden(name)) continue;
    const bool folderEntry = entry.is_directory(ec);
    if (!folderEntry && !entry.is_regular_file(ec)) continue;
    if (!folderEntry && show && !show(entry.path().string(), false)) continue;
    entries.push_back({name, folderEntry});
  }
  std::sort(entries.begin(), entries.end(), [](const FileDialogEntry& a, const FileDialogEntry& b) {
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
  if (request.save)
    record.editTexts = {
        {kFileDialogPath, request.editName ? request.editName(request.saveName) : request.saveName}};
  const std::uint64_t serial = host->recorder().open(std::move(record));
  std::vector<std::string> chosen = Answer(*host, serial, request);
  if (DialogRecord* r = host->recorder().find(serial)) r->closed = true;
  return chosen;
}

std::string RunFileDialog(const FileDialogRequest& request) {
  FileDialogRequest one = request;
  one.multiple = false;
  std::vector<std::string> chosen = RunFileDialogSelection(one);
  return chosen.empty() ? std::string() : std::move(chosen.front());
}

}  // namespace platform
