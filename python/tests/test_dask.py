"""Corpus scans on a real Dask LocalCluster of worker processes, compared with the
command line over the same real files, with a worker killed part way."""

import json
import os
import signal
import subprocess
import sys

import pytest

distributed = pytest.importorskip("distributed")

import vantorel
import vantorel.dask
from conftest import cli_records


def real_files(count):
    """The first `count` regular files of the system's library folder, by name."""
    folder = "/usr/lib/x86_64-linux-gnu"
    found = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        if 4 <= os.path.getsize(path) <= (4 << 20):
            found.append(path)
        if len(found) == count:
            return found
    pytest.skip(f"fewer than {count} files in {folder}")


@pytest.fixture(scope="module")
def cluster():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True, dashboard_address=None) as local:
        with distributed.Client(local) as client:
            yield client


@pytest.fixture(scope="module")
def corpus(tmp_path_factory):
    folder = tmp_path_factory.mktemp("corpus")
    (folder / "empty").write_bytes(b"")
    (folder / "short").write_bytes(b"ab")
    odd = [str(folder / "missing"), str(folder), str(folder / "empty"), str(folder / "short")]
    files = real_files(500)
    # The odd ones in the middle, so that their batches also hold real files.
    return files[:250] + odd + files[250:]


def expected_records(paths):
    by_file = {r["file"]: r for r in cli_records("--db", vantorel.SHIPPED_DATABASE, *paths, check=False)}
    return by_file


def test_records_equal_the_command_line(cluster, corpus):
    records = vantorel.dask.scan_corpus(corpus, cluster, batch=16)
    assert [r["file"] for r in records] == corpus
    expected = expected_records(corpus)
    scanned = [r for r in records if "error" not in r]
    assert len(scanned) >= 500
    for record in records:
        if record["file"] in expected:
            assert record == expected[record["file"]]
    errors = {os.path.basename(r["file"]) or r["file"]: r["error"]["code"] for r in records if "error" in r}
    assert sorted(errors.values()) == ["empty", "is-directory", "not-found", "too-short"]


def test_a_killed_worker_loses_no_file_and_repeats_none(cluster, corpus):
    pids = list(cluster.run(os.getpid).values())
    records = []
    killed = False
    for record in vantorel.dask._records(cluster, corpus, None, 4, False):
        records.append(record)
        if len(records) == 40 and not killed:
            os.kill(pids[0], signal.SIGKILL)
            killed = True
    assert killed
    assert [r["file"] for r in records] == corpus
    cluster.wait_for_workers(2, timeout=60)
    assert pids[0] not in cluster.run(os.getpid).values()


def test_command_line_writes_json_lines(tmp_path, corpus):
    listing = tmp_path / "list"
    listing.write_text("\n".join(corpus[200:300]) + "\n", encoding="utf-8")
    out = tmp_path / "results.jsonl"
    done = subprocess.run(
        [sys.executable, "-m", "vantorel.dask", "--workers", "2", "--files-from", str(listing), "--out", str(out),
         "--batch", "8"],
        capture_output=True, timeout=600, env=dict(os.environ))
    assert done.returncode == 1, done.stderr.decode()  # the corpus holds files that cannot be scanned
    lines = [json.loads(line) for line in out.read_text(encoding="utf-8").splitlines()]
    assert [r["file"] for r in lines] == corpus[200:300]
    expected = expected_records(corpus[200:300])
    assert all(r == expected[r["file"]] for r in lines if r["file"] in expected)
    assert not list(tmp_path.glob("results.jsonl.*.tmp"))
