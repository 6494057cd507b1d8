#!/usr/bin/env python3
"""Writes an ASCII copy of a C++ source for a compiler without -fexec-charset=CP932.

GCC stores the narrow literals of the program in code page 932; clang only knows UTF-8. The copy holds
every non-ASCII character of a narrow literal as octal escapes of its code page 932 bytes (as GCC
would store them), every one of a wide or UTF literal as a universal character name (which both
compilers store alike), and every one of a comment as "_". Octal escapes are used because a hex escape
would swallow the digits and letters that follow it, and because a second byte of 0x5C written as
itself would start an escape. The bytes come from the host's iconv, the converter GCC itself uses.
A character it cannot place (in a raw string or outside literals and comments) stops the build.
A copy is only rewritten when it changes, so that the build recompiles only what changed.

usage: escape-literals.py SOURCE_ROOT COPY_ROOT FILE...
"""

import os
import subprocess
import sys


def cp932_bytes(characters, name):
    """Code page 932 bytes of each character, through iconv as GCC converts them."""
    if not characters:
        return {}
    ordered = sorted(characters)
    text = "\n".join(ordered) + "\n"
    result = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=text.encode("utf-8"),
                            capture_output=True, check=False)
    if result.returncode != 0:
        raise SystemExit(name + ": escape-literals: a character of a narrow literal has no code page 932 form: "
                         + result.stderr.decode("utf-8", "replace"))
    encoded = result.stdout.split(b"\n")[:-1]
    if len(encoded) != len(ordered):
        raise SystemExit("escape-literals: iconv returned an unexpected number of lines")
    return dict(zip(ordered, encoded))


def universal_name(character):
    code = ord(character)
    return "\\u%04X" % code if code < 0x10000 else "\\U%08X" % code


def escape(source, name):
    # Only the characters of narrow literals need a code page 932 form: comments and wide literals
    # may hold any character (a wide literal of a character that page lacks is a test case).
    narrow_characters = set()
    walk(source, name, narrow_characters, None)
    return walk(source, name, None, cp932_bytes(narrow_characters, name))


def walk(source, name, narrow_characters, bytes_of):
    """The copy of source; with bytes_of None it only collects the characters of narrow literals."""
    out = []
    i = 0
    n = len(source)
    line = 1

    def fail(message):
        raise SystemExit("%s:%d: escape-literals: %s" % (name, line, message))

    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            out.append("".join("_" if ord(ch) > 0x7F else ch for ch in source[i:end]))
            i = end
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            chunk = source[i:end]
            line += chunk.count("\n")
            out.append("".join("_" if ord(ch) > 0x7F else ch for ch in chunk))
            i = end
            continue
        if c in "\"'":
            # The letters right before the quote tell the literal's kind: none, L, u, U, u8, and R.
            j = len(out)
            prefix = ""
            while j > 0 and out[j - 1] in ("L", "u", "U", "8", "R") and len(prefix) < 3:
                prefix = out[j - 1] + prefix
                j -= 1
            # An identifier that merely ends in such a letter is no prefix.
            if j > 0 and (out[j - 1].isalnum() or out[j - 1] == "_"):
                prefix = ""
            if c == "'" and i > 0 and source[i - 1].isalnum() and not prefix:
                # A digit separator such as 1'000.
                out.append(c)
                i += 1
                continue
            if "R" in prefix and c == '"':
                open_paren = source.find("(", i)
                delimiter = source[i + 1:open_paren]
                close = source.find(")" + delimiter + '"', open_paren)
                if close < 0:
                    fail("unterminated raw string")
                body = source[i:close + len(delimiter) + 2]
                if any(ord(ch) > 0x7F for ch in body):
                    fail("non-ASCII character in a raw string")
                out.append(body)
                line += body.count("\n")
                i += len(body)
                continue
            narrow = prefix in ("", "R")
            out.append(c)
            i += 1
            while i < n and source[i] != c:
                ch = source[i]
                if ch == "\\":
                    out.append(source[i:i + 2])
                    i += 2
                    continue
                if ch == "\n":
                    fail("line end inside a literal")
                if ord(ch) > 0x7F:
                    if narrow and bytes_of is None:
                        narrow_characters.add(ch)
                    elif narrow:
                        out.append("".join("\\%03o" % b for b in bytes_of[ch]))
                    else:
                        out.append(universal_name(ch))
                else:
                    out.append(ch)
                i += 1
            out.append(c)
            i += 1
            continue
        if ord(c) > 0x7F:
            fail("non-ASCII character outside literals and comments")
        out.append(c)
        i += 1
    return "".join(out)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    source_root, copy_root = sys.argv[1], sys.argv[2]
    for path in sys.argv[3:]:
        with open(path, encoding="utf-8", newline="") as f:
            copy = escape(f.read(), path)
        target = os.path.join(copy_root, os.path.relpath(path, source_root))
        try:
            with open(target, encoding="ascii", newline="") as f:
                if f.read() == copy:
                    continue
        except (OSError, UnicodeDecodeError):
            pass
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="ascii", newline="") as f:
            f.write(copy)


if __name__ == "__main__":
    main()
