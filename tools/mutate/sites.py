"""Where a fault can be planted in a C++ source, and what the planted text is.

Every finder works on a masked copy of the source, in which comments, string and character
literals and preprocessor lines are blanked out (lengths and line breaks kept), so that no fault
is planted in text the compiler does not see as code. The sources follow the house style
(clang-format), which puts spaces around binary operators: `a < b` is a comparison, `T<U>` and
`T* p` are not.
"""

import re
from dataclasses import dataclass

KINDS = ("relational", "arithmetic", "constant", "condition", "write", "return")

# What a removed statement becomes: an empty block, not an empty statement, which the warnings of a
# debug build refuse as the body of an if or an else, and with it every "return on failure" removed.
REMOVED = "{}"


@dataclass(frozen=True)
class Mutant:
    kind: str
    start: int  # offset of the replaced text in the source
    end: int
    replacement: str
    line: int  # 1-based line of `start`

    def apply(self, text):
        return text[: self.start] + self.replacement + text[self.end :]

    def describe(self, text):
        return "%s -> %s" % (shorten(text[self.start : self.end]), shorten(self.replacement))


def shorten(s, limit=60):
    s = " ".join(s.split())
    return s if len(s) <= limit else s[: limit - 3] + "..."


def mask(text):
    """The source with comments, literals and preprocessor lines blanked out."""
    out = list(text)
    i, n = 0, len(text)
    at_line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            at_line_start = True
            i += 1
            continue
        if at_line_start and c in " \t":
            i += 1
            continue
        if at_line_start and c == "#":
            j = i
            while j < n:  # a directive runs on over escaped line ends
                e = text.find("\n", j)
                if e == -1:
                    e = n
                if text[j:e].rstrip().endswith("\\"):
                    j = e + 1
                    continue
                j = e
                break
            blank(i, j)
            i = j
            continue
        at_line_start = False
        if text.startswith("//", i):
            e = text.find("\n", i)
            e = n if e == -1 else e
            blank(i, e)
            i = e
        elif text.startswith("/*", i):
            e = text.find("*/", i + 2)
            e = n if e == -1 else e + 2
            blank(i, e)
            i = e
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            d = text.find("(", i + 2)
            delim = ")" + text[i + 2 : d] + '"'
            e = text.find(delim, d)
            e = n if e == -1 else e + len(delim)
            blank(i, e)
            i = e
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i, j + 1)
            i = j + 1
        else:
            i += 1
    return "".join(out)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def matching_paren(masked, open_at):
    depth = 0
    for k in range(open_at, len(masked)):
        if masked[k] == "(":
            depth += 1
        elif masked[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    return -1


SWAPS = {
    "relational": {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="},
    "arithmetic": {
        "+": "-", "-": "+", "*": "/", "/": "*", "%": "*", "<<": ">>", ">>": "<<",
        "&": "|", "|": "&", "^": "&", "&&": "||", "||": "&&",
        "+=": "-=", "-=": "+=", "*=": "/=", "/=": "*=", "<<=": ">>=", ">>=": "<<=",
        "|=": "&=", "&=": "|=",
    },
}
# Longest first, so that `<<=` is not read as `<<` or `<`.
OPERATOR = re.compile(
    r"(?<=[ \t])(<<=|>>=|<=|>=|==|!=|<<|>>|&&|\|\||\+=|-=|\*=|/=|\|=|&=|<|>|\+|-|\*|/|%|&|\||\^)(?=[ \t])"
)
INCREMENT = re.compile(r"(?<![+\-\w])(\+\+|--)(?=[\w(*])|(?<=[\w)\]])(\+\+|--)(?![+\-\w])")
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F']+|\d[\d']*)([uUlL]*)(?![\w.'])")
CONDITION = re.compile(r"\b(if|while)\s*\(")
RETURN = re.compile(r"\breturn\b")
# A statement that only writes: one lvalue (no spaces in it) assigned or stepped.
ASSIGNMENT = re.compile(
    r"(\*?[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*|\[[^\]\n]*\]|\([^()\n]*\))*)\s*"
    r"(=|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=)(?!=)"
)
STEP = re.compile(r"(?:\+\+|--)[A-Za-z_][\w.\->\[\]]*\s*;|[A-Za-z_][\w.\->\[\]]*(?:\+\+|--)\s*;")


def operator_sites(text, masked):
    for m in OPERATOR.finditer(masked):
        op = m.group(1)
        for kind in ("relational", "arithmetic"):
            if op in SWAPS[kind]:
                yield Mutant(kind, m.start(), m.end(), SWAPS[kind][op], line_of(text, m.start()))
    for m in INCREMENT.finditer(masked):
        op = m.group(1) or m.group(2)
        s = m.start(1) if m.group(1) else m.start(2)
        yield Mutant("arithmetic", s, s + 2, "--" if op == "++" else "++", line_of(text, s))


def constant_sites(text, masked):
    for m in NUMBER.finditer(masked):
        digits, suffix = m.group(1), m.group(2)
        clean = digits.replace("'", "")
        if clean[:2].lower() == "0x":
            new = "0x%X" % (int(clean, 16) + 1)
        elif len(clean) > 1 and clean[0] == "0":
            new = "0%o" % (int(clean, 8) + 1)
        else:
            new = str(int(clean) + 1)
        yield Mutant("constant", m.start(), m.end(), new + suffix, line_of(text, m.start()))


def condition_sites(text, masked):
    for m in CONDITION.finditer(masked):
        open_at = m.end() - 1
        close = matching_paren(masked, open_at)
        if close < 0:
            continue
        inner = text[open_at + 1 : close]
        if m.group(1) == "if" and re.match(r"\s*constexpr\b", masked[m.end(1) :]):
            continue
        if ";" in masked[open_at + 1 : close]:  # an initialiser: if (auto x = f(); x)
            continue
        yield Mutant("condition", open_at + 1, close, "!(" + inner + ")", line_of(text, open_at))


def statement_starts(masked):
    """Offsets where a statement may begin: after `;`, `{` or `}` outside parentheses, after the
    closing parenthesis of an if, while or for, and after `else`."""
    depth = 0
    starts = []
    after_condition = set()
    for m in re.finditer(r"\b(if|while|for)\s*\(", masked):
        close = matching_paren(masked, m.end() - 1)
        if close > 0:
            after_condition.add(close)
    for k, c in enumerate(masked):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if k in after_condition:
                starts.append(k + 1)
        elif depth == 0 and c in ";{}":
            starts.append(k + 1)
    for m in re.finditer(r"\belse\b", masked):
        starts.append(m.end())
    for s in starts:
        while s < len(masked) and masked[s] in " \t\n":
            s += 1
        yield s


def statement_end(masked, start):
    """The offset just past the `;` that ends the statement at `start`, or -1 when a block or a
    lambda body comes first."""
    depth = 0
    for k in range(start, len(masked)):
        c = masked[k]
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c in "{}" and depth == 0:
            return -1
        elif c == ";" and depth == 0:
            return k + 1
    return -1


def enclosing_brace(masked, start):
    depth = 0
    for k in range(start - 1, -1, -1):
        if masked[k] == "}":
            depth += 1
        elif masked[k] == "{":
            if depth == 0:
                return k
            depth -= 1
    return -1


def controlled_by_branch(masked, start):
    """True when the statement at `start` is the body of an if or an else, or lies in such a
    braced body, so that removing it leaves the code after the branch to run."""
    k = start - 1
    while k >= 0 and masked[k] in " \t\n":
        k -= 1
    if k >= 0 and masked[k] not in "){" and masked[max(0, k - 3) : k + 1] != "else":
        k = enclosing_brace(masked, start)  # a later statement of a block
    if k >= 0 and masked[k] == "{":
        k -= 1
        while k >= 0 and masked[k] in " \t\n":
            k -= 1
    if k >= 3 and masked[k - 3 : k + 1] == "else":
        return True
    if k < 0 or masked[k] != ")":
        return False
    depth = 0
    while k >= 0:
        if masked[k] == ")":
            depth += 1
        elif masked[k] == "(":
            depth -= 1
            if depth == 0:
                break
        k -= 1
    head = masked[max(0, k - 12) : k].rstrip()
    return re.search(r"\bif$", head) is not None


def statement_sites(text, masked):
    seen = set()
    for s in statement_starts(masked):
        if s in seen or s >= len(masked):
            continue
        seen.add(s)
        end = statement_end(masked, s)
        if end < 0:
            continue
        body = masked[s:end]
        if RETURN.match(body):
            if body.startswith("return;") or controlled_by_branch(masked, s):
                yield Mutant("return", s, end, REMOVED, line_of(text, s))
            continue
        m = ASSIGNMENT.match(body)
        if (m and m.end() <= len(body)) or STEP.fullmatch(body.strip()):
            yield Mutant("write", s, end, REMOVED, line_of(text, s))


FINDERS = {
    "relational": operator_sites,
    "arithmetic": operator_sites,
    "constant": constant_sites,
    "condition": condition_sites,
    "write": statement_sites,
    "return": statement_sites,
}


def find_mutants(text, kinds=KINDS, lines=None):
    """Every fault of the given kinds that can be planted in `text`, in source order; `lines`, when
    given, is a set of line numbers to keep."""
    masked = mask(text)
    found = {}
    for finder in dict.fromkeys(FINDERS[k] for k in kinds):
        for mutant in finder(text, masked):
            if mutant.kind in kinds and (lines is None or mutant.line in lines):
                found[(mutant.start, mutant.end, mutant.replacement)] = mutant
    return sorted(found.values(), key=lambda m: (m.start, m.end, m.replacement))
