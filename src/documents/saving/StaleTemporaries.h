// The temporaries that saves killed half-way leave in a folder ("Page_saving_001" and the hidden
// ".Page_saving_001.XXXXXX" of the native writer): the next save into the folder removes them,
// unless another Jotterine is saving there at that moment.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Held for the whole of one save: a shared lock on the folder, so that no other Jotterine takes
// this save's temporary for a stale one. Made, it first removes the stale temporaries when no
// other save holds the folder. A folder that cannot be locked is saved in without either.
class FolderSaveLock {
 public:
  // `isTemporary` tells the program's temporary names (without the hidden writer's dot and letters).
  FolderSaveLock(std::string const& folder, std::function<bool(std::string_view)> const& isTemporary);
  ~FolderSaveLock();
  FolderSaveLock(FolderSaveLock const&) = delete;
  FolderSaveLock& operator=(FolderSaveLock const&) = delete;

  int removed() const { return removed_; }  // how many stale temporaries went

 private:
  int fd_ = -1;
  int removed_ = 0;
};

// Whether `name` is one `prefix` + three digits end: the temporary names of saves.
bool IsSaveTemporaryName(std::string_view name, std::string_view prefix);
