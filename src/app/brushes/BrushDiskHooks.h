#pragma once
// Where the brush library's folders lie and how its variant files' digests are kept: the
// contents manager's folders and the settings file's digests.

namespace app {

void install_brush_disk_hooks();

}  // namespace app
