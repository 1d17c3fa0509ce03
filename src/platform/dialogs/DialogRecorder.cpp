/*
 * Keeps the records of dialogs shown and hands out scripted answers in the order they were pushed.
 * Lookups by item return the first match, or an empty text or null.
 */
#include "platform/dialogs/DialogRecorder.h"

namespace platform {
namespace {

std::string textOf(const std::vector<std::pair<int, std::string>>& texts, int item) {
  for (const auto& [n, text] : texts)
    if (n == item) return text;
  return {};
}

}  // namespace

std::string DialogRecord::staticText(int item) const { return textOf(staticTexts, item); }
std::string DialogRecord::editText(int item) const { return textOf(editTexts, item); }

const DialogRecord::Control* DialogRecord::control(int item) const {
  for (const Control& c : controls)
    if (c.item == item) return &c;
  return nullptr;
}

std::string DialogRecord::allStaticText() const {
  std::string all;
  for (const auto& [n, text] : staticTexts) {
    if (!all.empty()) all += '\n';
    all += text;
  }
  return all;
}

std::uint64_t DialogRecorder::open(DialogRecord record) {
  record.serial = nextSerial_++;
  records_.push_back(std::move(record));
  return records_.back().serial;
}

// Searches from the newest record. The pointer holds only until the next open or clear, since the
// vector may move its records, so callers should keep the serial instead.
DialogRecord* DialogRecorder::find(std::uint64_t serial) {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->serial == serial) return &*it;
  return nullptr;
}

std::optional<DialogAnswer> DialogScript::take() {
  if (answers_.empty()) return std::nullopt;
  DialogAnswer a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

}  // namespace platform
