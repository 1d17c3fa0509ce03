#pragma once
// The faces the program can find by name without fontconfig: those of its own font folders (handed
// over to the font setup) and the interface font's files. Their names are read from the files with
// FreeType, once for a set of folders, so that text drawn at start-up in the program's own faces
// needs neither fontconfig's configuration nor the list of every installed face. A file is read
// when a question first needs it: a name found in the first file leaves the others unread.

#include <deque>
#include <string>
#include <vector>

#include "kvcore/fonts/KVFontBackend.h"

namespace kvcore {

struct ProgramFace {
  KVFaceRecord record;
  std::vector<std::string> families;  // every family name the face gives, record.family first
};

// The interface font's files, regular first then bold: the faces of the interface's text.
const std::vector<std::string>& InterfaceFontFiles();

// The faces of the own font folders (sub-folders included, in name order), then those of the
// interface font files; files that are not fonts are left out. (A face stays where it is while
// more files are read.)
const std::deque<ProgramFace>& ProgramFaces();

// The program face a name asks for, compared as the font list compares it (its full name, else its
// family; case does not count); null when none has it.
const ProgramFace* ProgramFaceNamed(const std::string& name);

// The file and face index of a family number's plain face (else its first face) as the font list
// gives it, when the program faces settle it: a classic family they have, or a number below the
// other families' that no family has (it gets the default font's family, the system family).
// False when only the list of every installed font can say.
bool ProgramPlainFace(short family, std::string& file, int& index);

// Whether a face gives `family` among its family names (case does not count).
bool HasFamily(const ProgramFace& face, const std::string& family);

}  // namespace kvcore
