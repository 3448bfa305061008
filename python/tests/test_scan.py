"""Scans of files and of buffers, compared with the command line on real files, and
every input that cannot be scanned."""

import mmap
import random
import os
import threading

import pytest

import vantorel
from conftest import SOURCE_DIR, cli_records


def test_file_scans_equal_the_command_line(shipped, system_files):
    expected = cli_records("--hits", "--db", vantorel.SHIPPED_DATABASE, *system_files)
    got = [shipped.scan(path, hits=True).to_record() for path in system_files]
    assert got == expected
    assert any(g["found"] == g["total"] for record in got for g in record["groups"])


def test_record_without_hits_equals_the_command_line(shipped, system_files):
    expected = cli_records("--db", vantorel.SHIPPED_DATABASE, *system_files)
    assert [shipped.scan(path).to_record() for path in system_files] == expected


def test_pe_images_get_addresses_and_sections(shipped):
    folder = os.path.join(SOURCE_DIR, "tests", "fuzz", "corpus", "pe")
    images = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    assert images
    expected = cli_records("--hits", "--db", vantorel.SHIPPED_DATABASE, *images, check=False)
    by_file = {record["file"]: record for record in expected if "groups" in record}
    for path in images:
        if path not in by_file:
            continue
        result = shipped.scan(path, hits=True)
        assert result.to_record() == by_file[path], path
    assert any(r["pe"] for r in by_file.values())


