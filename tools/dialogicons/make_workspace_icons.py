#!/usr/bin/env python3
"""Draws the 16 x 16 colour icons of the Customize Workspace dialog's add and delete buttons (a
plus and a minus) into resources/workspace/icons/, with the key-set icons' renderer:
    python3 tools/dialogicons/make_workspace_icons.py
"""
import os

from make_key_set_icons import rect, render, rgb, write_png

# A green plus with a darker rim.
ADD = [
    (rgb("1e6b34"), [rect(6, 2, 10, 14), rect(2, 6, 14, 10)]),
    (rgb("3fb35f"), [rect(7, 3, 9, 13), rect(3, 7, 13, 9)]),
]

# A red minus with a darker rim.
DELETE = [
    (rgb("8e1b1b"), [rect(2, 6, 14, 10)]),
    (rgb("e04040"), [rect(3, 7, 13, 9)]),
]

ICONS = {"add-workspace.png": ADD, "delete-workspace.png": DELETE}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "..", "resources", "workspace", "icons")
    for name, layers in ICONS.items():
        write_png(os.path.join(folder, name), render(layers))
        print("wrote", name)
