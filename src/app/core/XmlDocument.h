// The program's thin layer over Expat: a file fed to the parser in 1024-byte pieces with the
// caller's start- and end-tag handlers, a small tree of elements for callers that want the whole
// file, the five predefined entities, and the attribute-list helpers of other Expat handlers.
#pragma once

#include <expat.h>

#include <map>
#include <memory>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"

class TKVFile;

namespace Vonti::Tessary::XML {

inline constexpr long kXMLPiece = 1024;

class NodeAttributes : public std::map<std::string, std::string> {
 public:
  // The value, or an empty string for a missing attribute.
  const std::string& operator[](const std::string& name) const;
  // The pairs of an Expat attribute list whose value is not null; the first of a repeated name wins.
  static int getAttributes(const char** attributes, std::map<std::string, std::string>* out);
  static int getAttributes(const char** attributes, std::map<std::wstring, std::wstring>* out);
};

struct Node;

// Children by element name, in document order among equal names; owns them. The cursor walks them.
class NodeChildren : public std::multimap<std::string, Node*> {
 public:
  NodeChildren() : cursor_(end()) {}
  ~NodeChildren();
  NodeChildren(const NodeChildren&) = delete;
  NodeChildren& operator=(const NodeChildren&) = delete;

  Node* first();
  Node* next();
  Node* firstOf(const std::string& name);
  Node* nextOf(const std::string& name);

 private:
  iterator cursor_;
};

struct Node {
  std::string name;
  NodeAttributes attributes;
  NodeChildren children;
  Node* parent = nullptr;

  // Entities to characters (`encode` false) or characters to entities (true).
  static void processXMLString(std::string& text, bool encode);
};

class Document {
 public:
  Document() = default;
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads the file into a new tree. False for a missing file or a malformed document, and no tree
  // is left then.
  bool load(const TKVStringUTF8& path);

  static void XMLCALL XMLTagStart(void* userData, const char* name, const char** attributes);
  static void XMLCALL XMLTagEnd(void* userData, const char* name);

  Node* root = nullptr;

 private:
  void clear();
};

// Parses the file with the handlers. A null parser: one is made (encoding "ISO-8859-1") and freed
// afterwards; a parser that cannot be made gives false. Otherwise the caller's is used and kept.
bool parseXML(XML_Parser parser, const TKVStringUTF8& path, XML_StartElementHandler start,
              XML_EndElementHandler end, void* userData);
// Reads the next piece (at most `chunk` bytes) of the file into the parser's buffer.
void get_XML_buffer(XML_Parser parser, TKVFile* file, unsigned long ignored, long chunk,
                    unsigned long* offset, unsigned long* bytesRead, unsigned long length);

}  // namespace Vonti::Tessary::XML
