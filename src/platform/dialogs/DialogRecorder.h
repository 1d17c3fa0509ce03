#pragma once
// What tests and unattended runs see of dialogs: a record of every dialog and
// alert shown, and a queue of scripted answers that dialogs take instead of
// waiting for a user when the backend delivers no live input.

#include "base/DialogTemplate.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Dialog;

struct DialogRecord {
  std::int16_t templateId = 0;
  DialogKind kind = DialogKind::Dialog;
  std::string title;
  // Static texts (item number, text with ^0 to ^3 substituted) as last shown.
  std::vector<std::pair<int, std::string>> staticTexts;
  // Edit texts (item number, text) when the dialog closed.
  std::vector<std::pair<int, std::string>> editTexts;
  // Pop-ups and check boxes (item number, a check box's title, a pop-up's items, the value, and
  // whether it could be used) as last shown.
  struct Control {
    int item = 0;
    std::string title;
    std::vector<std::string> items;
    int value = 0;
    bool enabled = true;
    int width = 0;  // file dialogs' custom controls: as placed
  };
  std::vector<Control> controls;
  int itemHit = 0;           // the last item hit; 0 when none was
  bool closed = false;       // the dialog has gone
  int automaticAnswers = 0;  // items hit by the script or taken as the default
  std::uint64_t serial = 0;  // set by the recorder, unique in the run

  // The static text of an item, or empty.
  std::string staticText(int item) const;
  std::string editText(int item) const;
  // The control of an item, or null.
  const Control* control(int item) const;
  // All static texts joined by "\n", for matching a message anywhere in the box.
  std::string allStaticText() const;
};

class DialogRecorder {
 public:
  // Every dialog shown, oldest first.
  const std::vector<DialogRecord>& records() const { return records_; }
  const DialogRecord* last() const { return records_.empty() ? nullptr : &records_.back(); }
  void clear() { records_.clear(); }

  // Used by dialogs: a new record (returns its serial) and, while it has not
  // been cleared away, the record itself.
  std::uint64_t open(DialogRecord record);
  DialogRecord* find(std::uint64_t serial);

 private:
  std::vector<DialogRecord> records_;
  std::uint64_t nextSerial_ = 1;
};

// One scripted answer for the next dialog that asks: first the texts are typed
// (each replacing the whole text of its edit-text item), then each item of
// `hits` is hit in turn, one per call of the dialog's modal loop.
struct DialogAnswer {
  std::int16_t templateId = 0;  // the dialog expected; 0 accepts any
  std::vector<std::pair<int, std::string>> typing;
  std::vector<int> hits;
  // Pop-up entries (from 1) and check box values set after the typing, in order (file dialogs).
  std::vector<std::pair<int, int>> choices;
  // Buttons pressed by their captions, after the hits (the framework's dialogs).
  std::vector<std::string> presses;
  // Looks at the running dialog, each once the hits before it have been taken, with the dialog
  // and the windows behind it drawn: a test takes the screen there, or queues events that the
  // dialog handles before the next hit.
  std::vector<std::pair<std::size_t, std::function<void(Dialog&)>>> looks;

  static DialogAnswer press(std::string caption) {
    DialogAnswer a;
    a.presses.push_back(std::move(caption));
    return a;
  }
  static DialogAnswer hit(int item, std::int16_t expectTemplate = 0) {
    DialogAnswer a;
    a.templateId = expectTemplate;
    a.hits.push_back(item);
    return a;
  }
  DialogAnswer& type(int item, std::string text) {
    typing.emplace_back(item, std::move(text));
    return *this;
  }
  DialogAnswer& choose(int item, int value) {
    choices.emplace_back(item, value);
    return *this;
  }
  DialogAnswer& thenHit(int item) {
    hits.push_back(item);
    return *this;
  }
  DialogAnswer& thenLook(std::function<void(Dialog&)> look) {
    looks.emplace_back(hits.size(), std::move(look));
    return *this;
  }
};

class DialogScript {
 public:
  void push(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
  bool empty() const { return answers_.empty(); }
  std::size_t size() const { return answers_.size(); }
  void clear() { answers_.clear(); }
  std::optional<DialogAnswer> take();

 private:
  std::deque<DialogAnswer> answers_;
};

}  // namespace platform
