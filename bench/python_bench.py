"""The Python package against the command line: a scan of a 256 MiB buffer, and a
corpus of real files on a Dask LocalCluster beside `vantorel scan -j`. Prints a
Markdown section. Usage: python3 bench/python_bench.py BUILD_DIR"""

import os
import random
import subprocess
import sys
import tempfile
import time


def best_of(runs, action):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def corpus_files(folder="/usr/lib/x86_64-linux-gnu", limit=64 << 20):
    files = []
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(root, name)
            if not os.path.islink(path) and os.path.isfile(path) and 4 <= os.path.getsize(path) <= limit:
                files.append(path)
    return sorted(files)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    sys.path.insert(0, os.path.join(build, "python"))
    import vantorel
    import vantorel.dask

    cli = os.path.join(build, "bin", "vantorel")
    db = vantorel.Database()
    print("### Python package\n")
    print(f"Interpreter {sys.version.split()[0]}, {os.cpu_count()} processors.\n")

    rng = random.Random(1)
    data = b"".join(rng.randbytes(1 << 20) for _ in range(256))
    with tempfile.NamedTemporaryFile(prefix="vantorel-bench-") as stream:
        stream.write(data)
        stream.flush()
        buffer_s = best_of(5, lambda: db.scan(data))
        path_s = best_of(5, lambda: db.scan(stream.name))
        cli_s = best_of(5, lambda: subprocess.run([cli, "scan", "--db", vantorel.SHIPPED_DATABASE, stream.name],
                                                  stdout=subprocess.DEVNULL, check=True))
    mib = len(data) / (1 << 20)
    print("| 256 MiB of random bytes | best of 5 | MiB/s | against `db.scan(path)` |")
    print("|---|---|---|---|")
    for label, seconds in (("`db.scan(bytes)`", buffer_s), ("`db.scan(path)` (the core maps the file)", path_s),
                           ("`vantorel scan FILE` (a process: start, load, map, scan, print)", cli_s)):
        print(f"| {label} | {seconds * 1000:.0f} ms | {mib / seconds:.0f} | {seconds / path_s:.2f} |")

    files = corpus_files()
    total = sum(os.path.getsize(p) for p in files)
    from distributed import Client, LocalCluster

    workers = os.cpu_count() or 2
    with tempfile.NamedTemporaryFile("w", prefix="vantorel-list-", suffix=".txt") as listing:
        listing.write("\n".join(files) + "\n")
        listing.flush()
        jobs_s = best_of(3, lambda: subprocess.run(
            ["xargs", "-d", "\\n", "-a", listing.name, cli, "scan", "--json", "-j", str(workers), "--db",
             vantorel.SHIPPED_DATABASE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as local:
        with Client(local) as client:
            vantorel.dask.scan_corpus(files[:workers * 8], client, batch=8)  # workers load the database
            dask_s = best_of(3, lambda: vantorel.dask.scan_corpus(files, client, batch=64))
    print()
    print(f"| {len(files)} files of /usr/lib/x86_64-linux-gnu, {total / (1 << 20):.0f} MiB | best of 3 | files/s | MiB/s |")
    print("|---|---|---|---|")
    for label, seconds in ((f"`vantorel scan --json -j {workers}` (through xargs)", jobs_s),
                           (f"`vantorel.dask.scan_corpus`, LocalCluster of {workers} processes, batch 64", dask_s)):
        print(f"| {label} | {seconds:.2f} s | {len(files) / seconds:.0f} | {total / (1 << 20) / seconds:.0f} |")
    print()


if __name__ == "__main__":
    main()
