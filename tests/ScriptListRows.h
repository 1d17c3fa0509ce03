// Lets a test see the rows a token's handler describes to the script list (its mode 4): while an
// object lives, rows of level 2 are collected; the list model comes back as it was at scope exit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/TokenStream.h"

class ScriptListRows {
 public:
  ScriptListRows() : saved_(script_list_model()) {
    ScriptListModel& model = script_list_model();
    model.script_group_level = 2;
    model.display_element = {};
    model.display_element[2] = true;
    model.sl_elt_proc = collect;
    rows().clear();
  }
  ~ScriptListRows() { script_list_model() = saved_; }
  ScriptListRows(const ScriptListRows&) = delete;
  ScriptListRows& operator=(const ScriptListRows&) = delete;

  // The rows `handler` describes for the one token in `token`; false when it refused it.
  static bool describe(script_handler handler, std::span<const std::uint8_t> token) {
    rows().clear();
    auto reader = open_memory_reader(token);
    token_header header;
    if (session_get_bytes(reader.get(), &header, sizeof header, kValueHeader) != kReadOk) return false;
    return handler(kHandlerEditorElement, reader.get(), &header, nullptr, false);
  }

  static std::vector<script_list_element>& rows() {
    static std::vector<script_list_element> list;
    return list;
  }

 private:
  static short collect(script_list_element* element, short) {
    rows().push_back(*element);
    return 0;
  }
  ScriptListModel saved_;
};
