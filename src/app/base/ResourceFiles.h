// Helpers over the program's resource files: open, create, add, read and count
// resources, each leaving the current resource file as it found it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"

using platform::ResType;

// Makes `file` the current resource file for its lifetime and then restores
// the file that was current before: the platform base's one scope.
using ResourceHelper = platform::CurrentResourceFileScope;

// Permissions (platform::ResourcePermission values).
enum : short { kPermDefault = 0, kPermRead = 1, kPermWrite = 2, kPermReadWrite = 3 };

// Opens a resource file (an already open one gives its number again and is
// not opened twice). The opened file becomes the current one, as a newly
// opened resource file does. -1 when it cannot be opened.
short open_resource_file(const std::string& path, short permission);
short open_resource_file(const std::string& folder, const std::string& name, short permission);

// Creates an empty resource file; 0 or an error code (an existing file gives kResDuplicateFile).
short create_resource_file(const std::string& path);

// Adds `data` as resource (type, id, name) of `file` and writes the file.
// A negative id is replaced by a free one (stored back in `id`). An id that the
// file already uses fails unless `replace`, which removes the old resource
// first. `data` is emptied once stored. False when nothing was stored.
bool add_resource(short file, std::vector<std::uint8_t>& data, ResType type, short& id, const char* name,
                  bool replace);
bool add_resource(short file, long size, const void* bytes, ResType type, short& id, const char* name,
                  bool replace);

// Copies `size` bytes of resource (type, id) of `file` alone into `bytes`;
// `name`, when given, receives its name. False when the file or resource is
// missing or the resource holds fewer than `size` bytes.
bool read_resource(short file, long size, void* bytes, ResType type, int id, std::string* name);
// The same by name when `useName`, else by id.
bool _read_resource(short file, long size, void* bytes, ResType type, const char* byName, int id,
                    std::string* name, bool useName);

// The number of resources of `type` in `file` and the files opened before it.
short count_resources(short file, ResType type);
