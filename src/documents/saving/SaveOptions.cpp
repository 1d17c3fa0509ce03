/*
 * Moves save settings between a document, the save dialog and the settings file. SaveDlgOptions
 * copies the document's type, name and folder into two records: the dialog's answer goes into one,
 * and the other stays as it was so that a cancelled save can be undone. TypeList is built once
 * from kTypeList, on first use, and serves the lookups by either kind of type.
 */
#include "documents/saving/SaveOptions.h"

#include <cstring>

#include "base/ResourceStore.h"
#include "documents/DocumentsHooks.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"

bool has_save_writer(short saveType) {
  for (TypeListEntry const& entry : kTypeList)
    if (entry.saveType == saveType) return true;
  return false;
}

TypeList::TypeList() {
  // Keeps the order of kTypeList, which must not outgrow the 20 slots of entries_.
  for (TypeListEntry const& entry : kTypeList)
    if (has_save_writer(entry.saveType)) entries_[count_++] = entry;
}

TypeList const& TypeList::instance() {
  static TypeList const list;
  return list;
}

TypeListEntry const* TypeList::byFileType(std::uint32_t fileType) const {
  for (TypeListEntry const& entry : entries())
    if (entry.fileType == fileType) return &entry;
  return nullptr;
}

TypeListEntry const* TypeList::bySaveType(short saveType) const {
  for (TypeListEntry const& entry : entries())
    if (entry.saveType == saveType) return &entry;
  return nullptr;
}

short document_save_type(canvas const* doc) {
  return doc && doc->file_type ? doc->file_type->GetFileType() : kSaveNative;
}

void set_document_save_type(canvas* doc, short saveType) {
  if (doc && doc->file_type) doc->file_type->SetFileType(saveType);
}

SaveDlgOptions::SaveDlgOptions(canvas* doc, char const* titleKey)
    : title(Vonti::Tessary::Framework::String::Table::instance().getString(std::string(titleKey))),
      changedAtStart(doc && bool(doc->changed)) {
  if (doc) {
    initial.saveType = document_save_type(doc);
    initial.saveUncompressed = doc->save_uncompressed ? 1 : 0;
    initial.fileName = doc->getFileName();
    initial.folder = doc->getPathPOSIX();
  }
  // The reply starts as a copy, so whatever the dialog leaves alone keeps the document's value.
  reply = initial;
}

void SaveDlgOptions::apply(canvas* doc, DlgData const& data) const {
  if (!doc) return;
  set_document_save_type(doc, data.saveType);
  doc->save_uncompressed = data.saveUncompressed ? 1 : 0;
  doc->setFileName(data.fileName);
  doc->setPathPOSIX(data.folder);
}

void SaveDlgOptions::applyInitial(canvas* doc) const {
  if (!doc) return;
  apply(doc, initial);
  // Comes last, so that the flag ends as it was at the start whatever the setters in apply do to
  // it.
  doc->changed = changedAtStart;
}

file_save_settings filesave_settings_from(std::span<std::uint8_t const> bytes) {
  file_save_settings settings;
  // Six shorts take 12 bytes: 11 bytes leave all the defaults in place rather than a mixture, and
  // bytes after the twelfth are ignored.
  if (bytes.size() >= sizeof settings.values)
    std::memcpy(settings.values, bytes.data(), sizeof settings.values);
  return settings;
}

void read_filesave_settings(file_save_settings* settings) {
  if (!settings) return;
  *settings = file_save_settings{};
  auto const settingsFile = documents_hooks().settings_file;
  std::int16_t const file = settingsFile ? settingsFile() : std::int16_t(-1);
  if (file < 0) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  std::int16_t const previous = store.CurrentFile();
  if (store.UseFile(file) != 0) return;
  platform::ResourceHandle const res = store.GetOneIndexed(kFileSaveSettingsType, 1);
  if (res) *settings = filesave_settings_from(res->data);
  // The current resource file is shared by the whole program, so the one in use before is selected
  // again, found resource or not.
  if (previous >= 0) store.UseFile(previous);
}
