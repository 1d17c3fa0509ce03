# The library layers, bottom up. A library links only libraries of a lower layer,
# or of an earlier step of its own layer (steps are separated by "<"); never one of
# its own step, never in a cycle. A lower library reaches a higher one only through
# a hooks record that the higher one installs at start-up.
# A library not named here stands on layer 4 below and above none of it.
jot_layer(0 platform_base honeyglaze_api)
# The web-window bundle (honeyglaze, a plug-in module) stands on its pages engine alone.
jot_layer(1 kvcore outside_lumivane outside_kodakcms outside_ribbolt honeyglaze_pages < platform honeyglaze)
jot_layer(2 raster < framework < scripting)
jot_layer(3 picture_hooks picture_records text_outline < picture_model < picture_display picture_tree < picture_pixels picture_commands
          < picture)
# The engines: auto-painting drives the stroke driver; the plug-in host saves touched tiles through
# the brush engine's tile walk and drives strokes through the spooler and the stroke driver; the
# art materials keep their libraries in documents' resource files;
# the brush lab's pad press drives the colour mixer.
jot_layer(4 transform colour < selection < shapes transform_layers mosaic < effects text < documents
          < sketchbook materials brushlibrary documents_print < brushengine_core < brushengine_dabs brushengine_vectors brushengine_clone brushengine_wet < brushengine_stores
          < brushengine < brushes_physics < brushes strokes < plugins < plugins_compat autopaint colour_mixer mosaic_tools < brushlab effects_paint)
jot_layer(5 workspace palettes < textui materials_selectors builtin_plugins < docwindow selection_library < docwindow_grids < brushlab_creator < app_base app_prefs app_commands < app_dialogs < app_core < app_looks app_strokes
          < app_effects app_mosaic app_autopaint app_edit app_selection app_shapes app_scripts app_layers app_brushes < app_colour
          < app_text app_windows app_files < app_menus < app)
set(JOT_DEFAULT_LAYER 4)
