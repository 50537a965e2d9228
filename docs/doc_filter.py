#!/usr/bin/env python3
"""Doxygen input filter for the public headers.

The headers say what a declaration does in the plain // comment right above
it (or behind it, on a member's line); Doxygen reads only ///. This filter
makes such comments documentation comments for Doxygen's eyes, line for line
(so that warnings point at the right lines), without touching the files:
  - a // block directly above a declaration at namespace or class scope
    becomes ///, one behind a declaration ///<;
  - the first // block of a file, above the code, documents the file;
  - comments inside function bodies and blocks followed by a blank line stay
    plain. Comments already written as /// or /** */ pass through."""
import re, sys

ACCESS = re.compile(r"^\s*(public|protected|private)\s*:")

def code_of(line):
    out, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if line.startswith("//", i):
            break
        if c in "\"'":
            q = c; i += 1
            while i < n and line[i] != q:
                if line[i] == "\\": i += 1
                i += 1
            i += 1; out.append(q + q); continue
        out.append(c); i += 1
    return "".join(out)

def literal(text):
    """Comment text not written for Doxygen: its backslashes, <words>, #words
    and @words mean themselves."""
    text = text.replace("\\", "\\\\")
    text = re.sub(r"<(/?[A-Za-z])", r"\\<\1", text)
    text = re.sub(r"([#@%])(?=\w)", r"\\\1", text)
    return text

def as_doc(line, marker="///"):
    m = re.match(r"^(\s*)//(.*)$", line)
    return m.group(1) + marker + literal(m.group(2))

SECTION = re.compile(r"^\s*//\s*(-{3,}|={3,})")

def is_plain_comment(line):
    # a "// ---- colours" line heads a group of members and documents none
    s = line.lstrip()
    return s.startswith("//") and not s.startswith("///") and not s.startswith("//!") and not SECTION.match(line)

def main(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    # scope before each line: 'top', 'ns', 'class', 'enum' or 'body'
    scope_at = []
    stack = []
    in_block = False
    for line in lines:
        scope_at.append(stack[-1] if stack else "top")
        if in_block:
            if "*/" in line: in_block = False
            continue
        s = line.strip()
        if s.startswith("/*") and "*/" not in s:
            in_block = True; continue
        code = code_of(line)
        for ch in code:
            if ch == "{":
                if stack and stack[-1] in ("body", "enum"):
                    stack.append("body")
                elif re.search(r"\bnamespace\b", code):
                    stack.append("ns")
                elif re.search(r"\benum\b", code):
                    stack.append("enum")
                elif re.search(r"\b(class|struct|union)\b", code) and not re.search(r"\)\s*(const\s*)?(noexcept\s*)?(override\s*)?\{", code):
                    stack.append("class")
                else:
                    stack.append("body")
            elif ch == "}":
                if stack: stack.pop()
    out = list(lines)
    seen_code = False
    i = 0
    n = len(lines)
    while i < n:
        line = lines[i]
        if is_plain_comment(line):
            j = i
            while j < n and is_plain_comment(lines[j]):
                j += 1
            nxt = lines[j] if j < n else ""
            scope = scope_at[i]
            if not seen_code:
                # the file's own comment, above its includes and code
                for k in range(i, j):
                    out[k] = as_doc(lines[k])
                out[j - 1] += " \\file"
            elif scope in ("top", "ns", "class", "enum") and nxt.strip() and not nxt.strip().startswith(("#", "}", "//")) \
                    and not ACCESS.match(nxt):
                for k in range(i, j):
                    out[k] = as_doc(lines[k])
            i = j
            continue
        s = line.strip()
        if s and not s.startswith(("#", "//", "/*", "*")):
            seen_code = True
        # a comment behind a member or an enumerator
        code = code_of(line)
        if code.strip() and scope_at[i] in ("class", "enum", "ns") and len(code) < len(line):
            rest = line[len(code):]
            if rest.startswith("//") and not rest.startswith(("///", "//!")) and \
                    (code.rstrip().endswith((";", ",")) or scope_at[i] == "enum"):
                out[i] = code + "///<" + literal(rest[2:])
        i += 1
    sys.stdout.write("\n".join(out))

if __name__ == "__main__":
    main(sys.argv[1])
