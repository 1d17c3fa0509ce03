// What the page program keeps of the page being printed for the blocks it calls.
#pragma once

struct PrintPageState {
  short maxwidth = 0;  // printable area in points
  short maxheight = 0;
  short ps_paperwidth = 0;
  short ps_paperheight = 0;
  float ps_line_width_scale = 1.0f;  // points per pixel of shape stroke widths (the y scale)
};
PrintPageState& print_page_state();
