// What the program has written into a page: its variables, the page functions called, the options
// added to its lists and the states of its checkboxes. A page is drawn from its text again with
// this state applied, through attributes of ours on its elements:
//   data-text="v"   the element's text becomes the value of variable v, once v is set;
//   data-show="f"   the element is left out until page function f has been called;
//   data-src="v" data-load="f"   (a frame) calling f loads the value of v into the frame;
//   data-href="u"   (a list or checkbox) a click follows u with the chosen option's place (1 for
//                   the first after the caption) or "true" / "false" added.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace honeyglaze {

struct PageState {
  std::map<std::string, std::string> variables;
  std::set<std::string> called;
  std::map<std::string, std::vector<std::string>> options;
  std::map<std::string, bool> checked;

  void clear() { *this = PageState(); }
};

}  // namespace honeyglaze
