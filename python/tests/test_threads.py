"""One database, many threads: scans in parallel equal scans one after the other, and
groups added meanwhile never change a scan under it."""

import threading
from concurrent.futures import ThreadPoolExecutor

import vantorel


def summary(result):
    return [(g.name, g.found, g.total) for g in result.groups], [(h.offset, h.value) for h in result.hits or []]


def test_eight_threads_equal_sequential_scans(shipped, system_files):
    paths = system_files * 4
    sequential = [summary(shipped.scan(path, hits=True)) for path in paths]
    with ThreadPoolExecutor(max_workers=8) as pool:
        parallel = list(pool.map(lambda path: summary(shipped.scan(path, hits=True)), paths))
    assert parallel == sequential
    assert [r.path for _, r in shipped.scan_many(paths, threads=8)] == paths


def test_adding_groups_while_threads_scan(system_files):
    db = vantorel.Database()
    before = len(db)
    path = system_files[0]
    first = summary(db.scan(path))[0]
    original = {name for name, _, _ in first}
    stop = threading.Event()
    failures = []

    def scan_until_stopped():
        while not stop.is_set():
            groups, _ = summary(db.scan(path))
            # Every scan sees the database whole: the groups it had, each counted as
            # before, and every added group with both its values.
            known = sorted(g for g in groups if g[0] in original)
            if known != sorted(first):
                failures.append(known)
            for name, found, total in groups:
                if name.startswith("Added ") and total != 2:
                    failures.append((name, total))

    threads = [threading.Thread(target=scan_until_stopped) for _ in range(4)]
    for thread in threads:
        thread.start()
    for n in range(40):
        db.add(f'name="Added {n:02}"\n"pair" = {{ 0x{0x5A000000 + 2 * n:08X} 0x{0x5A000001 + 2 * n:08X} }}\n')
    stop.set()
    for thread in threads:
        thread.join()
    assert not failures, failures[:3]
    assert len(db) == before + 40
