# The library layers, bottom up. A library links only libraries of its own layer
# or a lower one, never in a cycle; a lower library reaches a higher one only
# through a hooks record that the higher one installs at start-up.
# A library not named here is an engine (layer 4).
jot_layer(0 platform_base)
jot_layer(1 platform kvcore outside_lumivane outside_kodakcms)
jot_layer(2 raster framework scripting)
jot_layer(3 picture)
jot_layer(4 selection shapes text transform brushengine brushlibrary strokes brushes effects documents colour
          materials plugins sketchbook autopaint)
jot_layer(5 app docwindow palettes workspace)
set(JOT_DEFAULT_LAYER 4)
