"""Shared fixtures: the command line built beside the package (the oracle every
result is compared with), the repository, and real files of this system."""

import json
import os
import subprocess

import pytest

CLI = os.environ.get("VANTOREL_CLI", "")
SOURCE_DIR = os.environ.get("VANTOREL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))

# Real libraries of every Debian system, each holding some of the shipped groups.
SYSTEM_FILES = [
    path
    for path in (
        "/usr/lib/x86_64-linux-gnu/libz.so.1",
        "/usr/lib/x86_64-linux-gnu/liblzma.so.5",
        "/usr/lib/x86_64-linux-gnu/libcrypto.so.3",
        "/usr/lib/x86_64-linux-gnu/libbz2.so.1.0",
        "/bin/ls",
    )
    if os.path.isfile(path)
]


def run_cli(*args, check=True):
    """Runs the command line in English and returns (exit status, stdout, stderr)."""
    if not CLI:
        pytest.skip("VANTOREL_CLI is not set")
    env = dict(os.environ, LC_ALL="C", LANG="C")
    done = subprocess.run([CLI, *args], capture_output=True, env=env, timeout=600)
    if check and done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def cli_records(*args, check=True):
    """The JSON objects `vantorel scan --json ARGS` prints, one per line."""
    _, out, _ = run_cli("scan", "--json", *args, check=check)
    return [json.loads(line) for line in out.splitlines() if line.strip()]


@pytest.fixture(scope="session")
def shipped():
    import vantorel

    return vantorel.Database()


@pytest.fixture(scope="session")
def system_files():
    if len(SYSTEM_FILES) < 3:
        pytest.skip("the system libraries are missing")
    return SYSTEM_FILES
