"""Corpus scans on a Dask cluster.

scan_corpus maps batches of paths over a dask.distributed cluster; every worker
process loads the database once and keeps it for all later batches. Each file gives
one record in the shape `vantorel scan --json` prints, failures included as error
records, in the order the paths were given::

    from dask.distributed import Client
    import vantorel.dask
    with Client("tcp://scheduler:8786") as client:
        vantorel.dask.scan_corpus(paths, client, out="results.jsonl")

The corpus (and a database given by path) must be readable at the same paths on
every worker: shared storage. From the shell:

    python3 -m vantorel.dask --scheduler tcp://HOST:8786 --files-from LIST --out results.jsonl
"""

from __future__ import annotations

import argparse
import json
import os
import sys
import threading
from typing import IO, Iterable, Iterator, List, Optional, Sequence, Union

import vantorel

__all__ = ["scan_corpus", "scan_batch", "error_record", "main"]

# One Database per worker process and database path, built on first use.
_databases: dict = {}
_databases_lock = threading.Lock()


def _database(path: Optional[str]) -> vantorel.Database:
    with _databases_lock:
        database = _databases.get(path)
        if database is None:
            database = vantorel.Database(path)
            _databases[path] = database
        return database


def error_record(path: str, error: BaseException) -> dict:
    """The record `vantorel scan --json` prints for a file it could not scan."""
    code, message = _problem(error)
    return {"file": path, "error": {"code": code, "message": message}}


def _problem(error: BaseException):
    if isinstance(error, vantorel.ScanError):
        return error.code, error.reason
    if isinstance(error, FileNotFoundError):
        return "not-found", "No such file or directory"
    if isinstance(error, IsADirectoryError):
        return "is-directory", "Is a directory (use -r)"
    if isinstance(error, PermissionError):
        return "permission-denied", "Permission denied"
    if isinstance(error, MemoryError):
        return "out-of-memory", "out of memory recording hits; the scan stopped early"
    if isinstance(error, OSError) and error.strerror:
        return "read-error", error.strerror
    return "read-error", str(error)


def scan_batch(paths: Sequence[str], database: Optional[str] = None, hits: bool = False,
               byte_order: str = "both") -> List[dict]:
    """Scans each path with the worker's database and returns one record per path."""
    db = _database(database)
    records = []
    for path in paths:
        try:
            result = db.scan(path, byte_order=byte_order, hits=hits)
        except (OSError, vantorel.VantorelError, MemoryError) as error:
            records.append(error_record(path, error))
            continue
        if not result.complete:
            records.append(error_record(path, vantorel.ScanError.out_of_memory(path)))
        else:
            records.append(result.to_record())
    return records


def _batches(paths: Iterable[str], size: int) -> Iterator[List[str]]:
    batch: List[str] = []
    for path in paths:
        batch.append(os.fsdecode(path))
        if len(batch) == size:
            yield batch
            batch = []
    if batch:
        yield batch


def _records(client, paths: Iterable[str], database: Optional[str], batch: int, hits: bool,
             byte_order: str = "both") -> Iterator[dict]:
    # Every batch is submitted at once and its result taken in order: the scheduler
    # keeps the workers busy, and a batch whose worker died is run again elsewhere but
    # read here only once, so every file gives exactly one record.
    futures = [client.submit(scan_batch, chunk, database, hits, byte_order, pure=False)
               for chunk in _batches(paths, batch)]
    try:
        for future in futures:
            yield from future.result()
            future.release()
    finally:
        client.cancel(futures)


