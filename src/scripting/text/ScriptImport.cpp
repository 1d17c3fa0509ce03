/*
 * Turns script text into tokens and tokens back into text, with two loops around the same handlers
 * called in different modes. Import reads a line, looks up its first keyword and gives the rest of
 * the line to that entry's handler together with the writer; export reads a token header and gives
 * it to the token's handler together with the reader. Both loops lean on shared state (stream,
 * keyword buckets, line count, parse error, output file), so an import must reach one of its two
 * cleanup paths before another starts.
 */
#include "scripting/text/ScriptImport.h"

#include <fstream>
#include <memory>
#include <string>

#include "base/ParamText.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/KeywordLookup.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

void progress_start(short title) {
  if (script_session_hooks().progress_start) script_session_hooks().progress_start(title);
}

// True when the user stopped the work.
bool progress_fraction(double fraction, bool allow_abort) {
  // Clamped at both ends before narrowing, since a value outside 16 bits would wrap and make the
  // progress jump.
  const double scaled = fraction < 0 ? 0 : fraction;
  const auto value = static_cast<std::uint16_t>(scaled >= 65535.0 ? 65535 : static_cast<long>(scaled));
  // Without an installed hook the answer is false, so the work runs on.
  return script_session_hooks().progress_fraction &&
         script_session_hooks().progress_fraction(value, allow_abort);
}

void progress_done() {
  if (script_session_hooks().progress_done) script_session_hooks().progress_done();
}

// The stream of the import in progress; it lives as long as the import.
std::unique_ptr<std::ifstream>& import_stream() {
  // Held outside the import function so that the error exit can close the file too.
  static std::unique_ptr<std::ifstream> stream;
  return stream;
}

// Gives progress units per byte: for 1000 bytes the scale is 65.535, and position 500 reports
// 32767. Measuring moves the stream to its end, so it must be rewound before the first line is
// read. An empty or unmeasurable file gives 0, and the progress stays at its start.
double stream_scale(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  return length > 0 ? 65535.0 / static_cast<double>(length) : 0.0;
}

std::string index_string(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

}  // namespace

// The failed exits taken once the stream is installed come through here, and the callers return
// its result directly.
bool text_file_to_session_error(short code) {
  progress_done();
  if (code > 0) {
    platform::setParamText(0, index_string(kScriptTextErrorList, code));
    platform::setParamText(1, std::to_string(lnumber));
    platform::setParamText(2, script_parse_error().expected);
    platform::setParamText(3, script_parse_error().found);
    scripting_stop_alert(kAlertScriptTextError);
  }
  term_scriptin_hash_table();
  // The line reader's pointer is cleared before the stream it points to is destroyed.
  term_scriptin_stream();
  import_stream().reset();
  return false;
}

bool text_file_to_session(session_channel* channel, const char* path) {
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) return false;
  // The local pointer still owns the file here, so an early return closes it without the error
  // exit.
  if (!init_parsing() || !init_scriptin_hash_table()) return false;
  import_stream() = std::move(in);
  std::ifstream& stream = *import_stream();
  init_scriptin_stream(stream);
  const double scale = stream_scale(stream);
  progress_start(kTitleImportingScript);
  reset_script_parse_error();
  char line[kScriptLineBuffer];
  for (;;) {
    // Tested at the top of the loop, so an abort raised while a line was handled ends the import
    // even when its handler returned true.
    if (err_abort) return text_file_to_session_error(err_code);
    // Counted before the read and for blank lines as well, so that an error names the line just
    // read.
    ++lnumber;
    if (!getline_scriptin(stream, line, kScriptLineLength)) {
      term_scriptin_hash_table();
      term_scriptin_stream();
      import_stream().reset();
      progress_done();
      return true;
    }
    const std::streamoff at = stream.tellg();
    if (progress_fraction(static_cast<double>(at < 0 ? 0 : at) * scale, true))
      return text_file_to_session_error(0);
    char* cursor = line;
    const char first = skwhit(&cursor);
    if (first == kScriptLineEnd || first == 0) continue;
    char keyword[kIdentifierLength + 1];
    if (!getid(&cursor, keyword, false)) return text_file_to_session_error(kParseErrorNoKeyword);
    short index = 0;
    if (!lookup_opcode(keyword, &index)) return text_file_to_session_error(kParseErrorUnknownKeyword);
    const keyword_entry& entry = script_tables()->kw_table[static_cast<std::size_t>(index)];
    if (!entry.handler) return text_file_to_session_error(0);
    // The cursor stands behind the keyword. A handler may take further lines from the stream
    // through continuation_line, and the next turn then goes on after them.
    if (!entry.handler(kHandlerParseText, channel, nullptr, &cursor, entry.alternate != 0))
      return text_file_to_session_error(err_code);
  }
}

void script_output_eof(const char* text) { script_output(text); }

void session_channel_to_text(session_channel* reader, std::int32_t size, std::FILE* file,
                             bool final_newline) {
  script_output_file() = file;
  const double scale = size > 0 ? 65535.0 / static_cast<double>(size) : 0.0;
  progress_start(kTitleExportingScript);
  for (;;) {
    token_header header{};
    // The end of the data and a failed read both leave the loop here, and the closing steps below
    // still run.
    if (session_get_bytes(reader, &header, sizeof header, kValueHeader) != kReadOk) break;
    // Stopping is not offered during an export, so the answer is dropped.
    progress_fraction(static_cast<double>(get_session_offset(reader)) * scale, false);
    // Parameter changes go to their parameter's handler, and only with the width it registered.
    const script_handler handler = handler_for_token(header);
    if (!handler) break;
    if (!handler(kHandlerPrintText, reader, &header, nullptr, false)) break;
  }
  // Has to come before the output file is cleared below.
  if (final_newline) script_output_eof("\n");
  progress_done();
  script_output_file() = nullptr;
}

void session_to_text_file(short index, short mode, std::FILE* file, bool final_newline) {
  const short storage = scripting_state().session_storage_type;
  unsigned char name[256] = {};
  session_channel* reader = session_init(storage, index, mode, name);
  if (!reader) return;
  session_channel_to_text(reader, get_session_size(index, mode), file, final_newline);
  // This releases the buffer but not the record, which is why the delete follows.
  session_term(reader);
  delete reader;
}
