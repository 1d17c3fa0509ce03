#pragma once
// The framework's messages, sent through the item factory to every object it built (and down
// each tree), or by an object to its own subtree. The parameter map may carry answers back.

#include <string>

namespace Vonti::Tessary::Framework::Messages {

inline const std::string kApplication_FinishedLoading = "application-loaded";
inline const std::string kMainFrame_Resize = "main-frame-resize";
inline const std::string kMainFrame_ResizeComplete = "main-frame-resize-complete";
inline const std::string kGroup_FinishedLoading = "group-loaded";
inline const std::string kDrawer_Resize = "drawer-resize";
inline const std::string kDrawer_Toggle = "drawer-toggle";
inline const std::string kDrawer_Drag = "drawer-drag";
inline const std::string kShowModalDialog = "show-modal";
inline const std::string kCloseModalDialog = "close-modal";
inline const std::string kMainFrame_ChangeScrollbars = "show-hide-scrollbars";
// With the parameter "global-location" ("h;v"); a window the point lies in sets "inside" to "true".
inline const std::string kPointInside = "point-inside";
// Sent by a window to its own subtree once it shows.
inline const std::string kWindow_Shown = "window-shown";

}  // namespace Vonti::Tessary::Framework::Messages
