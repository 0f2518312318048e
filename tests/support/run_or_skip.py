#!/usr/bin/python3
"""Runs one CTest test's command and answers whether it ran, was skipped or failed, so that
a test that did not run never shows as passed.

usage: run_or_skip.py [--gtest] COMMAND [ARG...]

A GoogleTest program (--gtest) is given --gtest_output=json:FILE and counts as skipped when
it ran no test (a --gtest_filter that matched none) or skipped one (GTEST_SKIP), although it
exits 0 then; any other command counts as skipped when it exits 77. A skipped run exits 77,
CTest's SKIP_RETURN_CODE, saying what did not run; under CI (tools/ci/under-ci), where
everything the tests need is there, it exits 1 instead. A command that fails exits with its
own status.
"""
import json
import os
import subprocess
import sys
import tempfile

SKIPPED = 77
UNDER_CI = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'ci', 'under-ci')


def gtest_unrun(results):
    """What a GoogleTest run's results say did not run; empty when every selected test ran."""
    cases = [case for suite in results.get('testsuites', []) for case in suite.get('testsuite', [])]
    if not cases:
        return ['no test matched the filter']
    return [f"{case.get('classname', '?')}.{case.get('name', '?')} skipped" for case in cases
            if case.get('result') == 'SKIPPED' or case.get('status') != 'RUN']


def main(argv):
    gtest = bool(argv) and argv[0] == '--gtest'
    command = argv[1:] if gtest else argv
    if not command:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix='run-or-skip-', dir=os.environ.get('TEST_TMPDIR')) as work:
        output = os.path.join(work, 'results.json')
        if gtest:
            command = command + ['--gtest_output=json:' + output]
        sys.stdout.flush()
        code = subprocess.run(command).returncode
        if code == SKIPPED:
            unrun = ['the command skipped (exit 77)']
        elif code != 0:
            return code if code > 0 else 1
        elif gtest:
            try:
                with open(output, encoding='utf-8') as f:
                    unrun = gtest_unrun(json.load(f))
            except (OSError, ValueError) as e:
                print(f'run_or_skip: the program wrote no results ({e})')
                return 1
        else:
            unrun = []
    if not unrun:
        return 0
    for line in unrun:
        print('run_or_skip: ' + line)
    if subprocess.run([UNDER_CI]).returncode != 1:
        print('run_or_skip: under CI every test must run: failed')
        return 1
    return SKIPPED


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
