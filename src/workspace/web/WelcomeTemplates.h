// The welcome page's templates list: the template files of the program's support folder and of
// its resources, by name, which the page's "templates" list shows and its links open by number.
#pragma once

#include <string>
#include <vector>

struct TEMPLATE_ITEM {
  std::string path;  // the file's path; empty when it was not found
  std::string name;  // as listed
};

// The list as the welcome page last wrote it; emptied once the queued action has run.
std::vector<TEMPLATE_ITEM>& template_vector();

// Whether the file at `path` is a template: a native document (a RIFF stream), or a PNG picture as
// the program ships its templates.
bool is_template_file(const std::string& path);
// The item of the file `name` in `folder`: listed without a final ".rif", ".riff" or ".png" (any
// case).
TEMPLATE_ITEM write_template_name(const std::string& name, const std::string& folder);
// Empties the list and lists the templates of each folder (a missing one adds nothing), sorted by
// name without regard to case.
void collect_templates(const std::vector<std::string>& folders);
// The folders the welcome page lists: the support folder's templates, then the resources'.
std::vector<std::string> welcome_template_folders();
