#!/usr/bin/env python3
"""Checks that every text the program asks its string tables for is there; exits 1 naming each
one that is missing, with the file and line that asks for it.

The tables are the English ones of resources/locale/en: StringData.xml (the program's table,
numbered lists under section "Str#" as "<list>_<index>") and MenuStrings.xml (the labels of
commands and menus). What the sources ask for:

  index    GetIndexString(out, list, index) and EntryText(list, index): "Str#|<list>_<index>"
  post     the PostScript fragments get_post_string(index), post_string(writer, index, send) and
           post_string_two_doubles and post_string_three_doubles (writer, index, send, ...):
           "Str#|5_<index>"
  alert    stop_alert, host_stop_alert, caution_alert, stop_cancel_alert and note_alert of one
           entry: "Str#|1_<index>"
  undo     the name an undo step shows in the Edit menu (the menu text of init_undo,
           init_operations_undo, save_for_undo and the other openers, of a function that hands
           a parameter of its own on to one, and the undo label of an EFFECT row):
           "ScriptExtName|<id>"
  label    label, GetUIItemString and the labels table's getString of a "Section|Key" literal
  string   the program table's getString(section, key) of literals or named constants, and
           show_message_box of a "Section|Key" literal
  menu     every command and menu of ItemData.xml and every item of CommandBars.xml

A number or a section may be a literal or a named constant of the file or of src/ (a name given
one value everywhere); a reference built at run time is passed over and counted. --list prints
every reference found.
"""
import argparse
import collections
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

LOCALE = "resources/locale/en"
PROGRAM_TABLES = ("NTS_StringData.xml", "StringData.xml")
LABEL_TABLE = "MenuStrings.xml"
CODE_SUFFIXES = {".h", ".cpp", ".def"}
MESSAGES_LIST = 1
LIST_UNRESOLVED = False

# Undo openers: the position of the menu-text argument (from 0) for each argument count.
UNDO_OPENERS = {
    "init_undo": {4: 2},
    "init_floating_undo": {5: 3},
    "init_other_undo": {4: 2},
    "init_operations_undo": {1: 0},
    "init_layer_mask_undo": {3: 2},
    "save_for_undo": {3: 2},
    "save_for_undo_inner": {4: 3},
    "save_floating_for_undo": {3: 2, 4: 3},
    "save_floating_for_undo_inner": {5: 4},
    "save_frisket_only_undo": {2: 1},
    "save_selection_undo": {3: 2},
}
# Rows of .def tables that name an undo step's menu text: the macro and the argument's position.
UNDO_TABLE_ROWS = {"EFFECT": 5}
ONE_ENTRY_ALERTS = ("stop_alert", "host_stop_alert", "caution_alert", "stop_cancel_alert", "note_alert")

NUMBER_CONSTANT = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:std::)?(?:u?int\d+_t|short|int|long|unsigned(?:\s+\w+)?)"
    r"\s+((?:\w+\s*(?:=\s*|\{\s*)-?\d+\s*\}?\s*,\s*)*\w+\s*(?:=\s*|\{\s*)-?\d+)\s*\}?\s*;")
DECLARATOR = re.compile(r"(\w+)\s*(?:=\s*|\{\s*)(-?\d+)")
ENUM_VALUE = re.compile(r"^\s*(k\w+)\s*=\s*(-?\d+)\s*,?\s*(?://.*)?$", re.M)
TEXT_CONSTANT = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:char|wchar_t|std::wstring_view|std::string_view|"
    r"(?:const\s+)?(?:char|wchar_t)\s*(?:const\s*)?\*)\s*(?:const\s+)?(\w+)(?:\[\])?\s*=\s*L?\"([^\"]*)\"")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
POST_STRING_CALLS = {"get_post_string": 0, "post_string": 1, "post_string_two_doubles": 1,
                     "post_string_three_doubles": 1}  # the index's argument
POST_STRING_LIST = 5
OTHER_CALLS = ("GetIndexString", "EntryText", "label", "GetUIItemString", "getString",
               "show_message_box") + tuple(POST_STRING_CALLS)
FUNCTION = re.compile(r"^[A-Za-z][^\n;{}()]*?\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?\{", re.M)


def call_pattern(names):
    return re.compile(r"\b(" + "|".join(sorted(names, key=len, reverse=True)) + r")\s*\(")


