#!/usr/bin/env python3
"""Moves source files with git and rewrites every reference to them.

    tools/move_sources.py MAP [MAP...]     MAP: lines "old new" (repository-relative paths;
                                           '#' starts a comment); "-" reads standard input

Each pair names a file, or a folder whose files all move (its sub-folders too). The files are
moved with `git mv`, then every #include "<path below src/>" of a moved header is rewritten in
src/, tests/, bench/, fuzz/ and tools/, and so is every repository-relative path that a CMake
file, a Python tool, a .def table or the README names. Pairs already carried out (the old path
gone, the new one there) are passed over, so that a map can be applied again after a merge
brought in files that still include the old paths.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCANNED = ("src", "tests", "bench", "fuzz", "tools", "cmake", "resources")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".def", ".inc"}
TEXT_SUFFIXES = {".txt", ".cmake", ".py", ".md", ".sh"}


def read_pairs(names):
    pairs = []
    for name in names:
        text = sys.stdin.read() if name == "-" else pathlib.Path(name).read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if len(words) != 2:
                sys.exit(f"{name}:{number}: expected 'old new', got {line!r}")
            pairs.append((words[0].rstrip("/"), words[1].rstrip("/")))
    return pairs


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p]


def expand(pairs, files):
    """File-level moves: (old file, new file) for every tracked file a pair covers."""
    moves = {}
    present = set(files)
    for old, new in pairs:
        if old in present:
            moves[old] = new
            continue
        prefix = old + "/"
        inside = [f for f in files if f.startswith(prefix)]
        for f in inside:
            moves[f] = new + "/" + f[len(prefix):]
        if not inside and not (ROOT / new).exists():
            print(f"passed over: nothing at {old}", file=sys.stderr)
    return moves


def git_mv(moves):
    for old, new in sorted(moves.items()):
        if not (ROOT / old).exists():
            continue
        (ROOT / new).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["git", "mv", old, new], cwd=ROOT, check=True)


def path_mapper(moves, pairs):
    """Maps a repository-relative path: a moved file to its new place, a path below a moved
    folder to the same path below the new one; any other path to itself."""
    folders = sorted(((o + "/", n + "/") for o, n in pairs), key=lambda p: len(p[0]), reverse=True)

    def mapped(path):
        if path in moves:
            return moves[path]
        for old, new in folders:
            if path.startswith(old):
                return new + path[len(old):]
        for old, new in pairs:
            if path == old:
                return new
        return path

    return mapped


def rewrite(moves, pairs, files):
    mapped = path_mapper(moves, pairs)
    include_re = re.compile(r'(#\s*include\s*")([^"]+)(")')
    path_re = re.compile(r'(?<![\w./-])((?:%s)/[\w./+-]*[\w])' % "|".join(SCANNED))

    def include(m):
        target = mapped("src/" + m.group(2))
        return m.group(1) + (target[4:] if target.startswith("src/") else m.group(2)) + m.group(3)

    changed = 0
    for name in files:
        path = ROOT / name
        suffix = path.suffix
        if not path.is_file():
            continue
        if suffix not in SOURCE_SUFFIXES and suffix not in TEXT_SUFFIXES and path.name != "CMakeLists.txt":
            continue
        if not (name.startswith(SCANNED) or name in ("CMakeLists.txt", "README.md")):
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue
        new_text = text
        if suffix in SOURCE_SUFFIXES:
            new_text = include_re.sub(include, new_text)
        if suffix in TEXT_SUFFIXES or path.name == "CMakeLists.txt" or suffix == ".def":
            new_text = path_re.sub(lambda m: mapped(m.group(1)), new_text)
        if new_text != text:
            path.write_text(new_text, encoding="utf-8")
            changed += 1
    return changed


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    pairs = read_pairs(argv[1:])
    files = tracked_files()
    moves = expand(pairs, files)
    git_mv(moves)
    files = tracked_files()
    # A file moved before this run may still name the old paths: every pair maps them.
    changed = rewrite(moves, pairs, files)
    print(f"{len(moves)} files moved, {changed} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
