#!/usr/bin/env python3
"""Checks the ABI of the shared libraries of a build.

  check_symbols.py SOURCE_DIR [--symbols FILE [--update]] LIB=FOLDER...

LIB=FOLDER pairs come lowest layer first. For each library every exported
(dynamic, defined) symbol must belong to a class, function or variable that a
public header declares: the library's own folder for what it defines, its own
or a lower layer's for the weak copies of inline members. Anything else is a
stray (a helper without a header, an instance of a template) and fails.
With --symbols the exported symbols must equal the Debian symbols file, which
--update rewrites instead (./run symbols)."""
import os, re, subprocess, sys, tempfile, shutil

PREFIXES = ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "non-virtual thunk to ",
            "virtual thunk to ", "covariant return thunk to ", "guard variable for ", "construction vtable for ")

def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)

def split_top(name, sep="::"):
    parts, depth, cur, i = [], 0, "", 0
    while i < len(name):
        c = name[i]
        if c in "<(": depth += 1
        elif c in ">)": depth -= 1
        if depth == 0 and name.startswith(sep, i):
            parts.append(cur); cur = ""; i += len(sep); continue
        cur += c; i += 1
    parts.append(cur)
    return parts

def entity(demangled, namespaces):
    s = demangled
    for p in PREFIXES:
        if s.startswith(p):
            s = s[len(p):]
            break
    if s.startswith("construction vtable"):
        return None
    # the name before the parameter list
    depth, cut = 0, len(s)
    for i, c in enumerate(s):
        if c == "<": depth += 1
        elif c == ">": depth -= 1
        elif c == "(" and depth == 0 and not s[:i].endswith("operator"):
            cut = i; break
    name = s[:cut].replace("[abi:cxx11]", "")
    # a template function's demangled name starts with its return type
    words = split_top(name, " ")
    name = words[-1] if words[-1] not in ("const", "") else name
    parts = split_top(name.rstrip("*& "))
    ns = []
    while len(parts) > 1 and parts[0] in namespaces:
        ns.append(parts.pop(0))
    if parts[0].startswith("(anonymous") or parts[0] in ("std", "__gnu_cxx"):
        return None
    head = re.sub(r"<.*$", "", parts[0]).strip()
    return head

def declared(name, text):
    if name.startswith("operator"):
        return name in text
    n = re.escape(name)
    return re.search(r"\b(class|struct|union|enum|enum class)\s+(LC_\w+_API\s+)?" + n + r"\b", text) is not None or \
        re.search(r"\b" + n + r"\s*\(", text) is not None or \
        re.search(r"\b" + n + r"\s*(;|=|\[|\{)", text) is not None

def exported(lib):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", lib], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        f = line.split(" ", 2)
        if len(f) == 3:
            yield f[1], f[2]

def main(argv):
    src = argv[1]
    args = argv[2:]
    symbols = update = None
    pairs = []
    while args:
        a = args.pop(0)
        if a == "--symbols": symbols = args.pop(0)
        elif a == "--update": update = True
        else: pairs.append(a.split("=", 1))
    texts, namespaces = [], set()
    failures = 0
    for lib, folder in pairs:
        d = os.path.join(src, folder)
        own = "".join(strip_comments(open(os.path.join(d, h)).read()) for h in sorted(os.listdir(d)) if h.endswith(".h"))
        namespaces |= set(re.findall(r"\bnamespace\s+(\w+)", own))
        texts.append(own)
        below = "".join(texts)
        strays = []
        for kind, sym in exported(lib):
            name = entity(sym, namespaces)
            ok = name is not None and (declared(name, own) or (kind in "WVu" and declared(name, below)))
            # the linker's own symbols, and the hooks the sanitizers look up by name
            if sym in ("__bss_start", "_edata", "_end") or sym.startswith(("__lsan_", "__asan_", "__ubsan_")):
                continue
            if not ok and kind not in "AU":
                strays.append(f"{kind} {sym}")
        if strays:
            failures += 1
            print(f"{os.path.basename(lib)}: {len(strays)} exported symbol(s) that no public header of {folder} declares:")
            for s in strays[:40]: print("   ", s)
            print("  Give a helper internal linkage (anonymous namespace) or declare it in a header with the export macro.")
    if symbols:
        failures += compare_symbols(symbols, [lib for lib, _ in pairs], update)
    return 1 if failures else 0

def compare_symbols(symbols, libs, update):
    tmp = tempfile.mkdtemp()
    try:
        libdir = os.path.join(tmp, "root/usr/lib")
        os.makedirs(libdir)
        for lib in libs:
            shutil.copy(lib, libdir)
            soname = subprocess.run(["objdump", "-p", lib], capture_output=True, text=True).stdout
            soname = re.search(r"SONAME\s+(\S+)", soname).group(1)
            if os.path.basename(lib) != soname:
                os.rename(os.path.join(libdir, os.path.basename(lib)), os.path.join(libdir, soname))
        out = os.path.join(tmp, "symbols")
        cmd = ["dpkg-gensymbols", "-pliblitcalendars1", "-v1.0.0", "-P" + os.path.join(tmp, "root"), "-O" + out, "-q"]
        if not update and os.path.exists(symbols):
            cmd += ["-I" + symbols, "-c4"]
        r = subprocess.run(cmd, capture_output=True, text=True, cwd=tmp)
        if update:
            shutil.copy(out, symbols)
            print("wrote", symbols)
            return 0
        if r.returncode != 0:
            print(r.stdout + r.stderr)
            print("The exported symbols differ from " + symbols + ".\n"
                  "A removed symbol breaks the ABI of soname 1; an added one is new public API:\n"
                  "run ./run symbols and commit the file.")
            return 1
        return 0
    finally:
        shutil.rmtree(tmp)

if __name__ == "__main__":
    sys.exit(main(sys.argv))