def test_every_buffer_kind_gives_the_file_scan(shipped, system_files):
    path = system_files[0]
    with open(path, "rb") as stream:
        data = stream.read()
        whole = shipped.scan(path, hits=True)
        with mmap.mmap(stream.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
            views = [data, bytearray(data), memoryview(data), mapped]
            for view in views:
                result = shipped.scan(view, hits=True)
                assert [(g.name, g.found) for g in result.groups] == [(g.name, g.found) for g in whole.groups]
                assert [(h.offset, h.value) for h in result.hits] == [(h.offset, h.value) for h in whole.hits]
                assert result.path is None and result.size == len(data)
    # A slice is scanned from its own first byte.
    hit = next(h for h in whole.hits if h.offset >= 10)
    window = memoryview(data)[hit.offset - 10: hit.offset + 14]
    near = shipped.scan(window, hits=True)
    assert (10, hit.value) in [(h.offset, h.value) for h in near.hits]


def test_buffer_is_not_copied(shipped):
    # A bytearray cannot be resized while a view of it is held. The scan runs without
    # the interpreter lock, so this thread gets to try while the scan reads the
    # object's own memory, and must be refused.
    data = bytearray(os.urandom(64 << 20))
    finished = threading.Event()
    refused = []

    def scan():
        try:
            shipped.scan(data)
        finally:
            finished.set()

    thread = threading.Thread(target=scan)
    thread.start()
    while not finished.is_set() and not refused:
        try:
            data.append(0)
            del data[-1]
        except BufferError:
            refused.append(True)
    thread.join()
    assert refused, "the bytearray could be resized while a scan read it"


def test_inputs_that_cannot_be_scanned(shipped, tmp_path):
    empty = tmp_path / "empty"
    empty.write_bytes(b"")
    short = tmp_path / "short"
    short.write_bytes(b"abc")
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    cases = [
        (tmp_path / "missing", FileNotFoundError, None),
        (tmp_path, IsADirectoryError, None),
        (fifo, vantorel.ScanError, "not-regular"),
        (empty, vantorel.ScanError, "empty"),
        (short, vantorel.ScanError, "too-short"),
        (b"abc", vantorel.ScanError, "too-short"),
        (bytearray(), vantorel.ScanError, "too-short"),
    ]
    for target, error, code in cases:
        with pytest.raises(error) as caught:
            shipped.scan(target)
        if code is not None:
            assert caught.value.code == code, target
    with pytest.raises(BufferError):
        shipped.scan(memoryview(bytes(64))[::2])  # not contiguous
    with pytest.raises(TypeError):
        shipped.scan(12345)
    with pytest.raises(ValueError):
        shipped.scan(b"abcd", byte_order="middle")


def test_hostile_inputs_never_crash(shipped):
    corpus = os.path.join(SOURCE_DIR, "tests", "fuzz", "corpus")
    seen = 0
    for folder in sorted(os.listdir(corpus)):
        for name in sorted(os.listdir(os.path.join(corpus, folder))):
            with open(os.path.join(corpus, folder, name), "rb") as stream:
                data = stream.read()
            seen += 1
            if len(data) < 4:
                with pytest.raises(vantorel.ScanError):
                    shipped.scan(data)
            else:
                result = shipped.scan(data, hits=True)
                assert result.size == len(data)
            if folder == "database":
                try:
                    vantorel.Database(os.path.join(corpus, folder, name))
                except vantorel.DatabaseError as error:
                    assert error.code in (1, 5)
            if folder == "definitions":
                try:
                    vantorel.Database.empty().add(data.decode("utf-8", errors="replace"))
                except vantorel.DefinitionError as error:
                    assert error.code in (0, *range(7, 18))
    assert seen > 20


def crc32_table():
    table = []
    for n in range(256):
        c = n
        for _ in range(8):
            c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
        table.append(c)
    return table


def test_byte_orders_and_where_the_table_lies(shipped, tmp_path):
    # The CRC-32 table stored big-endian, as firmware for a big-endian processor has it,
    # between random bytes.
    rng = random.Random(7)
    before = bytes(rng.getrandbits(8) for _ in range(4096))
    table = b"".join(v.to_bytes(4, "big") for v in crc32_table())
    data = before + table + bytes(rng.getrandbits(8) for _ in range(4096))
    name = "CRC-32 (reflected 0xEDB88320, 32-bit entries)"

    big = shipped.scan(data, byte_order="big", hits=True).group(name, "big")
    assert big.present and big.found == big.total
    best = min(big.occurrences, key=lambda o: o.chance)
    # Entry 0 of the table is 0, which no group holds: the table's values start 4 bytes in.
    assert (best.start, best.end, best.stride, best.table) == (4100, 4096 + 1024 - 1, 4, True)
    little = shipped.scan(data, byte_order="little").group(name)
    assert little.order == "little" and not little.present
    both = shipped.scan(data, hits=True)
    assert [g.order for g in both.present if g.name == name] == ["big"]
    crc_hits = [h for h in both.hits if h.group == name and h.order == "big"]
    # Values as the group defines them, each at its place in the table.
    assert sorted((h.offset, h.value) for h in crc_hits) == [(4096 + 4 * i, v) for i, v in enumerate(crc32_table())][1:]

    # The same file through the command line, in each byte order.
    path = tmp_path / "big-endian-crc"
    path.write_bytes(data)
    for order in ("big", "little", "both"):
        expected = cli_records("--hits", "--byte-order", order, "--db", vantorel.SHIPPED_DATABASE, str(path))
        assert [shipped.scan(path, byte_order=order, hits=True).to_record()] == expected, order


def test_a_file_cut_during_its_scan_is_an_error_not_a_crash(shipped, tmp_path):
    path = tmp_path / "big.bin"
    cut_during_scan = 0
    for round_ in range(30):
        if cut_during_scan >= 2:
            break
        # Sparse, so making it costs nothing; its scan still reads every page.
        with open(path, "wb") as stream:
            stream.truncate(512 << 20)
        outcome = {}

        def scan():
            try:
                outcome["result"] = shipped.scan(path)
            except vantorel.ScanError as error:
                outcome["error"] = error

        thread = threading.Thread(target=scan)
        thread.start()
        threading.Event().wait(0.01 + 0.01 * round_)
        os.truncate(path, 4096)
        thread.join()
        if "error" in outcome:
            assert outcome["error"].code == "changed"
            cut_during_scan += 1
        else:
            assert outcome["result"].size in (512 << 20, 4096)
    assert cut_during_scan > 0, "no cut fell within a scan"
    assert shipped.scan(path).size == 4096
