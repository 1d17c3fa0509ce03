/*
 * Holds the settings in one table keyed by picture address, where a missing entry reads as the
 * defaults.
 */
#include "picture/PictureWrap.h"

#include <unordered_map>

namespace {

std::unordered_map<const picture*, picture_wrap>& wraps() {
  static std::unordered_map<const picture*, picture_wrap> table;
  return table;
}

}  // namespace

picture_wrap wrap_of(const picture* p) {
  if (wraps().empty()) return {};  // the common case costs no lookup
  const auto it = wraps().find(p);
  return it == wraps().end() ? picture_wrap{} : it->second;
}

void set_wrap(const picture* p, const picture_wrap& wrap) {
  if (!p) return;
  // Switching wrapping off does not erase by itself: with enabled false and shift 8 the entry
  // stays.
  if (!wrap.enabled && wrap.mode == 0 && wrap.shift == 0 && wrap.extra[0] == 0 && wrap.extra[1] == 0)
    wraps().erase(p);
  else wraps()[p] = wrap;
}

void forget_wrap(const picture* p) { wraps().erase(p); }
