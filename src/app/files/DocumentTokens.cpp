/*
 * Lets a script switch the current document or choose the clone source by naming an open document.
 * Each token has one handler, and its mode argument picks the stage: registering the handler,
 * parsing a text line into a token, printing a token as text, or playing it back. Both handlers
 * share the two text helpers and the lookup by file name, and names travel between them as a
 * length byte followed by the text.
 */
#include "app/files/DocumentTokens.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/brushes/clone/CloneSource.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The shared text forms: parse a quoted name into the token, print it back.
bool parse_name(session_channel* channel, std::uint16_t token, char** text) {
  unsigned char name[256];
  // The line must end right after the quoted name before anything is recorded, so a line with
  // trailing text fails without leaving a token behind.
  if (!input_qstring(text, name) || !assure_eol(text)) return false;
  rec_pascal_string_direct(channel, token, name);
  return true;
}

bool print_name(session_channel* channel, token_header* header, const char* keyword) {
  unsigned char name[256];
  if (session_get_pstring(channel, header, name) != kReadOk) return false;
  // The length byte, not a closing zero, ends the text: the bytes 3, a, b, c print as change_file
  // "abc".
  const std::string line =
      std::string(keyword) + " \"" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "\"\n";
  script_output(line.c_str());
  return true;
}

}  // namespace

canvas* open_document_named(const unsigned char* name) {
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  for (canvas* doc : open_documents())
    if (doc && doc->getFileName().ToUTF8() == wanted) return doc;
  return nullptr;
}

bool proc_change_file(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kChangeFileToken, proc_change_file);
      return true;
    case kHandlerParseText:
      return parse_name(channel, kChangeFileToken, text);
    case kHandlerPrintText:
      return print_name(channel, header, "change_file");
    case kHandlerPlayBack: {
      unsigned char name[256];
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      // A name no open document has is not an error: the current document stays.
      if (canvas* doc = open_document_named(name)) make_buffer_active(doc);
      // The token is recorded with the name as it was read, whether or not an open document
      // matched it.
      rec_pascal_string(kChangeFileToken, name);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_set_clone_source(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kSetCloneSourceToken, proc_set_clone_source);
      return true;
    case kHandlerParseText:
      return parse_name(channel, kSetCloneSourceToken, text);
    case kHandlerPrintText:
      return print_name(channel, header, "set_clone_source");
    case kHandlerPlayBack: {
      unsigned char name[256];
      if (session_get_pstring(channel, header, name) != kReadOk) return false;
      // No movie is ever the clone source here, so a script applied to movie frames takes it too.
      if (canvas* doc = open_document_named(name)) make_clone_source(doc);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> document_script_handlers() {
  // Static because the returned span only points at the array, which must outlive the call.
  static constexpr std::array<script_handler, 2> handlers = {proc_change_file, proc_set_clone_source};
  return handlers;
}
