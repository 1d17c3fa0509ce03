"""A tiny source tree that passes every rule of tools/arch_check.py, made under the scratch root,
and the helpers the tests use to plant faults in it and run the tools."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent.parent.parent / "tools"

FILES = {
    "cmake/Layers.cmake": "# bottom up\njot_layer(0 base)\njot_layer(1 low < high)\njot_layer(2 app)\n",
    "src/base/CMakeLists.txt": "# The base.\njot_library(base)\n",
    "src/base/Base.h": "#pragma once\nint base_value();\n",
    "src/base/Base.cpp": '#include "base/Base.h"\nint base_value() { return 1; }\n',
    "src/base/hooks/HooksTable.def":
        "// HOOKS(record, accessor, library, row)\n"
        "HOOKS(LowHooks, low_hooks, low, \"start\")\n"
        "HOOKS(app::HighHooks, app::high_hooks, high, \"start\")\n"
        "NOT_BUILT(LowHooks, later, \"drawn once blending exists\")  // not built yet\n",
    "src/low/CMakeLists.txt": "# The low library.\njot_library(low DEPS base)\n",
    "src/low/Low.h": '#pragma once\n#include "base/Base.h"\n// Built once, used everywhere.\nint low_value();\n',
    "src/low/Low.cpp": '#include "low/Low.h"\nint low_value() { return base_value() + 1; }\n',
    "src/high/CMakeLists.txt": "# The high library.\njot_library(high DEPS low)\n",
    "src/high/High.cpp": '#include "low/Low.h"\nint high_value() { return low_value() + 1; }\n',
    "src/high/part/Part.h": "#pragma once\n",
    "src/app/CMakeLists.txt": "# The shell.\njot_library(app DEPS high)\n",
    "src/app/Shell.h": "#pragma once\n",
    "tests/low/low_test.cpp": "// A test.\n",
}
TARGETS = {"src/base/Base.cpp": "base", "src/low/Low.cpp": "low", "src/high/High.cpp": "high"}


class Tree:
    """The fixture under a fresh scratch folder; removed by close()."""

    def __init__(self):
        scratch = os.environ.get("TMPDIR") or "/tmp"
        self.top = pathlib.Path(tempfile.mkdtemp(prefix="arch_check_", dir=scratch))
        self.root = self.top / "tree"
        self.build = self.top / "build"
        for name, text in FILES.items():
            self.write(name, text)
        self.build.mkdir()
        self.targets = dict(TARGETS)
        self.write_commands()
        self.write("tools/arch_exceptions.txt", "")

    def close(self):
        shutil.rmtree(self.top, ignore_errors=True)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        return path

    def append(self, name, text):
        path = self.root / name
        path.write_text(path.read_text(encoding="utf-8") + text, encoding="utf-8")

    def write_commands(self):
        # As CMake writes them: the object's path names the target that compiles the source.
        entries = []
        for source, target in self.targets.items():
            folder = str(pathlib.PurePosixPath(source).parent)
            output = f"{folder}/CMakeFiles/{target}.dir/{pathlib.PurePosixPath(source).name}.o"
            entries.append({"directory": str(self.build), "file": str(self.root / source),
                            "command": f"c++ -o {output} -c {self.root / source}", "output": output})
        (self.build / "compile_commands.json").write_text(json.dumps(entries), encoding="utf-8")

    def check(self, *rules, build=True):
        """(exit code, output) of tools/arch_check.py over the tree."""
        args = [sys.executable, str(TOOLS / "arch_check.py"), "--root", str(self.root),
                "--rules", ",".join(rules or ("folder", "shell", "loop", "placeholder", "hooks", "library"))]
        if build:
            args += ["--build", str(self.build)]
        run = subprocess.run(args, capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


def compile_library(root, build, library, source_name, text, shared=False):
    """Compiles one source of src/<library>/ with debug information into the static library
    <build>/src/<library>/lib<library>.a, as the Debug build would (shared: the shared library
    lib<library>.so, as the checked build makes it)."""
    source = root / "src" / library / source_name
    source.parent.mkdir(parents=True, exist_ok=True)
    source.write_text(text, encoding="utf-8")
    objects = build / "src" / library / "CMakeFiles" / f"{library}.dir"
    objects.mkdir(parents=True, exist_ok=True)
    obj = objects / f"{source_name}.o"
    subprocess.run(["c++", "-std=c++20", "-g", "-fPIC", "-c", str(source), "-o", str(obj)], check=True)
    if shared:
        subprocess.run(["c++", "-shared", "-o", str(build / "src" / library / f"lib{library}.so"), str(obj)],
                       check=True)
    else:
        archive = build / "src" / library / f"lib{library}.a"
        archive.unlink(missing_ok=True)
        subprocess.run(["ar", "qc", str(archive), str(obj)], check=True)
    (build / "CMakeCache.txt").write_text(f"CMAKE_HOME_DIRECTORY:INTERNAL={root}\n", encoding="utf-8")
