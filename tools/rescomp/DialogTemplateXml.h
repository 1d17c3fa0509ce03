#pragma once
// Dialog ('DLOG') and alert ('ALRT') templates from XML sources.
//
//   <alert kind="stop" width="400" height="110" default="1" cancel="2">
//     <button x="306" y="76" width="78" height="22">OK</button>
//     <static-text x="64" y="14" width="320" height="56">^0</static-text>
//   </alert>
//
//   <dialog title="Progress" x="0" y="0" width="300" height="80"
//           default="0" cancel="0" visible="true" close-box="false"> ... </dialog>
//
// The root is <dialog> for a 'DLOG' and <alert> for an 'ALRT'. Its children are
// the items, numbered from 1 in the order they stand; an item may say its
// number (number="3"), which must then be its place. Item elements: button,
// check-box, radio-button, static-text, edit-text, user-item, icon, picture.
// Every item has x, y, width and height (content coordinates); optional:
// enabled (true for buttons, check boxes, radio buttons, edit texts and user
// items, false for the rest), hidden, on (check boxes, radio buttons), group
// (radio buttons, 1 to 255), resource (icons and pictures). The text of a
// button, check box, radio button, static or edit text is the element's text,
// without the white space at its ends.
//
// Root attributes: width and height (required), x and y (0), title, default
// (dialogs 0, alerts 1; an alert's default is 1 or 2), cancel (0), visible
// (true), close-box (false); alerts also need kind: stop, caution, note or plain.

#include <cstdint>
#include <string>
#include <vector>

#include "Rescomp.h"
#include "base/DialogTemplate.h"

namespace rescomp {

// Parses the XML into a template; errors say "line N: what".
Result ParseDialogTemplateXml(const std::string& xml, platform::ResType type, platform::DialogTemplate& out);

// Parses and encodes: the resource data of a 'DLOG' or 'ALRT'.
Result CompileDialogTemplate(const std::string& xml, platform::ResType type, std::vector<std::uint8_t>& out);

}  // namespace rescomp