class Tables:
    def __init__(self, root):
        # A key given twice in one section leaves one of its texts unseen: the check refuses it.
        self.repeated = []
        self.program = self.read(root, PROGRAM_TABLES, self.repeated)
        self.labels = self.read(root, (LABEL_TABLE,), self.repeated)

    @staticmethod
    def read(root, names, repeated):
        sections = collections.defaultdict(set)
        for name in names:
            path = root / LOCALE / name
            if not path.exists():
                continue
            section = None
            for element in ET.parse(path).iter():
                if element.tag == "category":
                    section = element.get("key")
                elif element.tag == "string" and section is not None and element.get("key"):
                    target, os_name = element.get("target"), element.get("os")
                    if (target and target != "Quillard") or (os_name and os_name != "mac"):
                        continue
                    if element.get("key") in sections[section]:
                        repeated.append(f"{LOCALE}/{name}: {section}|{element.get('key')}")
                    sections[section].add(element.get("key"))
        return sections


class Constants:
    """Named numbers and texts: those of the file and of the headers it includes first, then one
    value over all of src/."""

    def __init__(self, files):
        self.numbers, self.texts, self.includes = {}, {}, {}
        all_numbers, all_texts = collections.defaultdict(set), collections.defaultdict(set)
        for path, text in files.items():
            numbers = {n: int(v) for d in NUMBER_CONSTANT.findall(text) for n, v in DECLARATOR.findall(d)}
            numbers.update({n: int(v) for n, v in ENUM_VALUE.findall(text) if n not in numbers})
            texts = dict(TEXT_CONSTANT.findall(text))
            self.numbers[path], self.texts[path] = numbers, texts
            self.includes[path] = ["src/" + i for i in INCLUDE.findall(text) if "src/" + i in files]
            for n, v in numbers.items():
                all_numbers[n].add(v)
            for n, v in texts.items():
                all_texts[n].add(v)
        self.global_numbers = {n: next(iter(v)) for n, v in all_numbers.items() if len(v) == 1}
        self.global_texts = {n: next(iter(v)) for n, v in all_texts.items() if len(v) == 1}
        self.seen = {}

    def visible(self, path):
        """The file and the headers it reaches through its includes, nearest first."""
        if path not in self.seen:
            order, queue = [], [path]
            while queue:
                p = queue.pop(0)
                if p in order:
                    continue
                order.append(p)
                queue.extend(self.includes.get(p, []))
            self.seen[path] = order
        return self.seen[path]

    def named(self, path, name, tables, everywhere):
        for p in self.visible(path):
            if name in tables.get(p, {}):
                return tables[p][name]
        return everywhere.get(name)

    def number(self, path, expression):
        """The values an expression may have (both sides of a ?:), or None when one is unknown."""
        e = strip_casts(expression)
        choice = re.fullmatch(r"[^?]+\?([^:]+):(.+)", e)
        if choice:
            a, b = self.number(path, choice.group(1)), self.number(path, choice.group(2))
            return None if a is None or b is None else a + b
        if re.fullmatch(r"-?\d+", e):
            return [int(e)]
        if re.fullmatch(r"(?:\w+::)*[A-Za-z_]\w*", e):
            value = self.named(path, e.split("::")[-1], self.numbers, self.global_numbers)
            return None if value is None else [value]
        return None

    def text(self, path, expression):
        e = strip_casts(expression)
        literal = re.fullmatch(r'(?:L|u8)?"([^"\\]*)"', e)
        if literal:
            return literal.group(1)
        literal = re.fullmatch(r'(?:std::)?w?string\(\s*(?:L|u8)?"([^"\\]*)"\s*\)', e)
        if literal:
            return literal.group(1)
        if re.fullmatch(r"[A-Za-z_]\w*", e):
            return self.named(path, e, self.texts, self.global_texts)
        return None


def strip_casts(expression):
    e = expression.strip()
    while True:
        m = re.fullmatch(r"(?:static_cast<\s*\w+\s*>|short|int|long|int16_t|std::int16_t)\s*\((.*)\)", e)
        if not m:
            return e
        e = m.group(1).strip()


TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip_comments(text):
    """Comments and the insides of character literals become spaces; lines keep their numbers."""
    def blank(m):
        t = m.group(0)
        if t.startswith('"'):
            return t
        if t.startswith("'"):
            return "' '"
        return re.sub(r"[^\n]", " ", t)
    return TOKEN.sub(blank, text)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at start, or None when it never closes."""
    depth, args, current, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c == '"':
            j = i + 1
            while j < len(text) and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            current.append(text[i:j + 1])
            i = j + 1
            continue
        if c in "([{":
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return [a for a in args if a] if args != [""] else []
            current.append(c)
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    return None


class Reference:
    def __init__(self, kind, table, section, key, where):
        self.kind, self.table, self.section, self.key, self.where = kind, table, section, key, where

    def name(self):
        return f"{self.section}|{self.key}"


def split_key(text):
    section, bar, key = text.partition("|")
    return (section, key) if bar else (None, None)


def calls(text, pattern):
    """The calls of the pattern's names in text, declarations left out: (name, arguments, start)."""
    for m in pattern.finditer(text):
        before = text[max(0, m.start() - 12):m.start()]
        # Declarations and definitions name the parameters, not what is asked for.
        if re.search(r"(?:\w[\w:<>*&\s]*\s+|::)$", before) and not re.search(
                r"(?:return|=|\(|,|\{|;|&&|\|\||!|\?|:)\s*$", before):
            continue
        args = arguments(text, m.end() - 1)
        if args is not None:
            yield m.group(1), args, m.start()


def parameter_names(text):
    names = []
    for p in (arguments("(" + text + ")", 0) or []):
        p = p.split("=")[0].strip()
        m = re.search(r"(\w+)\s*(?:\[\])?$", p)
        names.append((m.group(1) if m else "", "=" in text and "=" in p))
    return names


def enclosing_function(text, at):
    """The name and parameters of the function defined at the top level around position at."""
    found = None
    for m in FUNCTION.finditer(text, 0, at):
        found = m
    if not found:
        return None, []
    body = text[found.end():at]
    if body.count("{") + 1 <= body.count("}"):
        return None, []
    return found.group(1), parameter_names(found.group(2))


def undo_forwarders(texts, constants):
    """The undo openers and the functions that pass a parameter of theirs on as an opener's menu
    text, each with the position of that parameter for each count of arguments."""
    openers = {name: dict(at) for name, at in UNDO_OPENERS.items()}
    while True:
        added = False
        pattern = call_pattern(openers)
        for path, text in texts.items():
            for name, args, start in calls(text, pattern):
                at = openers[name].get(len(args))
                if at is None:
                    continue
                expression = strip_casts(args[at])
                if not re.fullmatch(r"[A-Za-z_]\w*", expression) or constants.number(path, expression):
                    continue
                function, params = enclosing_function(text, start)
                names = [n for n, _ in params]
                if not function or function in OTHER_CALLS or expression not in names:
                    continue
                index = names.index(expression)
                required = len(params) - sum(1 for _, has_default in params if has_default)
                for count in range(max(required, index + 1), len(params) + 1):
                    if openers.setdefault(function, {}).get(count) != index:
                        openers[function][count] = index
                        added = True
        if not added:
            return openers


def references(root, files, constants):
    found, unresolved = [], collections.Counter()
    texts = {path: strip_comments(raw) for path, raw in files.items()}
    openers = undo_forwarders(texts, constants)
    pattern = call_pattern(set(openers) | set(ONE_ENTRY_ALERTS) | set(OTHER_CALLS))
    rows = call_pattern(UNDO_TABLE_ROWS)
    for path, text in texts.items():
        if path.endswith(".def"):
            for m in rows.finditer(text):
                if text[text.rfind("\n", 0, m.start()) + 1:m.start()].strip():
                    continue  # a row starts its line; the rest are the macro's uses
                args = arguments(text, m.end() - 1) or []
                at = UNDO_TABLE_ROWS[m.group(1)]
                value = constants.number(path, args[at]) if len(args) > at else None
                where = f"{path}:{text.count(chr(10), 0, m.start()) + 1}"
                if value is None:
                    unresolved[m.group(1)] += 1
                else:
                    found.extend(Reference("undo", "labels", "ScriptExtName", str(v), where) for v in value if v)
    for path, text in texts.items():
        for name, args, start in calls(text, pattern):
            line = text.count("\n", 0, start) + 1
            where = f"{path}:{line}"
            ref = resolve(name, args, path, text[max(0, start - 40):start], constants, where, openers)
            if ref is None:
                continue
            if ref == "unresolved":
                unresolved[name] += 1
                if LIST_UNRESOLVED:
                    print(f"run-time {name}({', '.join(args)})  {where}")
            else:
                found.extend(ref if isinstance(ref, list) else [ref])
    return found, unresolved


