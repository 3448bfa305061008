"""Vantorel: which known constants (crypto, hash and checksum tables) occur in a file.

A Database holds named groups of 32-bit constants; Database.scan reads a value
at every byte offset of a file or buffer, in both byte orders, and reports per
group how many of its distinct values were seen, where they cluster (occurrences,
each with the chance of so dense a cluster at random), whether a table of the
group is judged present and, on request, every hit::

    import vantorel
    db = vantorel.Database()                 # the shipped database
    result = db.scan("/usr/lib/x86_64-linux-gnu/libz.so.1")
    for group in result.present:
        best = max(group.occurrences, key=lambda o: o.values)
        print(group.name, group.order, group.percent_text, hex(best.start), best.chance)

One Database may be used by many threads at once: scans share it and run without
the interpreter lock; adding a group waits for the scans and the scans for it.
For corpora on a cluster, see vantorel.dask.
"""

from __future__ import annotations

import os
import stat as _stat
from typing import Iterable, List, Optional, Union

from . import _vantorel
from ._errors import DatabaseError, DefinitionError, ScanError, VantorelError
from ._vantorel import GroupResult, Hit, Occurrence

__all__ = [
    "Database",
    "ScanResult",
    "GroupResult",
    "Hit",
    "Occurrence",
    "VantorelError",
    "DatabaseError",
    "DefinitionError",
    "ScanError",
    "SHIPPED_DATABASE",
]

#: The database the package ships, built from the repository's definition files.
SHIPPED_DATABASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vantorel.mvt")

#: Files of this size or more cannot be scanned (offsets are 32-bit).
MAX_FILE_SIZE = 1 << 32

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


def _display(path: PathLike) -> str:
    return os.fsdecode(os.fspath(path))


def _chance(value: float) -> float:
    # The command line writes chances in C's %.3g form; records carry the same number.
    return float(f"{value:.3g}")


class ScanResult:
    """What one scan found.

    format      "PE32", "PE32+", "ELF32", "ELF64", "Mach-O", "Mach-O universal" or
                "plain data"
    machine     "i386", "x86-64", "MIPS", "arm64", ...; None for plain data
    bits        32 or 64; None for plain data
    byte_order  "little" or "big"; None for plain data
    size        bytes scanned
    image_base  the image base (docs/json.md), or None for plain data
    sections    the file's sections (Section: name, offset, size, address)
    slices      a universal Mach-O file's slices (Slice), else empty
    complete    False when the hits outgrew memory and the scan stopped early
                (the counts then cover only the start of the file)
    groups      every group (GroupResult) in the command line's order: by name, a group
                once per byte order it was seen in (little-endian first), and a group
                seen in neither once
    found       the groups with at least one value seen
    present     the groups judged present: a table of them lies in the file, and it is
                not only another present group's
    hits        with hits=True: every Hit of every group found, else None
    path        the file scanned, or None for a buffer
    """

    __slots__ = ("format", "machine", "bits", "byte_order", "size", "image_base", "sections", "slices",
                 "complete", "groups", "hits", "path")

    def __init__(self, report, path: Optional[str], with_hits: bool):
        self.format: str = report.format
        self.machine: Optional[str] = report.machine
        self.bits: Optional[int] = report.bits
        self.byte_order: Optional[str] = report.byte_order
        self.size: int = report.size
        self.image_base: Optional[int] = report.image_base
        self.sections = report.sections
        self.slices = report.slices
        self.complete: bool = report.complete
        self.groups: List[GroupResult] = report.groups
        self.hits: Optional[List[Hit]] = report.hits if with_hits else None
        self.path = path

    @property
    def found(self) -> List[GroupResult]:
        return [g for g in self.groups if g.found > 0]

    @property
    def present(self) -> List[GroupResult]:
        return [g for g in self.groups if g.present]

    def group(self, name: str, order: str = "little") -> GroupResult:
        """The result of the group called name in a byte order (a group with no hits
        at all is listed in the first order read); KeyError when there is none."""
        first = None
        for g in self.groups:
            if g.name == name:
                if g.order == order:
                    return g
                first = first or g
        if first is not None and first.found == 0:
            return first
        raise KeyError(name)

    def to_record(self) -> dict:
        """The object `vantorel scan --json` prints for this file (docs/json.md, version
        2; with --hits when the scan recorded hits)."""
        record = {
            "version": 2,
            "file": self.path if self.path is not None else "<buffer>",
            "size": self.size,
            "pe": self.format.startswith("PE"),
            "format": self.format,
            "machine": self.machine,
            "bits": self.bits,
            "byteOrder": self.byte_order,
            "imageBase": self.image_base,
            "sections": [
                {"name": x.name, "offset": x.offset, "size": x.size, "address": x.address} for x in self.sections
            ],
            "groups": [
                {
                    "version": 2,
                    "name": g.name,
                    "order": g.order,
                    "found": g.found,
                    "total": g.total,
                    "percent": g.percent,
                    "percentText": g.percent_text + "%",
                    "present": g.present,
                    "chance": _chance(g.chance),
                    "sharedWith": [{"name": name, "order": order} for name, order in g.shared_with],
                    "occurrences": [
                        {
                            "start": o.start,
                            "end": o.end,
                            "address": o.address,
                            "section": o.section,
                            "values": o.values,
                            "hits": o.hits,
                            "stride": o.stride,
                            "chance": _chance(o.chance),
                            "table": o.table,
                            "blocks": list(o.blocks),
                        }
                        for o in g.occurrences
                    ],
                }
                for g in self.groups
            ],
        }
        if self.format == "Mach-O universal":
            record["slices"] = [
                {"machine": x.machine, "offset": x.offset, "size": x.size, "bits": x.bits, "byteOrder": x.byte_order}
                for x in self.slices
            ]
        if self.hits is not None:
            record["hits"] = [
                {
                    "group": h.group,
                    "order": h.order,
                    "offset": h.offset,
                    "address": h.address,
                    "section": h.section,
                    "value": h.value,
                    "description": h.description,
                }
                for h in self.hits
            ]
        return record

    def __repr__(self) -> str:
        shown = ", ".join(f"{g.name} {g.percent_text}%" for g in self.present[:3])
        more = "" if len(self.present) <= 3 else f", ... {len(self.present) - 3} more"
        return f"<ScanResult {self.format}, {self.size} bytes, present: {shown or 'none'}{more}>"


