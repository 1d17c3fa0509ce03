// Auto-painting's part in start-up and quit: its hooks to the style files and the document chunk,
// the style pop-up's last item (resource 'SAPS' 1 of the settings file) and the custom style file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppContext;

// The last item of the style pop-up in a settings file, as two bytes low byte first.
std::optional<short> read_last_style_item(std::int16_t file);
bool write_last_style_item(std::int16_t file, short item);

void ReadLastSelectedAPStyle();
// Start-up has finished: the custom style file is read (and made the style in use), else the
// pop-up takes the item the last run left.
void ApplicationFinishedLoading();
// At quit: the pop-up's item kept, the custom style file removed; then written again when a
// custom style is in use. False when something could not be written.
bool SaveLastSelectedAPStyle();
bool save_auto_painting_at_quit();
// The custom style file at `path` after quit: written while a custom style is in use (false when
// it cannot be), removed otherwise.
bool keep_custom_style_file(const std::string& path);

// The start-up step at the end of loading.
bool autoPaintingFinishedLoading(AppContext& context, std::string& error);

}  // namespace app