def resolve(name, args, path, before, constants, where, openers):
    if name in openers:
        at = openers[name].get(len(args))
        if at is None:
            return None
        values = constants.number(path, args[at])
        return "unresolved" if values is None else [
            Reference("undo", "labels", "ScriptExtName", str(v), where) for v in values]
    if name in ONE_ENTRY_ALERTS:
        if len(args) != 1:
            return None
        values = constants.number(path, args[0])
        return "unresolved" if values is None else [
            Reference("alert", "program", "Str#", f"{MESSAGES_LIST}_{v}", where) for v in values]
    if name in ("GetIndexString", "EntryText"):
        pair = args[1:3] if name == "GetIndexString" else args[0:2]
        if len(pair) != 2 or (name == "GetIndexString" and len(args) != 3) or (
                name == "EntryText" and len(args) != 2):
            return None
        lists, entries = (constants.number(path, a) for a in pair)
        if lists is None or entries is None:
            return "unresolved"
        return [Reference("index", "program", "Str#", f"{a}_{b}", where) for a in lists for b in entries]
    if name in POST_STRING_CALLS:
        at = POST_STRING_CALLS[name]
        if len(args) <= at or (name == "get_post_string" and len(args) != 1):
            return None
        values = constants.number(path, args[at])
        return "unresolved" if values is None else [
            Reference("post", "program", "Str#", f"{POST_STRING_LIST}_{v}", where) for v in values]
    if name in ("label", "GetUIItemString", "show_message_box"):
        if not args:
            return None
        text = constants.text(path, args[0])
        if text is None:
            return "unresolved"
        section, key = split_key(text)
        if section is None:
            return "unresolved"
        table = "program" if name == "show_message_box" else "labels"
        return Reference("string" if table == "program" else "label", table, section, key, where)
    if name == "getString":
        table = "labels" if "UIItemResourceMap" in before else "program" if "Table::instance()" in before else None
        if table is None:
            return None
        if len(args) == 1:
            text = constants.text(path, args[0])
            if text is None:
                return "unresolved"
            section, key = split_key(text)
            return "unresolved" if section is None else Reference(
                "label" if table == "labels" else "string", table, section, key, where)
        if len(args) == 2:
            section, key = constants.text(path, args[0]), constants.text(path, args[1])
            if section is None or key is None:
                return "unresolved"
            return Reference("label" if table == "labels" else "string", table, section, key, where)
    return None


def menu_references(root):
    found = []
    for name, tag, attribute in (("ItemData.xml", "itemData", "guid"), ("CommandBars.xml", "item", "guidRef")):
        path = root / LOCALE / name
        if not path.exists():
            continue
        for element in ET.parse(path).iter(tag):
            key = element.get(attribute) or ""
            section, item = split_key(key)
            if section is None or item.startswith("(-"):
                continue
            found.append(Reference("menu", "labels", section, item, f"{LOCALE}/{name}: {key}"))
    return found


def source_files(root):
    files = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in CODE_SUFFIXES and path.is_file():
            files[path.relative_to(root).as_posix()] = path.read_text(encoding="utf-8", errors="replace")
    return files


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--list", action="store_true", help="print every reference found")
    options = parser.parse_args(argv)
    root = options.root.resolve()
    global LIST_UNRESOLVED
    LIST_UNRESOLVED = options.list
    tables = Tables(root)
    files = source_files(root)
    constants = Constants(files)
    found, unresolved = references(root, files, constants)
    found += menu_references(root)
    missing = []
    for ref in found:
        sections = tables.labels if ref.table == "labels" else tables.program
        present = ref.key in sections.get(ref.section, ())
        if options.list:
            print(f"{'ok     ' if present else 'MISSING'} {ref.kind:6} {ref.name()}  {ref.where}")
        if not present:
            missing.append(ref)
    for ref in missing:
        table = LABEL_TABLE if ref.table == "labels" else "StringData.xml"
        print(f"{ref.where}: {ref.kind} text {ref.name()} is not in {table}")
    for where in tables.repeated:
        print(f"{where}: the key is given more than once in its section")
    kinds = collections.Counter(ref.kind for ref in found)
    summary = ", ".join(f"{n} {k}" for k, n in sorted(kinds.items()))
    print(f"{len(found)} texts asked for ({summary}); {sum(unresolved.values())} built at run time passed over;"
          f" {len(missing)} missing")
    return 1 if missing or tables.repeated else 0


if __name__ == "__main__":
    sys.exit(main())
