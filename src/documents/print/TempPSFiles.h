// The names of the PostScript print files: "ps_print<n>.ps" in a private folder of this run
// (mode 0700, made under $TMPDIR, else /tmp), n rotating through 1, 2, 3, 4, 0, so that at most
// five print files exist at a time. At exit the five are deleted and the folder removed.
#pragma once

#include <string>

class TempPSFiles {
 public:
  // Puts the next name of the rotation into `path` (capacity bytes with the terminator) and
  // deletes a file of that name. Returns 0, or the errno of a failed deletion; with an empty
  // path, ENAMETOOLONG when the name does not fit and ENOENT when the folder cannot be made.
  static int GetTempFileName(char* path, int capacity);
  // The private folder, made on first use; empty when it cannot be made.
  static const std::string& Folder();
  // The rotation starts again from 1 (tests).
  static void RestartRotation();

  // The one instance lives in TempPSFiles.cpp; its end is the exit-time clean-up.
  TempPSFiles() = default;
  ~TempPSFiles();
  TempPSFiles(const TempPSFiles&) = delete;
  TempPSFiles& operator=(const TempPSFiles&) = delete;
};
