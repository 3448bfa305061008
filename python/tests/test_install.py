"""`pip install .` from the repository: offline, with the system's pybind11, into a
folder of its own, and the installed package works away from the source tree."""

import os
import shutil
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR, SYSTEM_FILES


def test_pip_installs_the_package_offline(tmp_path):
    if subprocess.run([sys.executable, "-m", "pip", "--version"], capture_output=True).returncode != 0:
        pytest.skip("pip is not installed")
    if not shutil.which("cmake"):
        pytest.skip("cmake is not installed")
    target = tmp_path / "site"
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PIP_NO_INDEX"] = "1"  # no index may be asked: the build needs nothing from one
    done = subprocess.run(
        [sys.executable, "-m", "pip", "install", "--no-deps", "--no-cache-dir", "--target", str(target),
         os.path.abspath(SOURCE_DIR)],
        capture_output=True, env=env, timeout=1200)
    assert done.returncode == 0, done.stderr.decode(errors="replace")[-4000:]
    assert (target / "vantorel" / "vantorel.mvt").is_file()
    probe = (
        "import sys, vantorel\n"
        "assert vantorel.__file__.startswith(sys.argv[1]), vantorel.__file__\n"
        "db = vantorel.Database()\n"
        "result = db.scan(sys.argv[2])\n"
        "print(len(db), sum(1 for g in result.found if g.found == g.total))\n"
    )
    run = subprocess.run([sys.executable, "-c", probe, str(target), SYSTEM_FILES[0]], capture_output=True,
                         env=dict(env, PYTHONPATH=str(target)), cwd=tmp_path, timeout=120)
    assert run.returncode == 0, run.stderr.decode(errors="replace")
    groups, whole = (int(n) for n in run.stdout.split())
    assert groups > 50 and whole >= 1
