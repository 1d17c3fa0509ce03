// The events the quick reader hands for a plain XML document, kept by the build in a file beside
// it: a start can hand them on again without scanning the document. The form is taken only while
// the document's size and 64-bit hash are the ones it was made from and its own bytes are whole;
// otherwise nothing is handed on and the caller reads the document as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kvcore/xml/PlainXmlScan.h"

namespace kvcore::xml {

// The compiled form's name is the document's with this added.
inline constexpr const char* kCompiledEventsSuffix = ".events";

// The hash the form keeps of the document and of its own words after the four of its head (the
// tag, the document's size, its hash and the hash of the rest).
std::uint64_t CompiledEventsHash(std::string_view bytes);

// The compiled form of `document`; false, `out` empty, when the quick reader declines it.
bool CompileXmlEvents(std::string_view document, std::string& out);

// Hands `handlers` the events `compiled` holds, each with its place in `document`, as
// ScanPlainXml(document) would. False, with no handler called, when `compiled` is damaged or was
// made from other bytes than `document`'s.
bool ReplayXmlEvents(std::string_view compiled, std::string_view document, const PlainXmlHandlers& handlers);

// The same with the compiled form read from `path`; false too when it cannot be read.
bool ReplayXmlEventsFile(const std::string& path, std::string_view document,
                         const PlainXmlHandlers& handlers);

}  // namespace kvcore::xml
