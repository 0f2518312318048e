"""check-packages on a small made-up machine: a build folder, a source tree, a setup.sh and
fake ninja, ldd, dpkg-query, apt-cache and python answering from a package list, so the
check runs offline and its answers can be told in advance.

usage: check_packages_test.py CHECK_PACKAGES
"""
import json
import os
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import unittest

CHECK = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

# The fake tools, one script under the names of all of them: each answers as the real one
# does, from the machine described in $FAKE_MACHINE.
FAKE_TOOL = r'''#!/usr/bin/python3
import json, os, sys
machine = json.load(open(os.environ['FAKE_MACHINE']))
tool, args = os.path.basename(sys.argv[0]), sys.argv[1:]
packages = machine['packages']
if tool == 'ninja':
    print(machine['deps'])
elif tool == 'ldd':
    for binary in args:
        print(binary + ':')
        print(machine['ldd'])
elif tool == 'dpkg-query' and args[0] == '-W':
    for name, p in packages.items():
        print(f"{name}\t{p.get('essential', 'no')}\t{p.get('priority', 'optional')}")
elif tool == 'dpkg-query' and args[0] == '-S':
    owners = {}
    for name, p in packages.items():
        for path in p.get('files', []):
            owners.setdefault(path, []).append(name + ':amd64')
    missing = False
    for path in args[1:]:
        if path in owners:
            print(', '.join(owners[path]) + ': ' + path)
        else:
            print('dpkg-query: no path found matching pattern ' + path, file=sys.stderr)
            missing = True
    sys.exit(1 if missing else 0)
elif tool == 'apt-cache':
    # As `apt-cache depends --recurse` prints them: " |Depends: a" for an alternative the next
    # line continues, "<v>" for a virtual package with its providers below it ("v:any" is v
    # itself), every alternative and provider followed in turn.
    def providers(virtual):
        if virtual.endswith(':any') and virtual[:-4] in packages:
            return [virtual[:-4]]
        return [n for n, p in packages.items() if virtual in p.get('provides', [])]
    todo = [a for a in args if not a.startswith('-') and a != 'depends']
    seen = set()
    while todo:
        name = todo.pop(0)
        if name in seen:
            continue
        seen.add(name)
        if name not in packages:
            if providers(name):
                print(f'<{name}>')
            continue
        print(name)
        for relation, key in (('PreDepends', 'pre-depends'), ('Depends', 'depends')):
            for dep in packages[name].get(key, []):
                alternatives = [a.strip() for a in dep.split('|')]
                for i, alternative in enumerate(alternatives):
                    mark = '|' if i < len(alternatives) - 1 else ' '
                    if alternative in packages:
                        print(f' {mark}{relation}: {alternative}')
                    else:
                        print(f' {mark}{relation}: <{alternative}>')
                        for provider in providers(alternative):
                            print('    ' + provider)
                            todo.append(provider)
                    todo.append(alternative)
elif tool == 'python3':
    for name in args[2:]:
        print(name + '\t' + machine['modules'].get(name, ''))
'''


class CheckPackagesTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='check-packages-', dir=os.environ.get('TEST_TMPDIR'))
        self.addCleanup(shutil.rmtree, self.work)
        self.root = self.make_dir('root')  # the machine's files
        self.bin = self.make_dir('bin')
        self.source = self.make_dir('source')
        self.build = self.make_dir('build')
        fake = self.write('bin/fake-tool', FAKE_TOOL, executable=True)
        for tool in ('ninja', 'ldd', 'dpkg-query', 'apt-cache', 'python3'):
            os.symlink(fake, os.path.join(self.bin, tool))

        r = self.root
        for path in ('usr/include/stdio.h', 'usr/include/foo/foo.h', 'usr/lib/libfoo.so', 'usr/lib/libfoo.so.1',
                     'usr/lib/libbar.so.1', 'usr/lib/foo/plugin-a.so',
                     'usr/lib/python3/dist-packages/openpyxl/__init__.py', 'usr/share/fonts/ipag.ttf',
                     'usr/share/fonts/liberation.ttf'):
            self.write('root/' + path, '')
        for path in ('usr/bin/pdftotext', 'usr/sbin/cupsd', 'usr/local/bin/pdftotext'):
            self.write('root/' + path, '#!/bin/sh\n', executable=True)

        # The loader's own spelling of libc: dpkg knows it under /lib, the path here is
        # /usr/lib; on a merged /usr they are one file.
        libc_folder = 'lib/' + (sysconfig.get_config_var('MULTIARCH') or 'x86_64-linux-gnu')
        self.libc = f'/usr/{libc_folder}/libc.so.6'
        if not os.path.isfile(self.libc):
            self.skipTest(self.libc + ' is not here')
        self.machine = {
            'packages': {
                'libc6': {'priority': 'required', 'files': [f'/{libc_folder}/libc.so.6']},
                'g++': {'depends': ['libc6-dev']},
                'libc6-dev': {'depends': ['libc6'], 'files': [f'{r}/usr/include/stdio.h']},
                'libfoo-dev': {'depends': ['libfoo1'],
                               'files': [f'{r}/usr/include/foo/foo.h', f'{r}/usr/lib/libfoo.so']},
                # An OR group apt meets with its first alternative, and a virtual package
                # with two providers, of which apt's choice is nothing to count on.
                'libfoo1': {'pre-depends': ['libc6'], 'depends': ['libbar1 | libbaz1', 'libfoo-plugin'],
                            'files': [f'{r}/usr/lib/libfoo.so.1']},
                'libbar1': {'files': [f'{r}/usr/lib/libbar.so.1']},
                'libbaz1': {},
                'libfoo-plugin-a': {'provides': ['libfoo-plugin'], 'files': [f'{r}/usr/lib/foo/plugin-a.so']},
                'libfoo-plugin-b': {'provides': ['libfoo-plugin']},
                'poppler-utils': {'files': [f'{r}/usr/bin/pdftotext']},
                'cups-daemon': {'files': [f'{r}/usr/sbin/cupsd']},
                # The fallback font, only the second alternative of the OR group.
                'fonts-ipafont-gothic': {'depends': ['fonts-dejavu-core | fonts-liberation'],
                                         'files': [f'{r}/usr/share/fonts/ipag.ttf']},
                'fonts-dejavu-core': {},
                'fonts-liberation': {'files': [f'{r}/usr/share/fonts/liberation.ttf']},
                'python3-minimal': {'files': [os.path.join(self.bin, 'python3')]},
                'python3-openpyxl': {'depends': ['python3-minimal:any'],
                                     'files': [f'{r}/usr/lib/python3/dist-packages/openpyxl/__init__.py']},
            },
            'deps': ('app/main.cpp.o: #deps 3, deps mtime 1 (VALID)\n'
                     '    ../source/app/own.h\n'
                     f'    {r}/usr/include/stdio.h\n'
                     f'    {r}/usr/include/foo/foo.h\n'),
            'ldd': (f'\tlibfoo.so.1 => {r}/usr/lib/libfoo.so.1 (0x00007f0000000000)\n'
                    f'\tlibbar.so.1 => {r}/usr/lib/libbar.so.1 (0x00007f0000000000)\n'
                    f'\tplugin-a.so => {r}/usr/lib/foo/plugin-a.so (0x00007f0000000000)\n'
                    f'\tlibc.so.6 => {self.libc} (0x00007f0000000000)\n'),
            'modules': {'openpyxl': f'{r}/usr/lib/python3/dist-packages/openpyxl/__init__.py', 'os': 'frozen'},
        }
        self.setup_packages = ('g++ libfoo-dev libfoo-plugin-a poppler-utils python3-openpyxl cups-daemon '
                               'fonts-ipafont-gothic fonts-liberation')

        self.write('source/app/own.h', '')
        self.write('source/tests/print_test.cpp', 'std::string text = RunTool("pdftotext", pdf);\n')
        self.write('source/tests/read.py', 'import os\nimport openpyxl\nfrom helper import tool\n')
        self.write('source/tests/helper.py', '')
        self.write('run-time.txt', f'# run-time files\n{r}/usr/share/fonts/ipag.ttf  the font\ncupsd  the printer\n'
                                   f'{r}/usr/share/fonts/liberation.ttf  the fallback font\n')
        self.write('build/build.ninja', f'build app/tarvex: link app/main.cpp.o | {r}/usr/lib/libfoo.so\n'
                                        f'  LINK_LIBRARIES = {self.source}/lib/own.a {r}/usr/lib/libfoo.so\n')
        with open(os.path.join(self.build, 'tarvex'), 'wb') as f:
            f.write(b'\x7fELF\x02\x01\x01')
        os.chmod(os.path.join(self.build, 'tarvex'), 0o755)

    def make_dir(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path)
        return path

    def write(self, name, text, executable=False):
        path = os.path.join(self.work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        if executable:
            os.chmod(path, 0o755)
        return path

    def check(self, path_first=''):
        self.write('source/setup.sh', 'packages=(\n  # the build (and its tests)\n  '
                   + self.setup_packages.replace(' libfoo-dev', '\n  libfoo-dev') + '  # the rest\n)\nother=(libbar)\n')
        with open(os.path.join(self.work, 'machine.json'), 'w', encoding='utf-8') as f:
            json.dump(self.machine, f)
        env = dict(os.environ, FAKE_MACHINE=os.path.join(self.work, 'machine.json'),
                   PATH=':'.join(p for p in (path_first, self.bin, f'{self.root}/usr/bin', f'{self.root}/usr/sbin',
                                             '/usr/bin', '/bin') if p))
        result = subprocess.run(
            ['/usr/bin/python3', CHECK, '--source', self.source, '--python', os.path.join(self.bin, 'python3'),
             '--run-time', os.path.join(self.work, 'run-time.txt'), self.build],
            capture_output=True, text=True, env=env, timeout=60)
        return result.returncode, result.stdout + result.stderr

    def test_passes_when_every_package_used_is_named_or_pulled_in(self):
        # libc6 is required and known by its /lib spelling, libfoo1 and python3-minimal come in
        # through Pre-Depends and Depends (python3-minimal as "python3-minimal:any"), libbar1 as
        # the first alternative of libfoo1's OR group, the tree's own header is no package's.
        code, output = self.check()
        self.assertEqual(code, 0, output)
        self.assertIn('every package used is installed by setup.sh', output)

    def test_names_the_package_to_add_and_what_needs_it(self):
        r = self.root
        cases = [
            # what setup.sh drops, the lines the check must print
            ('libfoo-dev', ['libfoo-dev: add it to the packages of setup.sh',
                            f'{r}/usr/include/foo/foo.h (header read by app/main.cpp.o)',
                            f'{r}/usr/lib/libfoo.so (named by build.ninja)',
                            'libfoo1: add it to the packages of setup.sh',
                            f'{r}/usr/lib/libfoo.so.1 (loaded by tarvex)']),
            ('poppler-utils', ['poppler-utils: add it',
                               f'{r}/usr/bin/pdftotext (program run by tests/print_test.cpp)']),
            ('python3-openpyxl', ['python3-openpyxl: add it', 'python3-minimal: add it',
                                  'openpyxl/__init__.py (Python module openpyxl, imported by tests/read.py)']),
            ('cups-daemon', ['cups-daemon: add it', f'{r}/usr/sbin/cupsd (program run by the printer)']),
            ('fonts-ipafont-gothic', ['fonts-ipafont-gothic: add it', f'{r}/usr/share/fonts/ipag.ttf (the font)']),
            # apt takes an OR group's first alternative, not the one used.
            ('fonts-liberation', ['fonts-liberation: add it', f'{r}/usr/share/fonts/liberation.ttf (the fallback font)']),
            # A virtual package brings in only the provider setup.sh names.
            ('libfoo-plugin-a', ['libfoo-plugin-a: add it', f'{r}/usr/lib/foo/plugin-a.so (loaded by tarvex)']),
        ]
        named = self.setup_packages
        for dropped, lines in cases:
            with self.subTest(dropped=dropped):
                self.setup_packages = ' '.join(p for p in named.split() if p != dropped)
                code, output = self.check()
                self.assertEqual(code, 1, output)
                for line in lines:
                    self.assertIn(line, output)
                self.assertIn('the packages above are missing from setup.sh', output)
                self.assertNotIn('libc6', output)

    def test_an_or_group_met_by_an_alternative_setup_names_brings_in_no_other(self):
        # Asked for libbaz1 too, apt meets libfoo1's "libbar1 | libbaz1" with it: libbar1,
        # whose library the build loads, is then not installed.
        self.setup_packages += ' libbaz1'
        code, output = self.check()
        self.assertEqual(code, 1, output)
        self.assertIn('libbar1: add it to the packages of setup.sh', output)
        self.assertIn(f'{self.root}/usr/lib/libbar.so.1 (loaded by tarvex)', output)

    def test_reports_what_no_debian_package_holds(self):
        r = self.root
        with self.subTest('a program first on PATH outside Debian'):
            code, output = self.check(path_first=f'{r}/usr/local/bin')
            self.assertEqual(code, 1, output)
            self.assertIn(f'{r}/usr/local/bin/pdftotext (program run by tests/print_test.cpp) '
                          'belongs to no Debian package', output)
        with self.subTest('a module the interpreter does not have'):
            del self.machine['modules']['openpyxl']
            code, output = self.check()
            self.assertEqual(code, 1, output)
            self.assertIn('Python module openpyxl', output)
            self.assertIn('imported by tests/read.py) is not on this machine', output)
        with self.subTest('a package apt does not know'):
            self.machine['modules']['openpyxl'] = f'{r}/usr/lib/python3/dist-packages/openpyxl/__init__.py'
            self.setup_packages += ' libfoo-devv'
            code, output = self.check()
            self.assertEqual(code, 1, output)
            self.assertIn('setup.sh names libfoo-devv, which apt does not know', output)


if __name__ == '__main__':
    # A run that skipped a case answers 77, which run_or_skip.py (how CTest runs this) counts
    # as skipped, and under CI as failed.
    result = unittest.main(exit=False).result
    if result.wasSuccessful() and result.skipped:
        sys.exit(77)
    sys.exit(0 if result.wasSuccessful() else 1)
