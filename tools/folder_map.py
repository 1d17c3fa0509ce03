#!/usr/bin/env python3
"""Prints the README's folder map (its "Layout" table) from cmake/Layers.cmake.

One row per library folder, bottom layer first and in the order of each layer's steps, each with
the first sentence of the leading comment of the folder's CMakeLists.txt (the first comment line,
with the lines after it up to the one that ends the sentence). The rows of the README's table for
folders outside src/ (tools/, resources/, tests/, …) follow as they are.

    tools/folder_map.py            prints the table
    tools/folder_map.py --write    puts it into README.md in place of the current one
"""
import argparse
import pathlib
import sys

from arch_check import layer_libraries, library_folders

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADER = ["| folder | what is in it |", "|---|---|"]


def description(listfile):
    """The leading comment's first sentence, as one line; empty without a leading comment."""
    said = []
    for line in listfile.read_text(encoding="utf-8").splitlines():
        if not line.startswith("#"):
            break
        said.append(line.lstrip("#").strip())
        if said[-1].endswith("."):
            break
    return " ".join(said)


def other_rows(readme):
    """The rows of the README's Layout table whose folder is not under src/."""
    rows = []
    for line in layout_lines(readme)[1]:
        if line.startswith("| `") and not line.startswith("| `src/"):
            rows.append(line)
    return rows


def layout_lines(readme):
    """(lines before the table, the table's lines, lines after it) of the README's Layout section."""
    lines = readme.splitlines()
    start = lines.index("## Layout")
    first = next(i for i in range(start, len(lines)) if lines[i].startswith("|"))
    last = first
    while last < len(lines) and lines[last].startswith("|"):
        last += 1
    return lines[:first], lines[first:last], lines[last:]


def table(root):
    folders = {library: folder for folder, library in library_folders(root).items()}
    rows = list(HEADER)
    for library in layer_libraries(root):
        folder = folders.get(library)
        if folder is None:
            continue  # named in the table, not made yet
        said = description(root / folder / "CMakeLists.txt")
        rows.append(f"| `{folder}/` | {said} (library `{library}`) |")
    readme = root / "README.md"
    if readme.exists():
        rows += other_rows(readme.read_text(encoding="utf-8"))
    return rows


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, default=ROOT)
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args(argv[1:])
    rows = table(args.root)
    if args.write:
        readme = args.root / "README.md"
        before, _, after = layout_lines(readme.read_text(encoding="utf-8"))
        readme.write_text("\n".join(before + rows + after) + "\n", encoding="utf-8")
    else:
        print("\n".join(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
