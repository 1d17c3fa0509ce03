#include "app/hooks/VariantFileHooks.h"

#include <string>

#include "app/Alerts.h"
#include "app/StringTableIds.h"
#include "app/TextFormat.h"
#include "brushlibrary/VariantFileAlerts.h"

namespace app {

namespace {
static_assert(kVariantFileMessagesList == kVariantFileMessages && kXmlParserErrorsList == kXmlParserMessages);

// The place from the reader's own list (a format filled safely: a translated text cannot read
// past its three arguments), the message from that list or, for a parser error, the parser's.
void ShowVariantFileProblem(VariantFileProblem const& problem) {
  const std::string place =
      FormatMessage(EntryText(problem.list, kVariantFilePlace),
                    {FormatArgument(std::string(problem.file_name ? problem.file_name : "")),
                     FormatArgument(problem.line), FormatArgument(problem.column)});
  const std::string message = problem.code == 0 ? EntryText(kXmlParserErrorsList, problem.parser_error)
                                                 : EntryText(problem.list, problem.code);
  ParamText(place.c_str(), message.c_str(), nullptr, nullptr);
  stop_alrt(kVariantFileAlert);
}
}  // namespace

void installVariantFileAlert() { variant_file_hooks().show_problem = ShowVariantFileProblem; }

}  // namespace app
