// Collects the elements that handlers add to the script editor's list in their editor mode, with
// the list model restored afterwards: a test clears `rows()`, runs a handler and reads what it added.
#pragma once

#include <vector>

#include "ScopedRestore.h"
#include "scripting/listeditor/ScriptListElement.h"

namespace brush_settings_test {

class EditorRowCollector {
 public:
  EditorRowCollector() {
    rows().clear();
    ScriptListModel& m = script_list_model();
    m.script_group_level = 2;
    m.display_element[2] = true;
    m.sl_elt_proc = collect;
  }
  static std::vector<script_list_element>& rows() {
    static std::vector<script_list_element> list;
    return list;
  }

 private:
  static short collect(script_list_element* e, short) {
    rows().push_back(*e);
    return 0;
  }
  ScopedRestore<ScriptListModel> model_{script_list_model()};
};

}  // namespace brush_settings_test
