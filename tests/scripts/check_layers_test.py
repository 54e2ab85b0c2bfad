#!/usr/bin/env python3
"""scripts/check-layers on small trees: the order holds, and each way of breaking it fails."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPO, 'scripts', 'check-layers')

LAYERS = """# lowest first
low
low/sub
high
"""


def run(root, extra=()):
    return subprocess.run([sys.executable, SCRIPT, '--root', root, *extra], capture_output=True,
                          text=True)


class CheckLayersTest(unittest.TestCase):
    def tree(self, files, layers=LAYERS):
        root = tempfile.mkdtemp(prefix='check-layers-')
        self.addCleanup(subprocess.run, ['rm', '-rf', root])
        files = dict(files)
        files['scripts/layers.txt'] = layers
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        return root

    def test_downward_and_same_layer_includes_pass(self):
        root = self.tree({
            'low/A.h': '#include <vector>\n#include "third_party.h"\n',
            'low/sub/B.h': '#include "low/A.h"\n',
            'high/C.cpp': '#include "high/C.h"\n#include "low/sub/B.h"\n#include "C.h"\n',
            'high/C.h': '#include "low/A.h"\n',
        })
        result = run(root)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('4 files', result.stdout)

    def test_each_break_of_the_order_fails_naming_file_and_line(self):
        cases = [
            ('upward, between top folders',
             {'low/A.cpp': '// x\n#include "high/C.h"\n', 'high/C.h': ''},
             'low/A.cpp:2: includes high/C.h: layer low is below high'),
            ('upward, from a folder to its own subfolder listed above it',
             {'low/A.h': '#include "low/sub/B.h"\n', 'low/sub/B.h': ''},
             'low/A.h:1: includes low/sub/B.h: layer low is below low/sub'),
            ('upward, written relative to the including file',
             {'low/sub/B.cpp': '#include "../../high/C.h"\n', 'high/C.h': ''},
             'low/sub/B.cpp:1: includes high/C.h'),
            ('upward, in angle brackets',
             {'low/A.inl': '#  include <high/C.h>\n', 'high/C.h': ''},
             'low/A.inl:1: includes high/C.h'),
            ('a source file in no layer',
             {'high/C.h': '', 'stray/D.cpp': ''},
             None),
        ]
        for what, files, message in cases:
            with self.subTest(what):
                layers = LAYERS + ('stray/listed/deeper\n' if what.startswith('a source') else '')
                result = run(self.tree(files, layers))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message or 'stray/D.cpp: in no layer', result.stderr)

    def test_bad_layer_list_is_refused(self):
        for what, layers, message in [
            ('missing folder', 'low\nnowhere\n', 'folder "nowhere" does not exist'),
            ('listed twice', 'low\nlow\n', '"low" is listed twice'),
            ('not a folder', 'low high\n', 'is not a folder'),
        ]:
            with self.subTest(what):
                result = run(self.tree({'low/A.h': ''}, layers))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout + result.stderr)

    def test_the_real_order_rejects_the_old_cycles(self):
        # The repository's own list, on a copy holding only the includes that once made cycles.
        with open(os.path.join(REPO, 'scripts', 'layers.txt')) as f:
            layers = f.read()
        names = [n.strip() for n in layers.split('\n') if n.strip() and not n.startswith('#')]
        files = {f'{name}/Keep.h': '' for name in names}
        planted = {
            'ui/kui/PauseManager.cpp': 'game/flow/LevelManager.h',
            'services/log/PrintMachineHandler.cpp': 'ui/kui/KUIActions.h',
            'game/crew/CrewController.cpp': 'game/objects/Filter.h',
            'platform/core/Component.cpp': 'platform/runtime/Engine.h',
            'platform/log/Trace.cpp': 'platform/core/Object.h',
        }
        for source, target in planted.items():
            files[source] = f'#include "{target}"\n'
            files[target] = ''
        result = run(self.tree(files, layers))
        self.assertEqual(result.returncode, 1)
        for source, target in planted.items():
            self.assertIn(f'{source}:1: includes {target}', result.stderr)
        self.assertIn(f'{len(planted)} problem(s)', result.stderr)

    @unittest.skipUnless(shutil.which('c++') and shutil.which('ar') and shutil.which('nm'),
                         'needs a compiler, ar and nm')
    def test_a_library_needing_a_symbol_from_above_fails(self):
        # What no include shows: the low layer declares a function of the high one by hand.
        sources = {
            'low/Low.cpp': 'namespace low { int Value() { return 1; } }\n',
            'low/Sneak.cpp': 'namespace high { int Value(); }\n'
                             'namespace low { int Sneak() { return high::Value(); } }\n',
            'high/High.cpp': 'namespace low { int Value(); }\n'
                             'namespace high { int Value() { return low::Value() + 1; } }\n',
        }
        for what, use, failure in [('downward only', ['low/Low.cpp', 'high/High.cpp'], None),
                                   ('upward', list(sources), 'high::Value()')]:
            with self.subTest(what):
                root = self.tree({f: sources[f] for f in use})
                lib = os.path.join(root, 'lib')
                os.makedirs(lib)
                for layer in ('low', 'high'):
                    objects = []
                    for f in use:
                        if f.startswith(layer + '/'):
                            obj = os.path.join(root, f + '.o')
                            subprocess.run(['c++', '-c', os.path.join(root, f), '-o', obj],
                                           check=True)
                            objects.append(obj)
                    subprocess.run(['ar', 'rcs', os.path.join(lib, f'lib{layer}.a')] + objects,
                                   check=True)
                result = run(root, extra=['--archives', lib])
                if failure is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(f'liblow.a: needs {failure} from layer high (libhigh.a)',
                                  result.stderr)

    def test_the_repository_keeps_its_order(self):
        result = run(REPO)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == '__main__':
    unittest.main()
