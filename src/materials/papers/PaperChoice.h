// Choosing a paper, and the per-paper settings kept in the paper library.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One paper's settings, as a 'PDTA' resource holds them: four 32-bit fields.
struct grain_state {
  int32_t inverted = 0;
  int32_t scale = 65536;
  int32_t contrast = 65536;
  int32_t brightness = 32768;
};

// The settings of every paper of the open library, by paper name; written back into the library
// when the instance goes.
class GrainStateArchiver {
 public:
  virtual ~GrainStateArchiver();
  static GrainStateArchiver& Instance();
  // Saves the current paper's settings, then writes them all and drops the instance (at quit).
  static void finalize();
  // The settings kept for `name`; a new record when there are none.
  void Get(const std::string& name, grain_state& state);
  // Keeps the current settings under the current paper's name.
  void Save();
  // The resource file the settings live in: the open paper library.
  static int16_t RsrcFile();

 private:
  GrainStateArchiver();
  std::map<std::string, grain_state> states_;
  static std::unique_ptr<GrainStateArchiver>& instance();
};

// The current settings and paper name.
void load_grain_state(grain_state& state, std::string& name);

// Chooses the paper `name`: its settings, its grain, the palette's notifications.
void set_paper(const std::string& name);
void reset_paper_palette_UI(const std::string& name);
void new_paper_grain(const std::string& name);
void set_paper_by_index(int index);
void select_paper_by_index(int index);
void goto_texture_by_key(const std::string& name);
void update_paper_selector();
// The paper the workspace starts with: the first of the library.
bool choose_first_paper();
