#!/usr/bin/env python3
"""Lists the names in comments that name nothing in the code.

Usage: python3 cmake/check-comment-names.py [folder or file ...]
(default: app engine uilib platform bench tests, from the source root)

A comment names code in two ways: a name followed by "(" (`Paint(` or
CSPFrameImpl::OnSize(...)) or a name in backticks (`m_nCount`, `LayoutFlex`).
A name counts as existing when it appears in the code (comments stripped)
of the source tree or in the compiler's Windows and C++ headers; a name
followed by "(" in a comment must appear followed by "(" there too (a
function, constructor or macro), and each part of a qualified name must
exist. Text in backticks that is not a C++ name (CSS, HTML, file names) is
left alone, and so are the names of CSS functions found in the code's
strings. Prints file:line: name for each miss; exits 1 when there is one.
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT = ["app", "engine", "uilib", "platform", "bench", "tests"]
SOURCE = (".c", ".cc", ".cpp", ".h", ".hpp", ".inl", ".rc")
HEADERS = ["/usr/share/mingw-w64/include",
           "/usr/x86_64-w64-mingw32/include"] + \
    glob.glob("/usr/lib/gcc/x86_64-w64-mingw32/*/include/c++")

# Names from outside the code that comments quote in their own spelling.
OUTSIDE = {
    "nodeType",  # the DOM's attribute
    "fsType",    # a field of a TrueType font's OS/2 table
    "attr",      # CSS's attr() of generated content
}

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
CALL = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(")
# A bare word in a comment that has the shape of a name in code: a capital
# after a small letter (nextInTree), or a member's underscore at the end.
CODE_WORD = re.compile(
    r"(?<![\w.\-/\\#%@$])((?:[A-Za-z_]\w*::)*(?:[A-Za-z_]*[a-z][A-Z]\w*|[a-z]\w*[a-z0-9]_))(?![\w\-]|\.\w)")
COMMENT_CALL = re.compile(
    r"(?<![\w.\-/#<>@$%&])(~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*)\((?!e?s\))")
BACKTICK = re.compile(r"`([^`\n]+)`")
LONG_WORD = re.compile(r"\w{80,}")
QUALIFIED = re.compile(r"^(?:::)?~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*(?:\(\))?$")


def split(text):
    """Returns (code, strings, comments): the code with comments and string
    contents blanked, the string contents, and a list of (line, comment)."""
    code, strings, comments = [], [], []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            while j > 0 and text[j - 1] == "\\" and j < n:  # continued line
                k = text.find("\n", j + 1)
                j = n if k < 0 else k
            comments.append((line, text[i + 2:j]))
            line += text.count("\n", i, j)
            code.append(" ")
            i = j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j
            body = text[i + 2:j]
            for k, part in enumerate(body.split("\n")):
                comments.append((line + k, part))
            line += body.count("\n")
            code.append(" " + "\n" * body.count("\n"))
            i = j + 2
        elif c == "R" and re.match(r'R"([^(\s]*)\(', text[i:i + 20]) and \
                (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end
            strings.append(text[i + m.end():end])
            line += text.count("\n", i, end)
            code.append('""' + "\n" * text.count("\n", i, end))
            i = end + len(m.group(1)) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            strings.append(text[i + 1:j])
            code.append(c + c)
            i = j + 1
        else:
            if c == "\n":
                line += 1
            code.append(c)
            i += 1
    return "".join(code), strings, comments


def sources(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for dirpath, dirnames, files in os.walk(p):
            dirnames[:] = [d for d in dirnames if d not in ("build", ".git")
                           and not d.startswith("build")]
            for f in files:
                if f.endswith(SOURCE):
                    yield os.path.join(dirpath, f)


def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


def system_names():
    """The names in the compiler's headers, and those followed by "(",
    read once and kept in a cache beside the temporary files."""
    import pickle
    import tempfile
    key = [(d, os.path.getmtime(d)) for d in HEADERS if os.path.isdir(d)]
    cache = os.path.join(tempfile.gettempdir(), "tw-comment-names-%d.cache" % os.getuid())
    try:
        with open(cache, "rb") as f:
            saved = pickle.load(f)
        if saved[0] == key:
            return saved[1], saved[2]
    except (OSError, EOFError, pickle.PickleError, IndexError, TypeError):
        pass
    system, system_called = set(), set()
    for d in HEADERS:
        for path in sources([d]):
            code = split(read(path))[0]
            system.update(IDENT.findall(code))
            system_called.update(CALL.findall(code))
    try:
        with open(cache, "wb") as f:
            pickle.dump((key, system, system_called), f)
    except OSError:
        pass
    return system, system_called


def normal(name):
    return name.replace("_", "").lower()


def main(argv):
    os.chdir(ROOT)
    targets = argv or DEFAULT
    names, called, ours = set(), set(), {}

    for path in sources([d for d in DEFAULT if os.path.isdir(d)]):
        code, strings, _ = split(read(path))
        for name in IDENT.findall(code):
            ours.setdefault(normal(name), set()).add(name)
        names.update(IDENT.findall(code))
        called.update(CALL.findall(code))
        for s in strings:  # names the code writes or reads (CSS, HTML, keys)
            names.update(IDENT.findall(s))
            for m in re.finditer(r"([A-Za-z][\w-]*)\(", s):
                called.add(m.group(1))
                names.add(m.group(1))
    # Walked as the sources are: a build folder holds Wine's prefix, whose
    # drive links lead back to the root of the file system.
    cmake_files = []
    for dirpath, dirnames, files in os.walk("."):
        dirnames[:] = [d for d in dirnames if d != ".git" and not d.startswith("build")]
        if "CMakeLists.txt" in files:
            cmake_files.append(os.path.join(dirpath, "CMakeLists.txt"))
    for path in cmake_files + glob.glob("cmake/*.cmake"):
        names.update(IDENT.findall(read(path)))
        called.update(CALL.findall(read(path)))
    # The compiler's headers: a name found only there counts unless the
    # code has it in another spelling (queue() beside our Queue()).
    system, system_called = system_names()

    def parts(name):
        return [p.lstrip("~") for p in name.strip(":").split("::") if p]

    def known(part, call):
        if part in OUTSIDE:
            return True
        if part in (called if call else names):
            return True
        return part in (system_called if call else system) and \
            not (ours.get(normal(part), set()) - {part})

    # Every name's beginnings that end with "_" (FS_ of FS_SHOW), for the
    # names in comments that stand for a family of names.
    prefixes = {n[:i + 1] for n in names for i, ch in enumerate(n[:-1]) if ch == "_"}

    def exists(name, call):
        if name.endswith("_") and not name.endswith("__") and name in prefixes:
            return True  # a prefix: FS_, NS_
        p = parts(name)
        return all(known(q, False) for q in p[:-1]) and known(p[-1], call)

    def now(name):
        """The names in the code a stale name was most likely renamed to."""
        return sorted(ours.get(normal(parts(name)[-1]), ()))

    misses = 0
    for path in sorted(set(sources(targets))):
        _, _, comments = split(read(path))
        for line, comment in comments:
            # A run of 80 word characters is data (hex, base64), not a name;
            # the name patterns would take time cubic in its length.
            comment = LONG_WORD.sub(" ", comment)
            found = {}
            for m in CODE_WORD.finditer(comment):
                # A bare word only counts when the code has it in another
                # spelling: the trace of a rename.
                if not exists(m.group(1), False) and now(m.group(1)):
                    found[m.group(1)] = False
            for m in COMMENT_CALL.finditer(comment):
                found[m.group(1)] = True
            for m in BACKTICK.finditer(comment):
                text = m.group(1).strip()
                if QUALIFIED.match(text):
                    call = text.endswith("()")
                    found[text[:-2] if call else text] = call
            for name, call in sorted(found.items()):
                if not exists(name, call):
                    hint = now(name)
                    print("%s:%d: %s%s" % (path, line, name + ("()" if call else ""),
                                           " (in the code: %s)" % ", ".join(hint) if hint else ""))
                    misses += 1
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
