#!/usr/bin/env python3
"""Lists the functions longer than a number of lines.

Usage: python3 cmake/function-lengths.py [--over N] [folder or file ...]
(default: --over 150 platform/gecko/layout, from the source root)

A function's length is the count of lines from its name to its closing
brace. Functions are the bodies that open at namespace or class level
after a parameter list (lambdas and local classes count with the function
they are in). Prints "lines file:line name" for each, longest first; exits
1 when there is one.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SOURCE = (".cpp", ".cc", ".h", ".hpp", ".inl")
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof"}


def load_split():
    import importlib.util
    spec = importlib.util.spec_from_file_location(
        "names", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-comment-names.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.split, module.sources


def functions(code):
    """Yields (first line, last line, name) of the functions in code (comments
    and strings already blanked)."""
    stack = []  # "scope" (namespace, class, extern) or "body"
    start = 0   # where the current declaration began
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c == "#" and (i == 0 or code[code.rfind("\n", 0, i) + 1:i].strip() == ""):
            # A preprocessor line (with its continuations) declares nothing.
            j = i
            while True:
                j = code.find("\n", j)
                if j < 0 or code[j - 1] != "\\":
                    break
                j += 1
            i = n if j < 0 else j
            start = i
            continue
        if c == "{":
            head = code[start:i]
            if stack and stack[-1] != "scope":
                stack.append("inner")
            elif re.search(r"\b(namespace|class|struct|union|enum)\b[^()]*$", head) or \
                    re.search(r'\bextern\s*"?"?\s*$', head):
                stack.append("scope")
            elif re.search(r"[\w>]\s*$", head) and \
                    not re.search(r"\b(const|override|final|noexcept|mutable)\s*$", head) and \
                    "(" in head:
                # A member's braces in a constructor's initialiser list.
                stack.append("init")
                i += 1
                continue
            else:
                m = re.search(r"(~?[A-Za-z_]\w*(?:\s*::\s*~?[A-Za-z_]\w*)*|operator\s*[^\s(]+)\s*\(", head)
                if m and "(" in head and not re.search(r"=\s*$", head.split("(")[0]) and \
                        m.group(1).split("::")[-1].strip() not in CONTROL:
                    name = re.sub(r"\s+", "", m.group(1))
                    first = code.count("\n", 0, start + m.start()) + 1
                    stack.append(("body", first, name))
                else:
                    stack.append("other")
            start = i + 1
        elif c == "}":
            top = stack.pop() if stack else None
            if isinstance(top, tuple):
                yield top[1], code.count("\n", 0, i) + 1, top[2]
            if top != "init":
                start = i + 1
        elif c == ";":
            start = i + 1
        elif c == ":" and stack and stack[-1] == "scope" and \
                re.search(r"\b(public|private|protected)\s*$", code[start:i]):
            start = i + 1
        i += 1


def main(argv):
    over = 150
    if argv[:1] == ["--over"]:
        over = int(argv[1])
        argv = argv[2:]
    os.chdir(ROOT)
    split, sources = load_split()
    found = []
    for path in sorted(set(sources(argv or ["platform/gecko/layout"]))):
        if not path.endswith(SOURCE):
            continue
        with open(path, encoding="latin-1") as f:
            code = split(f.read())[0]
        for first, last, name in functions(code):
            if last - first + 1 > over:
                found.append((last - first + 1, path, first, name))
    for lines, path, first, name in sorted(found, reverse=True):
        print("%5d %s:%d %s" % (lines, path, first, name))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
