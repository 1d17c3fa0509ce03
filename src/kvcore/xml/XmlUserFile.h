// A user's XML file (preferences, lists, workspace layout) read into a TinyXML document: only a
// regular file of at most its cap, nested no deeper than the program's files are.
#pragma once

#include <string>

#include <tinyxml.h>

#include "kvcore/files/KVUserFile.h"

// kRead: the document holds the whole file. kRefused: the problem says why; the document holds
// what could be read of a file that parsed only in part, nothing for a file not parsed at all.
UserFileOutcome LoadUserXml(std::string const& path, TiXmlDocument& document,
                            TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
// The same for bytes already read: kRead or kRefused.
UserFileOutcome ParseUserXml(std::string bytes, TiXmlDocument& document,
                             TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
