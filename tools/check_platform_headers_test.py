#!/usr/bin/env python3
"""The platform headers' check on a small platform folder: a header that pulls in a library
header, one that reaches another layer, and one of the standard library alone."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_platform_headers.py")
COMPILER = os.environ.get("CXX", "c++")

HEADERS = {
    "plain.h": "#pragma once\n#include <functional>\n#include <vector>\n#include <cstdio>\n",
    "uses_plain.h": '#pragma once\n#include "platform/plain.h"\n',
    "json.h": "#pragma once\n#include <nlohmann/json_fwd.hpp>\n",
    "engine.h": '#pragma once\n#include "engine/world_parts.h"\n',
}


@unittest.skipUnless(shutil.which("dpkg"), "needs dpkg to tell who installed a header")
class PlatformHeadersCheck(unittest.TestCase):
    def check(self, names):
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, "src", "platform")
            os.makedirs(folder)
            for name in names:
                with open(os.path.join(folder, name), "w") as f:
                    f.write(HEADERS[name])
            run = subprocess.run([sys.executable, CHECK, "--compiler", COMPILER,
                                  "--root", os.path.join(root, "src"), "--platform", folder],
                                 capture_output=True, text=True)
            return run.returncode, run.stdout

    def test_the_standard_library_and_other_platform_headers_pass(self):
        code, out = self.check(["plain.h", "uses_plain.h"])
        self.assertEqual(code, 0, out)

    def test_a_library_header_is_named_with_its_package(self):
        code, out = self.check(["plain.h", "json.h"])
        self.assertEqual(code, 1)
        self.assertRegex(out, r"src/platform/json\.h: includes \S*nlohmann/json_fwd\.hpp \(from nlohmann-json")
        self.assertNotIn("plain.h", out)

    def test_a_header_of_another_layer_does_not_compile_on_the_platform_root(self):
        code, out = self.check(["engine.h"])
        self.assertEqual(code, 1)
        self.assertIn("src/platform/engine.h: does not compile on the platform root alone", out)
        self.assertIn("engine/world_parts.h", out)


if __name__ == "__main__":
    unittest.main()
