// The settings of new documents, kept from one New command to the next and shared by the New
// dialogs, the document commands, script playback and the clipboard.
#pragma once

#include <cstdint>

struct NewDocumentSettings {
  std::int16_t new_picture_width = 0;
  std::int16_t new_picture_height = 0;
  double new_picture_dpu = 72.0;  // pixels per resolution unit
  std::int16_t new_picture_width_unit = 0;
  std::int16_t new_picture_height_unit = 0;
  std::int16_t new_picture_resol_unit = 0;
  std::uint32_t new_picture_paper_color = 0x00FFFFFF;  // 0x00RRGGBB: white
  bool new_is_movie = false;
  std::int16_t new_movie_frames = 1;
};
inline NewDocumentSettings new_document_settings;