def scan_corpus(paths: Iterable[Union[str, "os.PathLike[str]"]], client=None, *, database: Optional[str] = None,
                batch: int = 64, hits: bool = False, byte_order: str = "both",
                out: Union[None, str, IO[str]] = None):
    """Scans every path on the cluster of `client` (default: the current client, or a
    LocalCluster started for this call) in batches of `batch` files.

    database  a database file every worker can read; None: each worker's shipped one
    hits      records list every hit, as `scan --json --hits`
    byte_order  "both" (as the command line), "little" or "big"
    out       None: return the list of records; a path or a text file: write them
              there as JSON Lines, in the order of `paths`, and return how many
    """
    if batch < 1:
        raise ValueError("batch must be at least 1")
    if byte_order not in ("both", "little", "big"):
        raise ValueError(f"byte_order must be 'both', 'little' or 'big', not {byte_order!r}")
    if database is not None:
        database = os.path.abspath(os.fsdecode(database))
    owned = None
    if client is None:
        from distributed import Client, LocalCluster

        try:
            from distributed import default_client

            client = default_client()
        except ValueError:
            owned = LocalCluster(processes=True, dashboard_address=None)
            client = Client(owned)
    try:
        records = _records(client, (os.fspath(p) for p in paths), database, batch, hits, byte_order)
        if out is None:
            return list(records)
        return _write_lines(records, out)
    finally:
        if owned is not None:
            client.close()
            owned.close()


def _write_lines(records: Iterable[dict], out: Union[str, IO[str]]) -> int:
    if isinstance(out, (str, os.PathLike)):
        # Written beside the target and renamed over it when complete, so a failed run
        # never leaves half a results file under the final name.
        target = os.fspath(out)
        temporary = f"{target}.{os.getpid()}.tmp"
        try:
            with open(temporary, "w", encoding="utf-8") as stream:
                count = _write_lines(records, stream)
                stream.flush()
                os.fsync(stream.fileno())
            os.replace(temporary, target)
        except BaseException:
            try:
                os.unlink(temporary)
            except FileNotFoundError:
                pass
            raise
        return count
    count = 0
    for record in records:
        out.write(json.dumps(record, ensure_ascii=False, separators=(",", ":")))
        out.write("\n")
        count += 1
    return count


def _read_list(name: str) -> List[str]:
    stream = sys.stdin if name == "-" else open(name, encoding="utf-8", errors="surrogateescape")
    try:
        return [line.rstrip("\n") for line in stream if line.rstrip("\n")]
    finally:
        if stream is not sys.stdin:
            stream.close()


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(
        prog="python3 -m vantorel.dask",
        description="Scan a corpus of files on a Dask cluster; one JSON record per file.")
    parser.add_argument("--scheduler", help="scheduler address, e.g. tcp://HOST:8786 (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=0,
                        help="with no --scheduler: worker processes of the local cluster (default: one per core)")
    parser.add_argument("--files-from", required=True, metavar="LIST",
                        help="file of paths, one per line ('-': standard input)")
    parser.add_argument("--out", default="-", help="JSON Lines output file (default: standard output)")
    parser.add_argument("--db", dest="database", help="database file every worker can read (default: the shipped one)")
    parser.add_argument("--batch", type=int, default=64, help="files per task (default 64)")
    parser.add_argument("--hits", action="store_true", help="list every hit, as scan --json --hits")
    parser.add_argument("--byte-order", choices=("both", "little", "big"), default="both",
                        help="byte orders the values are read in (default both, as vantorel scan)")
    options = parser.parse_args(argv)
    if options.batch < 1:
        parser.error("--batch must be at least 1")
    try:
        paths = _read_list(options.files_from)
    except OSError as error:
        print(f"vantorel: {options.files_from}: {error.strerror}", file=sys.stderr)
        return 1

    from distributed import Client, LocalCluster

    cluster = None
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        cluster = LocalCluster(n_workers=options.workers or None, processes=True, dashboard_address=None)
        client = Client(cluster)
    failed = 0

    def counted(records):
        nonlocal failed
        for record in records:
            failed += "error" in record
            yield record

    try:
        database = os.path.abspath(options.database) if options.database else None
        # Run as `python3 -m vantorel.dask` this file is __main__; the tasks must name
        # the importable module's functions, which workers find by reference.
        from vantorel import dask as importable

        records = counted(importable._records(client, paths, database, options.batch, options.hits,
                                                   options.byte_order))
        count = _write_lines(records, sys.stdout if options.out == "-" else options.out)
    except (OSError, vantorel.VantorelError) as error:
        print(f"vantorel: {error}", file=sys.stderr)
        return 1
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    print(f"vantorel: {count} files, {failed} not scanned", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