_BYTE_ORDERS = {
    "both": _vantorel.ByteOrders.BOTH,
    "little": _vantorel.ByteOrders.LITTLE,
    "big": _vantorel.ByteOrders.BIG,
}


def _check_scannable(path: PathLike) -> None:
    """Raises the reason a path cannot be scanned, as the command line gives it."""
    name = _display(path)
    info = os.stat(path)  # FileNotFoundError, PermissionError, ... with the system's reason
    if _stat.S_ISDIR(info.st_mode):
        import errno

        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), name)
    if not _stat.S_ISREG(info.st_mode):
        raise ScanError(name, "not-regular", "not a regular file (a device, pipe or socket)")
    if info.st_size == 0:
        raise ScanError(name, "empty", "the file is empty")
    if info.st_size >= MAX_FILE_SIZE:
        raise ScanError(name, "too-large", "4 GiB or larger: not supported")


class Database:
    """A constant database: named groups of 32-bit values.

    Database()          the shipped database (SHIPPED_DATABASE)
    Database(path)      the database file at path; FileNotFoundError when there is
                        none, DatabaseError when it cannot be read or is damaged
    Database.empty()    a database with no groups, to fill with add() and save(path)
    """

    def __init__(self, path: Optional[PathLike] = None):
        self._store = _vantorel.Store()
        self._path: Optional[str] = None
        source = SHIPPED_DATABASE if path is None else path
        name = _display(source)
        info = os.stat(source)  # FileNotFoundError and the like carry the system's reason
        if _stat.S_ISDIR(info.st_mode):
            import errno

            raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), name)
        result = self._store.load(os.fsencode(source))
        if result == _vantorel.LoadResult.DAMAGED:
            raise DatabaseError(name, 5, "not a database file, or a damaged one")
        if result != _vantorel.LoadResult.LOADED:
            raise DatabaseError(name, 1, "cannot be opened or mapped, or is empty")
        self._path = name

    @classmethod
    def empty(cls) -> "Database":
        """A database with no groups."""
        database = cls.__new__(cls)
        database._store = _vantorel.Store()
        database._path = None
        return database

    @property
    def path(self) -> Optional[str]:
        """The file the database was loaded from, or None."""
        return self._path

    @property
    def groups(self) -> List[str]:
        """The group names, in the order they were added."""
        return self._store.group_names()

    def __len__(self) -> int:
        return self._store.group_count()

    def __contains__(self, name: object) -> bool:
        return isinstance(name, str) and self._store.group_text(name) is not None

    def group(self, name: str) -> str:
        """The definition text of the group called name (what `vantorel show` prints);
        KeyError when there is none."""
        text = self._store.group_text(name)
        if text is None:
            raise KeyError(name)
        return text

    def add(self, definition: str) -> str:
        """Adds the group a definition describes, in memory (call save() to keep it),
        and returns its name. DefinitionError on a syntax error, a character with no
        code page 1251 form, a name already taken or a full database."""
        result = self._store.add(definition)
        if result.status == _vantorel.AddStatus.ADDED:
            return result.name
        line = result.line or None
        column = result.column or None
        raise DefinitionError(result.code, line, column, result.message)

    def save(self, path: Optional[PathLike] = None) -> str:
        """Writes the database to path (default: the file it was loaded from), replacing
        the file whole or not at all, under the file's lock as `vantorel add` takes it.
        Saved back to the file it was loaded from after another process saved that
        file, the file is read again first and the groups added here go in beside the
        other's. Returns the path; DatabaseError when it cannot be saved (code 2) or
        when another process took a name added here meanwhile (code 17: the rest is
        saved, that definition left out)."""
        target = path if path is not None else self._path
        if target is None:
            raise ValueError("this database was not loaded from a file: give save() a path")
        name = _display(target)
        result, not_kept = self._store.save(os.fsencode(target))
        if result != _vantorel.SaveResult.SAVED:
            raise DatabaseError(name, 2, "cannot be created or written")
        if self._path is None:
            self._path = name
        if not_kept:
            raise DatabaseError(name, 17, "saved, but another process added groups of these names meanwhile, "
                                "so these definitions were left out: " + ", ".join(not_kept))
        return name

    def scan(self, target: Union[PathLike, bytes, bytearray, memoryview, object], *,
             byte_order: str = "both", hits: bool = False) -> ScanResult:
        """Scans a file (a str, bytes path or os.PathLike) or any object with the buffer
        protocol (bytearray, memoryview, mmap, numpy array, ...; bytes objects are data,
        not paths: pass a path as str or pathlib.Path) without copying it.

        byte_order  "both" (the default, as the command line), "little" (values as an x86
                    or little-endian ARM program stores them) or "big" (MIPS, PowerPC,
                    network order); a value in big-endian is reported as the group
                    defines it
        hits        also record every hit (offset, address, section, value, description)
        """
        orders = _BYTE_ORDERS.get(byte_order)
        if orders is None:
            raise ValueError(f"byte_order must be 'both', 'little' or 'big', not {byte_order!r}")
        if isinstance(target, (str, os.PathLike)):
            name = _display(target)
            _check_scannable(target)
            result, report = self._store.scan_path(os.fsencode(target), orders, hits)
            if result == _vantorel.FileScan.TOO_SHORT:
                raise ScanError(name, "too-short", "the file is shorter than 4 bytes")
            if result == _vantorel.FileScan.CHANGED:
                raise ScanError(name, "changed", "the file changed while it was read")
            if result != _vantorel.FileScan.SCANNED:
                # It passed the checks above, so it changed or the system refused the mapping.
                _check_scannable(target)
                raise ScanError(name, "read-error", "the file cannot be opened or mapped")
            return ScanResult(report, name, hits)
        result, report = self._store.scan_buffer(target, orders, hits)
        if result == _vantorel.FileScan.TOO_SHORT:
            raise ScanError(None, "too-short", "the buffer is shorter than 4 bytes")
        if result != _vantorel.FileScan.SCANNED:
            raise ScanError(None, "too-large", "the buffer is 4 GiB or larger: not supported")
        return ScanResult(report, None, hits)

    def scan_many(self, targets: Iterable[PathLike], *, byte_order: str = "both", hits: bool = False,
                  threads: int = 0):
        """Scans files on a pool of threads sharing this database and yields
        (path, ScanResult or the exception) in the order given."""
        from concurrent.futures import ThreadPoolExecutor

        def one(path):
            try:
                return path, self.scan(path, byte_order=byte_order, hits=hits)
            except (OSError, VantorelError) as error:
                return path, error

        with ThreadPoolExecutor(max_workers=threads or os.cpu_count() or 1) as pool:
            yield from pool.map(one, targets)

    def __repr__(self) -> str:
        return f"<vantorel.Database {self._path or '(in memory)'}: {len(self)} groups>"
