#include "brushlibrary/VariantFileAlerts.h"

#include <cstdio>

VariantFileHooks& variant_file_hooks() {
  static VariantFileHooks hooks;
  return hooks;
}

void show_variant_file_problem(VariantFileProblem const& problem) {
  if (variant_file_hooks().show_problem) {
    variant_file_hooks().show_problem(problem);
    return;
  }
  // No interface to show it in: the message still reaches the terminal.
  std::fprintf(stderr, "jotterine: %s line %ld column %ld: message %d of list %d (parser error %d)\n",
               problem.file_name ? problem.file_name : "", problem.line, problem.column, problem.code,
               problem.list, problem.parser_error);
}
