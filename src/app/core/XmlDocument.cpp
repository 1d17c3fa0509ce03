#include "app/core/XmlDocument.h"

#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::XML {

namespace {

// Decoding walks the table in this order, so "&amp;lt;" becomes "<".
constexpr std::pair<const char*, const char*> kEntities[] = {
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""},
};

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), to);
}

struct FileCloser {
  TKVFile* file;
  ~FileCloser() {
    file->Close();
    file->Release();
  }
};

struct ParserFree {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

const std::string& NodeAttributes::operator[](const std::string& name) const {
  static const std::string empty;
  auto found = find(name);
  return found == end() ? empty : found->second;
}

int NodeAttributes::getAttributes(const char** attributes, std::map<std::string, std::string>* out) {
  int count = 0;
  for (const char** a = attributes; a && a[0]; a += 2) {
    if (!a[1]) continue;
    ++count;
    if (out) out->emplace(a[0], a[1]);
  }
  return count;
}

int NodeAttributes::getAttributes(const char** attributes, std::map<std::wstring, std::wstring>* out) {
  int count = 0;
  for (const char** a = attributes; a && a[0]; a += 2) {
    if (!a[1]) continue;
    ++count;
    if (out) out->emplace(utf8_to_w(a[0]), utf8_to_w(a[1]));
  }
  return count;
}

NodeChildren::~NodeChildren() {
  for (auto& [name, child] : *this) delete child;
}

Node* NodeChildren::first() {
  cursor_ = begin();
  return cursor_ == end() ? nullptr : cursor_->second;
}

Node* NodeChildren::next() {
  if (cursor_ == end()) return first();
  ++cursor_;
  return cursor_ == end() ? nullptr : cursor_->second;
}

Node* NodeChildren::firstOf(const std::string& name) {
  cursor_ = find(name);
  return cursor_ == end() ? nullptr : cursor_->second;
}

Node* NodeChildren::nextOf(const std::string& name) {
  if (cursor_ == end()) return firstOf(name);
  for (++cursor_; cursor_ != end(); ++cursor_)
    if (cursor_->first == name) return cursor_->second;
  return nullptr;
}

void Node::processXMLString(std::string& text, bool encode) {
  for (const auto& [entity, character] : kEntities) {
    if (encode) replace_all(text, character, entity);
    else replace_all(text, entity, character);
  }
}

Document::~Document() { clear(); }

void Document::clear() {
  // During a build `root` is the current node: climb to the top before deleting.
  Node* top = root;
  while (top && top->parent) top = top->parent;
  delete top;
  root = nullptr;
}

bool Document::load(const TKVStringUTF8& path) {
  clear();
  if (parseXML(nullptr, path, XMLTagStart, XMLTagEnd, this)) return true;
  clear();  // a partial tree is no answer
  return false;
}

void XMLCALL Document::XMLTagStart(void* userData, const char* name, const char** attributes) {
  auto* doc = static_cast<Document*>(userData);
  auto* node = new Node;
  node->name = name;
  NodeAttributes::getAttributes(attributes, &node->attributes);
  if (doc->root) {
    node->parent = doc->root;
    doc->root->children.emplace(node->name, node);
  }
  doc->root = node;
}

void XMLCALL Document::XMLTagEnd(void* userData, const char*) {
  auto* doc = static_cast<Document*>(userData);
  if (doc->root && doc->root->parent) doc->root = doc->root->parent;
}

void get_XML_buffer(XML_Parser parser, TKVFile* file, unsigned long, long chunk, unsigned long* offset,
                    unsigned long* bytesRead, unsigned long length) {
  if (!parser || !file || !offset || !bytesRead || chunk <= 0) return;
  void* buffer = XML_GetBuffer(parser, static_cast<int>(chunk));
  if (!buffer || *offset >= length) return;
  const unsigned long wanted = std::min<unsigned long>(static_cast<unsigned long>(chunk), length - *offset);
  unsigned long actual = 0;
  file->Read(buffer, wanted, &actual);
  *bytesRead = actual;
  *offset += actual;
}

bool parseXML(XML_Parser parser, const TKVStringUTF8& path, XML_StartElementHandler start,
              XML_EndElementHandler end, void* userData) {
  std::unique_ptr<XML_ParserStruct, ParserFree> own;
  if (!parser) {
    own.reset(XML_ParserCreate("ISO-8859-1"));
    if (!own) return false;  // nothing was parsed: that is no success
    parser = own.get();
  }
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  if (!file) return false;
  file->SetWithFullPathName(path, false);
  file->SetPermissions(IKVFile::kRead);
  if (file->Open() != 0) {
    file->Release();
    return false;
  }
  FileCloser closer{file};
  unsigned long length = 0;
  file->GetSize(length);
  XML_SetElementHandler(parser, start, end);
  XML_SetUserData(parser, userData);
  unsigned long offset = 0;
  for (;;) {
    unsigned long read = 0;
    get_XML_buffer(parser, file, 0, kXMLPiece, &offset, &read, length);
    const bool final = offset >= length;
    if (XML_ParseBuffer(parser, static_cast<int>(read), final) == XML_STATUS_ERROR) return false;
    if (final) break;
    if (read == 0) return false;  // the file ended before its length said
  }
  return true;
}

}  // namespace Vonti::Tessary::XML
