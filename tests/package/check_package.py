#!/usr/bin/env python3
"""Unpacks the package as a shop would and checks what it holds; the Windows side of the test then
reads the unpacked program and settings file.

    check_package.py ZIP BUILT_EXE VERSION UNPACK_FOLDER
"""

import os
import re
import shutil
import sys
import unittest
import zipfile

ZIP, BUILT_EXE, VERSION, UNPACKED = sys.argv[1:5]
GUIDE = "使い方.txt"
UTF8_NAMES_FLAG = 0x800


def unpack():
    shutil.rmtree(UNPACKED, ignore_errors=True)
    with zipfile.ZipFile(ZIP) as archive:
        archive.extractall(UNPACKED)


def read(name):
    with open(os.path.join(UNPACKED, name), "rb") as packaged:
        return packaged.read()


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        unpack()
        with zipfile.ZipFile(ZIP) as archive:
            cls.entries = {entry.filename: entry for entry in archive.infolist()}
        cls.guide = read(GUIDE).decode("cp932")

    def test_is_named_after_the_version(self):
        self.assertEqual(os.path.basename(ZIP), "ImageLoader-" + VERSION + ".zip")

    def test_holds_the_program_the_settings_the_guide_and_licence_notices_only(self):
        program_files = {"ImageLoader.exe", "ImageLoader.ini", GUIDE}
        self.assertLessEqual(program_files, set(self.entries))
        for name in set(self.entries) - program_files:
            self.assertTrue(name.startswith("licenses/"), name)

    def test_program_is_the_one_just_built(self):
        with open(BUILT_EXE, "rb") as built:
            self.assertEqual(read("ImageLoader.exe"), built.read())

    def test_japanese_name_is_stored_as_utf8_for_explorer(self):
        # Without the flag Explorer reads a name in the system's code page, so a shop's Windows in
        # another language would show the guide's name garbled.
        entry = self.entries[GUIDE]
        self.assertTrue(entry.flag_bits & UTF8_NAMES_FLAG)
        for name, entry in self.entries.items():
            if name.isascii():
                continue
            self.assertTrue(entry.flag_bits & UTF8_NAMES_FLAG, name)

    def test_texts_are_code_page_932_with_crlf(self):
        for name in ("ImageLoader.ini", GUIDE):
            with self.subTest(name=name):
                data = read(name)
                self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
                # Strict decoding: a UTF-8 file would fail here, since its Japanese is no valid 932.
                data.decode("cp932")
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"))

    def test_guide_carries_the_version_and_names_every_key_of_the_settings_file(self):
        self.assertIn(VERSION, self.guide)
        self.assertNotRegex(self.guide, r"@[A-Z]+@")
        settings = read("ImageLoader.ini").decode("cp932")
        keys = re.findall(r"^([A-Za-z]+)=", settings, re.MULTILINE)
        self.assertGreaterEqual(len(keys), 7)
        for key in keys:
            self.assertRegex(self.guide, r"(?m)^  " + key + r"\s", key)

    def test_guide_lists_exactly_the_packaged_licence_notices(self):
        listed = set(re.findall(r"licenses\\([\w.-]+)", self.guide))
        packaged = {name[len("licenses/"):] for name in self.entries if name.startswith("licenses/")}
        self.assertEqual(listed, packaged)
        # The C runtime and libstdc++ are in every build of the program.
        self.assertLessEqual({"mingw-w64.txt", "gcc-runtime.txt", "GPL-3.txt"}, packaged)
        for name in packaged:
            self.assertGreater(len(read("licenses/" + name)), 1000, name)

    def test_a_linked_jpeg_library_brings_its_notices(self):
        # libjpeg-turbo's message table carries its copyright line; its licence asks the documentation
        # to name the Independent JPEG Group.
        if b"The libjpeg-turbo Project" not in read("ImageLoader.exe"):
            self.skipTest("the program links no libjpeg")
        self.assertIn("Independent JPEG Group", self.guide)
        self.assertIn("licenses/README.ijg", self.entries)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
