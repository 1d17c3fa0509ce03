/*
 * Turns a document's stored path into checked file and folder locations, and deletes its file. The
 * getters return a status code and fill the caller's string; they differ in how much must already
 * exist on disk.
 */
#include "app/files/DocumentLocations.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/files/EzFiles.h"
#include "app/core/Volumes.h"
#include "picture/model/Canvas.h"

namespace {

constexpr std::size_t kMaxPathBytes = 5000;

bool is_folder(const std::string& path) {
  struct stat s {};
  return !path.empty() && ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Anything that exists and is not a folder counts; stat follows symbolic links, so a link is
// judged by its target.
bool is_file(const std::string& path) {
  struct stat s {};
  return !path.empty() && ::stat(path.c_str(), &s) == 0 && !S_ISDIR(s.st_mode);
}

}  // namespace

short getCanvasFSRef(const canvas* doc, std::string* path) {
  if (!doc || !path) return kLocationBadParam;
  const std::string full = doc->getFullPathPOSIX();
  if (!is_file(full)) return kEzNotFound;
  *path = full;
  return kEzNoErr;
}

short getCanvasFSSpecUsingPath(const canvas* doc, std::string* path) {
  if (!doc || !path) return kLocationBadParam;
  const std::string full = doc->getFullPathPOSIX();
  // Only the length is checked, so a path whose file does not exist still succeeds.
  if (full.size() > kMaxPathBytes) return kEzBadName;
  *path = full;
  return kEzNoErr;
}

short getCanvasParentFSRef(const canvas* doc, std::string* folder) {
  if (!doc || !folder) return kLocationBadParam;
  const std::string path = doc->getPathPOSIX();
  if (!is_folder(path)) return kLocationNoFolder;
  *folder = path;
  return kEzNoErr;
}

short getCanvasFSSpec(const canvas* doc, std::string* path) {
  if (!doc || !path) return kLocationBadParam;
  std::string folder;
  if (const short r = getCanvasParentFSRef(doc, &folder); r != kEzNoErr) return r;
  const std::string name = doc->getFileName();
  if (name.empty() || name.find('/') != std::string::npos) return kEzBadName;
  *path = doc->getFullPathPOSIX();
  // The path is filled in even when kEzNotFound is returned, so a caller can use it for a file yet
  // to be created.
  return is_file(*path) ? kEzNoErr : kEzNotFound;
}

short setCanvasParentFromFSSpec(canvas* doc, const std::string& folder) {
  if (!doc) return kLocationBadParam;
  // Checked first, so a refused folder leaves the document's path unchanged.
  if (!is_folder(folder)) return kLocationNoFolder;
  doc->setPathPOSIX(TKVStringUTF8(folder.c_str()));
  return kEzNoErr;
}

short delete_canvas_file(canvas& doc) {
  std::string path;
  if (const short r = getCanvasFSRef(&doc, &path); r != kEzNoErr) return r;
  if (::unlink(path.c_str()) != 0) return ez_error(errno);
  // The file is already gone here; an error returned from this point concerns the flush.
  return flush_volume(doc.getPathPOSIX());
}
