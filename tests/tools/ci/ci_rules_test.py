"""The rule for "under CI" and the tests that cannot pass without running: tools/ci/under-ci
on the CI settings services use, a test program's TARVEX_SKIP_OUTSIDE_CI, run_or_skip.py on a
probe program's cases and filters, on_x_screen.sh without an X server, and the build's CTest
tests, each of which can skip only through run_or_skip.py.

usage: ci_rules_test.py CTEST BUILD_DIR PROBE
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CTEST, BUILD, PROBE = (sys.argv.pop(1) for _ in range(3)) if len(sys.argv) > 3 else (None, None, None)
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
UNDER_CI = os.path.join(SOURCE, 'tools', 'ci', 'under-ci')
RUN_OR_SKIP = os.path.join(SOURCE, 'tests', 'support', 'run_or_skip.py')
ON_X_SCREEN = os.path.join(SOURCE, 'tests', 'gui', 'on_x_screen.sh')

# CI settings and whether they mean under CI; None leaves CI unset.
NOT_UNDER_CI = [None, '', 'false', 'False', 'FALSE', '0', 'no', 'off']
UNDER_CI_SETTINGS = ['true', '1', 'True', 'yes', 'woodpecker']


def environment(ci, **extra):
    env = {k: v for k, v in os.environ.items() if k != 'CI'}
    if ci is not None:
        env['CI'] = ci
    env.update(extra)
    return env


def run(command, ci, **extra):
    result = subprocess.run(command, capture_output=True, text=True, env=environment(ci, **extra), timeout=120)
    return result.returncode, result.stdout + result.stderr


class UnderCiRuleTest(unittest.TestCase):
    def test_ci_set_to_anything_but_nothing_or_a_no_means_under_ci(self):
        for ci in NOT_UNDER_CI + UNDER_CI_SETTINGS:
            with self.subTest(CI=ci):
                code, output = run([UNDER_CI], ci, PATH='/nonexistent')
                self.assertEqual(code, 0 if ci in UNDER_CI_SETTINGS else 1, output)

    def test_a_test_that_cannot_run_fails_under_ci_and_skips_elsewhere(self):
        for ci in NOT_UNDER_CI + UNDER_CI_SETTINGS:
            with self.subTest(CI=ci):
                code, output = run([PROBE, '--gtest_filter=Probe.SkipsOutsideCi'], ci)
                if ci in UNDER_CI_SETTINGS:
                    self.assertEqual(code, 1, output)
                    self.assertIn('cannot run under CI: nothing to run on', output)
                else:
                    self.assertEqual(code, 0, output)
                    self.assertIn('[  SKIPPED ] Probe.SkipsOutsideCi', output)

    def test_no_script_or_test_reads_ci_but_the_rule(self):
        reads = re.compile(r'getenv\("CI"\)|\$\{?CI\b|environ(\.get\(|\[)[\'"]CI[\'"]')
        found = []
        for folder, dirs, files in os.walk(SOURCE):
            dirs[:] = [d for d in dirs if not d.startswith(('build', '.git'))]
            for name in files:
                path = os.path.join(folder, name)
                if path == UNDER_CI or not name.endswith(('.sh', '.py', '.cpp', '.h', '.txt', '.cmake', 'run', 'setup.sh')):
                    continue
                if path == os.path.abspath(__file__):
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        if reads.search(line) and 'CI=${CI:-true}' not in line:
                            found.append(f'{os.path.relpath(path, SOURCE)}:{number}: {line.strip()}')
        self.assertEqual(found, [], 'ask tools/ci/under-ci (tests: UnderCi(), TARVEX_SKIP_OUTSIDE_CI) instead')


class RunOrSkipTest(unittest.TestCase):
    def test_a_run_that_ran_nothing_or_skipped_is_skipped_and_under_ci_fails(self):
        cases = [
            # the command, its answer outside CI, under CI
            (['--gtest', PROBE, '--gtest_filter=Probe.Passes'], 0, 0),
            (['--gtest', PROBE, '--gtest_filter=Probe.Fails'], 1, 1),
            (['--gtest', PROBE, '--gtest_filter=Probe.Passes:Probe.Fails'], 1, 1),
            (['--gtest', PROBE, '--gtest_filter=Probe.Skips'], 77, 1),
            (['--gtest', PROBE, '--gtest_filter=Probe.Passes:Probe.Skips'], 77, 1),
            # a filter that matches nothing: the program exits 0
            (['--gtest', PROBE, '--gtest_filter=OnTheXScreen.Tarvex*'], 77, 1),
            (['--gtest', PROBE, '--gtest_filter=Probe.SkipsOutsideCi'], 77, 1),
            # a command of another kind: 77 is its skip
            (['/bin/sh', '-c', 'exit 0'], 0, 0),
            (['/bin/sh', '-c', 'exit 77'], 77, 1),
            (['/bin/sh', '-c', 'exit 3'], 3, 3),
        ]
        for command, outside, under in cases:
            for ci, expected in ((None, outside), ('false', outside), ('1', under), ('true', under)):
                with self.subTest(command=' '.join(command[1:] if command[0] == '--gtest' else command), CI=ci):
                    code, output = run(['/usr/bin/python3', RUN_OR_SKIP] + command, ci)
                    self.assertEqual(code, expected, output)
                    if code == 77:
                        self.assertRegex(output, 'run_or_skip: .*(skipped|matched)')

    def test_the_x_screen_tests_without_an_x_server_skip_and_under_ci_fail(self):
        with tempfile.TemporaryDirectory(dir=os.environ.get('TEST_TMPDIR')) as empty:
            for ci, expected in ((None, 77), ('0', 77), ('1', 1), ('true', 1)):
                with self.subTest(CI=ci):
                    code, output = run(['/usr/bin/python3', RUN_OR_SKIP, '--gtest', ON_X_SCREEN, '1366x768', PROBE,
                                        '--gtest_filter=Probe.Passes'], ci, PATH=empty)
                    self.assertEqual(code, expected, output)
                    self.assertIn('on_x_screen: not installed: Xvfb openbox', output)


class CTestTestsTest(unittest.TestCase):
    def test_every_test_that_can_skip_or_match_nothing_runs_through_run_or_skip(self):
        listing = subprocess.run([CTEST, '--test-dir', BUILD, '--show-only=json-v1'], capture_output=True,
                                 text=True, check=True, timeout=120).stdout
        tests = json.loads(listing)['tests']
        self.assertGreater(len(tests), 0)
        wrong = []
        for test in tests:
            command = test.get('command', [])
            properties = {p['name']: p['value'] for p in test.get('properties', [])}
            wrapped = len(command) > 1 and os.path.realpath(command[1]) == os.path.realpath(RUN_OR_SKIP)
            # A filter of one whole test name is a test gtest_discover_tests found; a pattern
            # or a list can match nothing.
            patterns = [a for a in command if a.startswith('--gtest_filter=') and re.search(r'[*?:]', a)]
            if 'SKIP_RETURN_CODE' in properties and not wrapped:
                wrong.append(test['name'] + ': skips (SKIP_RETURN_CODE) but not through run_or_skip.py')
            if patterns and not (wrapped and command[2] == '--gtest'):
                wrong.append(test['name'] + ': a filter that can match nothing, not through run_or_skip.py --gtest')
        self.assertEqual(wrong, [])


if __name__ == '__main__':
    unittest.main()
