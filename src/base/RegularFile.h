// Opening a file of the user's for reading only when it is a plain file. A named pipe or a device
// given a file's name would make an ordinary open wait for ever (or read what never ends): the
// open here never waits, and the type is taken from the opened file itself, so nothing can be
// swapped in between a look and the open.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace platform {

// A descriptor for reading (close-on-exec; a plain file's reads wait for the disk whatever its
// flags say), or -1 with errno set: the open's own errno, EISDIR for a folder, ENODEV for anything
// else that is not a plain file. `opened`, when given, gets the opened file's status.
int OpenRegularFile(const std::string& path, struct stat* opened = nullptr);

// The same as a stdio stream opened "rb"; null with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);

// Why an open above failed, in words, from its errno.
std::string OpenErrorText(int error);

}  // namespace platform
