/*
 * Builds the table and reports success unconditionally; the error string stays untouched.
 */
#include "app/files/PrintTablesHooks.h"

#include "documents/print/DotGain.h"

namespace app {

bool buildPrintTables(AppContext&, std::string&) {
  build_translate_table();
  return true;
}

}  // namespace app
