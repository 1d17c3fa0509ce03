// Writing a print job into the file the user chose, all or nothing: the bytes go into a
// temporary beside the destination, which takes the destination's name only when it is whole.
// On any failure the temporary is removed and a file already at the destination is untouched.
#pragma once

#include <functional>
#include <string>

// Copies `source` to `destination`.
bool CopyIntoPlace(const std::string& source, const std::string& destination);
// `write` fills the temporary it is given (an empty file) and says whether it succeeded.
bool ConvertIntoPlace(const std::string& destination, const std::function<bool(const std::string&)>& write);
