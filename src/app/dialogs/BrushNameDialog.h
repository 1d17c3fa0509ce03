// The name of a new brush category or of a saved variant (dialog 7): OK only while the name can be
// a folder's name and holds at most 23 characters.
#pragma once

#include <string>

#include "resources/ResourceIds.h"

namespace platform {
class DialogHost;
}

constexpr short kBrushNameDialog = resources::kDlogBrushName;
constexpr short kBrushNameTooLongMessage = 335;  // entry of the messages list
constexpr std::size_t kBrushNameMaxLength = 23;
constexpr short kReplaceIconAlert = resources::kAlrtReplaceCategoryIcon;
constexpr short kReplaceIconQuestion = 129;  // entry of the messages list

// Whether `name` may name a brush category folder (length aside).
bool brush_name_acceptable(std::string const& name);

// `name` holds the proposed name on entry and the accepted one when this answers true; false when
// the user cancels or the dialog cannot be shown, `name` then unchanged. A `title` that is not
// empty replaces the dialog's own (the dialog also names saved variants).
bool get_brush_name(platform::DialogHost& host, std::string& name, std::string const& title = {});
// The same on the program's dialog host; false without one.
bool get_brush_name(std::string& name, std::string const& title = {});

// Asks (alert 8) whether a new category's icon may replace the existing one: true to replace.
// Installed as the brush library's question.
bool ask_replace_category_icon();
