// The rows a token's handler describes to the script list when the token's row is opened,
// collected in order instead of shown.
#pragma once

#include <string>
#include <vector>

#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace effecttest {

struct ListedRow {
  std::uint16_t kind;
  std::int32_t offset;
  std::string label;
};

// Opens `token` (its bytes) in the script list through `handler`: the rows it lists, and whether
// it read every value; nothing listed when the handler refuses it.
inline std::vector<ListedRow> RowsOf(script_handler handler, const Bytes& token, bool* readAll = nullptr) {
  static std::vector<ListedRow>* rows = nullptr;
  std::vector<ListedRow> out;
  rows = &out;
  ScriptListModel& model = script_list_model();
  const ScriptListModel saved = model;
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = [](script_list_element* e, short) -> short {
    rows->push_back(
        {e->kind, e->offset, std::string(reinterpret_cast<const char*>(e->label + 1), e->label[0])});
    return 0;
  };
  auto reader = open_memory_reader(token);
  token_header header;
  bool ok = session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk &&
            handler(kHandlerEditorElement, reader.get(), &header, nullptr, false);
  if (readAll) *readAll = ok && get_session_offset(reader.get()) == std::int32_t(header.length);
  model = saved;
  rows = nullptr;
  if (!ok) out.clear();
  return out;
}

}  // namespace effecttest
