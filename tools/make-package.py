#!/usr/bin/env python3
"""Makes the zip that a shop installs the program from by copying its contents into one folder.

    make-package.py --output ZIP --version VERSION --exe EXE --link-map MAP --own FOLDER
                    --settings INI --guide GUIDE [--library-folder NAME=FOLDER]...

The example settings file and the guide are kept as UTF-8 with line feeds in the sources; in the
package they are code page 932 with CR LF, as Notepad and the program itself read them. The link map
says which static libraries went into the program: each must come from our own build (--own) or from
a folder whose licence notices are known below, or the package is not made, so that no library is
shipped without its notice.
"""

import argparse
import os
import re
import sys
import zipfile

# Static libraries by the folder the linker took them from, the notices that go into the package
# with them (name in the package, file on this machine) and the guide's line about them. A folder of
# None is known only to the build and given by --library-folder; the library lies anywhere below it.
NOTICES = {
    "mingw-w64": {
        "folder": "/usr/x86_64-w64-mingw32/lib",
        "files": {"licenses/mingw-w64.txt": "/usr/share/doc/mingw-w64-x86-64-dev/copyright"},
        "guide": "mingw-w64 のランタイムと winpthreads",
    },
    "gcc": {
        "folder": "/usr/lib/gcc/x86_64-w64-mingw32",
        "files": {
            "licenses/gcc-runtime.txt": "/usr/share/doc/gcc-mingw-w64-base/copyright",
            "licenses/GPL-3.txt": "/usr/share/common-licenses/GPL-3",
        },
        "guide": "GCC のランタイムライブラリ libstdc++、libgcc（GCC Runtime Library Exception 付きの GPL 3）",
    },
    # The JPEG decoder, cross-built from the distribution's source package with its licence texts
    # beside lib/; its licence asks the documentation to name the Independent JPEG Group.
    "libjpeg-turbo": {
        "folder": None,
        "files": {"licenses/libjpeg-turbo.md": "LICENSE.md", "licenses/README.ijg": "README.ijg"},
        "guide": "libjpeg-turbo（JPEG の読み込み）\n"
                 "This software is based in part on the work of the Independent JPEG Group.",
    },
    # The face detector that says where to look for both eyes, built from the distribution's source
    # package with its licence text beside lib/.
    "dlib": {
        "folder": None,
        "files": {"licenses/dlib.txt": "LICENSE.txt"},
        "guide": "dlib（顔の検出、Boost Software License 1.0）",
    },
}

GUIDE_NAME = "使い方.txt"

# Inputs the linker names in its map: archive members it took, and object files it loaded whole.
ARCHIVE_MEMBER = re.compile(r"^(\S+\.a)\(")
LOADED_OBJECT = re.compile(r"^LOAD (\S+\.o(?:bj)?)$")


def linked_inputs(link_map):
    inputs = set()
    with open(link_map, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            found = ARCHIVE_MEMBER.match(line) or LOADED_OBJECT.match(line)
            if found:
                inputs.add(os.path.normpath(found.group(1)))
    return inputs


def is_inside(path, folder):
    return os.path.commonpath([os.path.abspath(path), os.path.abspath(folder)]) == os.path.abspath(folder)


def libraries_linked(link_map, own_folder, folders):
    """The NOTICES entries whose libraries the program links, in the table's order."""
    used = set()
    unknown = []
    for path in sorted(linked_inputs(link_map)):
        # The build names its own objects and libraries relative to its folders; the compiler's
        # libraries and anything found on a search path come with absolute paths.
        if not os.path.isabs(path) or is_inside(path, own_folder):
            continue
        owner = next((name for name, folder in folders.items() if folder and is_inside(path, folder)), None)
        if owner is None:
            unknown.append(path)
        else:
            used.add(owner)
    if unknown:
        sys.exit("make-package: no licence notice is known for " + ", ".join(unknown))
    return [name for name in NOTICES if name in used]


def guide_notice(name):
    """The guide's lines about one library: what it is, then its notices in the package."""
    files = "、".join(packaged.replace("/", "\\") for packaged in NOTICES[name]["files"])
    first, *more = NOTICES[name]["guide"].split("\n") + [files]
    return "\n".join(["  " + first] + ["    " + line for line in more])


def windows_text(text):
    """UTF-8 source text as code page 932 with CR LF; a character the code page lacks is an error."""
    return with_crlf(text.encode("cp932"))


def read_text(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def with_crlf(data):
    # The notices come with line feeds; Notepad before Windows 10 shows them as one long line.
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def add_file(archive, name, data):
    # Names with more than ASCII are stored as UTF-8 with the language encoding flag, which
    # zipfile sets for them by itself; a fixed time keeps the package the same for the same inputs.
    entry = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0o644 << 16
    archive.writestr(entry, data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--link-map", required=True)
    parser.add_argument("--own", required=True, help="folder of the project's own libraries and objects")
    parser.add_argument("--settings", required=True)
    parser.add_argument("--guide", required=True)
    parser.add_argument("--library-folder", action="append", default=[], metavar="NAME=FOLDER")
    args = parser.parse_args()

    folders = {name: entry["folder"] for name, entry in NOTICES.items()}
    for assignment in args.library_folder:
        name, _, folder = assignment.partition("=")
        if name not in NOTICES:
            sys.exit("make-package: no notices are known for " + name)
        folders[name] = folder
    libraries = libraries_linked(args.link_map, args.own, folders)

    guide = read_text(args.guide).replace("@VERSION@", args.version)
    guide = guide.replace("@NOTICES@", "\n".join(guide_notice(name) for name in libraries))

    temporary = args.output + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        add_file(archive, "ImageLoader.exe", read_bytes(args.exe))
        add_file(archive, "ImageLoader.ini", windows_text(read_text(args.settings)))
        add_file(archive, GUIDE_NAME, windows_text(guide))
        for name in libraries:
            for packaged, source in NOTICES[name]["files"].items():
                # A notice given by a relative name lies in the library's own folder.
                source = os.path.join(folders[name], source)
                add_file(archive, packaged, with_crlf(read_bytes(source)))
    # Renamed into place only when whole, so that a broken run leaves no package behind.
    os.replace(temporary, args.output)


if __name__ == "__main__":
    main()
