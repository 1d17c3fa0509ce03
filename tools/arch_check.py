#!/usr/bin/env python3
"""Checks the shape of the source tree; exits 1 naming each breach.

  folder       no folder under src/ or tests/ holds more than 60 source files at its top level
  shell        the shell's folder, src/app, holds at most 30 files of any kind at its top level:
               start-up, the loop and what belongs to no subsystem; the rest has sub-libraries
  loop         no loop among the top-level folders of src/ through their #includes
  placeholder  no comment that promises code to come, outside src/base/hooks/HooksTable.def
  hooks        every HOOKS row of HooksTable.def names a record *Hooks and an accessor *_hooks
  globals      the mutable globals of the libraries do not grow past tools/loose_globals.txt
  library      every source of src/ is compiled into a library that cmake/Layers.cmake names,
               and every header lies in the folder of such a library

The last two read a build folder (--build: its libraries and compile_commands.json) and
are passed over without one. A breach listed in the exceptions file (tools/arch_exceptions.txt)
passes; a listed line that no longer breaches is stale and fails, so the list only shrinks.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys

MAX_FILES = 60
SHELL_FOLDER = "src/app"
MAX_SHELL_FILES = 30
PLACEHOLDER = re.compile(
    r"//.*(once (it|they|such [a-z]+ [a-z]+|[a-z]+) exists?|joins here|not built yet|until (it|they) exists?)",
    re.IGNORECASE)
HOOKS_TABLE = "src/base/hooks/HooksTable.def"
CODE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".def", ".inc", ".ipp", ".mm"}
CODE_ROOTS = ("src", "tests", "bench", "fuzz", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.M)
RULES = ("folder", "shell", "loop", "placeholder", "hooks", "globals", "library")


class Breach:
    """One breach: its key (the exceptions file's line without a count), a count where the
    breach has a size, and the message that names the files."""

    def __init__(self, key, message, count=None):
        self.key, self.message, self.count = key, message, count

    def line(self):
        return self.key if self.count is None else f"{self.key} {self.count}"


def rel(root, path):
    return pathlib.Path(path).resolve().relative_to(root).as_posix()


def skipped_dir(name):
    return name.startswith(".") or name == "__pycache__"


def check_folders(root):
    breaches = []
    for top in ("src", "tests"):
        for folder, dirs, files in os.walk(root / top):
            dirs[:] = sorted(d for d in dirs if not skipped_dir(d))
            # Source files only: a test's data folder of reference pictures is no room to split.
            count = len([f for f in files if not f.startswith(".") and pathlib.Path(f).suffix in CODE_SUFFIXES])
            if count > MAX_FILES:
                name = rel(root, folder)
                breaches.append(
                    Breach(f"folder {name}", f"{name}/ holds {count} source files (at most {MAX_FILES})", count))
    return breaches


def check_shell(root):
    folder = root / SHELL_FOLDER
    if not folder.is_dir():
        return []
    # Every file counts, a CMakeLists.txt or a table as much as a source: each is one more thing
    # the shell's reader has to pass over.
    count = len([p for p in folder.iterdir() if p.is_file() and not p.name.startswith(".")])
    if count <= MAX_SHELL_FILES:
        return []
    return [Breach(f"shell {SHELL_FOLDER}",
                   f"{SHELL_FOLDER}/ holds {count} files at its top level (at most {MAX_SHELL_FILES})", count)]


def code_files(root, tops):
    for top in tops:
        for folder, dirs, files in os.walk(root / top):
            dirs[:] = sorted(d for d in dirs if not skipped_dir(d))
            for name in sorted(files):
                path = pathlib.Path(folder) / name
                if path.suffix in CODE_SUFFIXES:
                    yield path


def folder_edges(root):
    """{a: {b: (file, included)}} for each src/<a>/ file that includes "<b>/...", b another top folder."""
    src = root / "src"
    tops = {p.name for p in src.iterdir() if p.is_dir()}
    edges = {t: {} for t in tops}
    for path in code_files(root, ("src",)):
        parts = path.relative_to(src).parts
        if len(parts) < 2:
            continue
        a = parts[0]
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            b = included.split("/", 1)[0]
            if "/" in included and b in tops and b != a and b not in edges[a]:
                edges[a][b] = (rel(root, path), included)
    return edges


def strong_components(edges):
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return [c for c in found if len(c) > 1]


def shortest_cycle(edges, component):
    """A shortest cycle through the component's first folder, as a list of folders."""
    members = set(component)
    start = component[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges[v]):
            if w == start:
                return paths[v]
            if w in members and w not in paths:
                paths[w] = paths[v] + [w]
                queue.append(w)
    return component


def check_loops(root):
    edges = folder_edges(root)
    breaches = []
    for component in strong_components(edges):
        cycle = shortest_cycle(edges, component)
        steps = []
        for a, b in zip(cycle, cycle[1:] + cycle[:1]):
            path, included = edges[a][b]
            steps.append(f'  {a} -> {b}: {path} includes "{included}"')
        names = " ".join(f"src/{c}" for c in component)
        breaches.append(Breach(f"loop {names}", f"the folders {names} include each other:\n" + "\n".join(steps)))
    return breaches


def check_placeholders(root):
    hits = {}
    for path in code_files(root, CODE_ROOTS):
        name = rel(root, path)
        if name == HOOKS_TABLE:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if PLACEHOLDER.search(line):
                hits.setdefault(name, []).append(number)
    return [
        Breach(f"placeholder {name}",
               f"{name}:{lines[0]}: a comment promises code to come (lines {', '.join(map(str, lines))})",
               len(lines)) for name, lines in sorted(hits.items())
    ]


HOOKS_ROW = re.compile(r"^\s*HOOKS\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,", re.M)


def check_hooks(root):
    table = root / HOOKS_TABLE
    if not table.exists():
        return []
    text = re.sub(r"//[^\n]*", "", table.read_text(encoding="utf-8"))
    breaches = []
    for record, accessor in HOOKS_ROW.findall(text):
        short_record = record.rsplit("::", 1)[-1]
        short_accessor = accessor.rsplit("::", 1)[-1]
        if not short_record.endswith("Hooks") or not short_accessor.endswith("_hooks"):
            breaches.append(Breach(
                f"hooks {record}",
                f"{HOOKS_TABLE}: the row HOOKS({record}, {accessor}, ...) needs a record named *Hooks "
                f"reached through an accessor named *_hooks"))
    return breaches


def check_globals(root, build):
    tool = pathlib.Path(__file__).resolve().parent / "loose_globals"
    baseline = root / "tools/loose_globals.txt"
    run = subprocess.run([sys.executable, str(tool), "--build", str(build), "--check", str(baseline)],
                         capture_output=True, text=True)
    if run.returncode == 0:
        return []
    message = (run.stdout + run.stderr).strip()
    return [Breach("globals", f"tools/loose_globals --check failed:\n{message}")]


def layer_libraries(root):
    """The libraries cmake/Layers.cmake names, bottom layer first, each layer in its steps' order."""
    text = re.sub(r"#[^\n]*", "", (root / "cmake/Layers.cmake").read_text(encoding="utf-8"))
    layers = []
    for body in re.findall(r"jot_layer\(([^)]*)\)", text):
        words = body.split()
        layers.append((int(words[0]), [w for w in words[1:] if w != "<"]))
    return [name for _, names in sorted(layers, key=lambda layer: layer[0]) for name in names]


LIBRARY_CALL = re.compile(r"\b(?:jot_library|add_library)\(\s*(\w+)")


def library_folders(root):
    """{folder (repository-relative): library} for every folder of src/ whose CMakeLists.txt makes one."""
    folders = {}
    for listfile in sorted((root / "src").rglob("CMakeLists.txt")):
        match = LIBRARY_CALL.search(re.sub(r"#[^\n]*", "", listfile.read_text(encoding="utf-8")))
        if match:
            folders[rel(root, listfile.parent)] = match.group(1)
    return folders


def compiled_by(root, build):
    """{source (repository-relative): {target}} from the build's compile_commands.json."""
    listing = build / "compile_commands.json"
    if not listing.exists():
        sys.exit(f"arch_check: {listing} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
    commands = json.loads(listing.read_text(encoding="utf-8"))
    targets = {}
    for entry in commands:
        output = entry.get("output")
        if output is None:
            match = re.search(r"\s-o\s+(\S+)", entry.get("command", ""))
            output = match.group(1) if match else ""
        match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        source = pathlib.Path(entry["directory"], entry["file"]).resolve()
        if not match or not source.is_relative_to(root):
            continue
        targets.setdefault(rel(root, source), set()).add(match.group(1))
    return targets


def check_libraries(root, build):
    layered = set(layer_libraries(root))
    folders = library_folders(root)
    programs = {folder for folder, library in folders.items() if library == "app"}
    compiled = compiled_by(root, build)
    breaches = []
    for path in code_files(root, ("src",)):
        name = rel(root, path)
        if path.suffix in (".cpp", ".c"):
            targets = compiled.get(name, set())
            if targets & layered:
                continue
            if path.name == "main.cpp" and path.parent.relative_to(root).as_posix() in programs:
                continue
            said = ", ".join(sorted(targets)) if targets else "no target"
            breaches.append(Breach(f"library {name}",
                                   f"{name} is compiled by {said}, not by a library that cmake/Layers.cmake names"))
        else:
            owner = None
            for folder in [name.rsplit("/", 1)[0]] + [str(p) for p in pathlib.PurePosixPath(name).parents]:
                if folder in folders:
                    owner = folders[folder]
                    break
            if owner not in layered:
                said = f"the folder of library {owner}" if owner else "no library's folder"
                breaches.append(Breach(f"library {name}",
                                       f"{name} lies in {said}, not in one that cmake/Layers.cmake names"))
    return breaches


def read_exceptions(path):
    listed = {}
    if not path.exists():
        return listed
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        words = line.split()
        count = None
        if len(words) > 1 and words[-1].isdigit():
            count = int(words[-1])
            words = words[:-1]
        listed[" ".join(words)] = count
    return listed


def judge(breaches, listed, rules_run):
    """The messages that fail the check: unlisted breaches, breaches grown past their listed
    count, and listed lines of the rules run that no longer breach."""
    failures = []
    seen = set()
    for breach in breaches:
        seen.add(breach.key)
        if breach.key not in listed:
            failures.append(breach.message)
        elif breach.count is not None and listed[breach.key] is not None and breach.count > listed[breach.key]:
            failures.append(f"{breach.message}; tools/arch_exceptions.txt allows {listed[breach.key]}")
    for key, count in sorted(listed.items()):
        rule = key.split(" ", 1)[0]
        if rule in rules_run and key not in seen:
            shown = key if count is None else f"{key} {count}"
            failures.append(f'tools/arch_exceptions.txt: "{shown}" no longer breaches; remove the line')
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--build", type=pathlib.Path, help="a configured and built build folder")
    parser.add_argument("--exceptions", type=pathlib.Path, help="default: <root>/tools/arch_exceptions.txt")
    parser.add_argument("--rules", default=",".join(RULES), help="comma-separated: " + ", ".join(RULES))
    parser.add_argument("--list", action="store_true", help="print every breach as an exceptions line")
    args = parser.parse_args(argv[1:])
    root = args.root.resolve()
    rules = [r for r in args.rules.split(",") if r]
    unknown = set(rules) - set(RULES)
    if unknown:
        parser.error("unknown rules: " + ", ".join(sorted(unknown)))
    build = args.build.resolve() if args.build else None
    if build is None:
        passed = [r for r in ("globals", "library") if r in rules]
        if passed:
            print(f"arch_check: no build folder given; passed over: {', '.join(passed)}", file=sys.stderr)
        rules = [r for r in rules if r not in ("globals", "library")]
    checks = {
        "folder": lambda: check_folders(root),
        "shell": lambda: check_shell(root),
        "loop": lambda: check_loops(root),
        "placeholder": lambda: check_placeholders(root),
        "hooks": lambda: check_hooks(root),
        "globals": lambda: check_globals(root, build),
        "library": lambda: check_libraries(root, build),
    }
    breaches = [b for rule in rules for b in checks[rule]()]
    if args.list:
        for breach in breaches:
            print(breach.line())
        return 0
    listed = read_exceptions(args.exceptions or root / "tools/arch_exceptions.txt")
    failures = judge(breaches, listed, set(rules))
    for failure in failures:
        print(f"arch_check: {failure}")
    print(f"arch_check: rules {', '.join(rules)}: {len(breaches)} breaches, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
