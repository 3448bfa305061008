"""The database: loading, reading groups back, adding and saving, and every refusal."""

import os
import subprocess
import sys

import pytest

import vantorel
from conftest import run_cli


def test_shipped_database_lists_the_groups_the_command_line_lists(shipped):
    _, out, _ = run_cli("groups", "--db", vantorel.SHIPPED_DATABASE)
    names = [line.lstrip().split("  ", 1)[1] for line in out.splitlines() if line.strip()]
    assert shipped.groups == names
    assert len(shipped) == len(names) > 50


def test_group_text_equals_show(shipped):
    for name in (shipped.groups[0], shipped.groups[-1]):
        _, out, _ = run_cli("show", "--db", vantorel.SHIPPED_DATABASE, name)
        assert shipped.group(name) == out
    with pytest.raises(KeyError):
        shipped.group("no such group")
    assert shipped.groups[0] in shipped and "no such group" not in shipped


def test_loading_refusals_say_why(tmp_path):
    damaged = tmp_path / "damaged.mvt"
    damaged.write_bytes(b"not a database at all, just some text")
    empty = tmp_path / "empty.mvt"
    empty.write_bytes(b"")
    cases = [
        (tmp_path / "missing.mvt", FileNotFoundError, None),
        (tmp_path, IsADirectoryError, None),
        (damaged, vantorel.DatabaseError, 5),
        (empty, vantorel.DatabaseError, 1),
    ]
    for path, error, code in cases:
        with pytest.raises(error) as caught:
            vantorel.Database(path)
        if code is not None:
            assert caught.value.code == code, path
            assert str(path) in str(caught.value)


DEFINITION = 'name="Test group"\n"four values" = { 0x12345678 0x9ABCDEF0 0x0BADF00D 0xFEEDFACE }\n'


def test_added_group_is_scanned_and_survives_a_save(tmp_path):
    db = vantorel.Database.empty()
    assert db.add(DEFINITION) == "Test group"
    data = bytearray(64)
    data[5:9] = (0x12345678).to_bytes(4, "little")
    data[40:44] = (0xFEEDFACE).to_bytes(4, "little")
    result = db.scan(data, hits=True)
    assert [(g.name, g.found, g.total, g.percent_text) for g in result.groups] == [("Test group", 2, 4, "50.00")]
    assert [(h.offset, h.value, h.description) for h in result.hits] == [(5, 0x12345678, "four values"),
                                                                          (40, 0xFEEDFACE, "four values")]
    saved = db.save(tmp_path / "mine.mvt")
    again = vantorel.Database(saved)
    assert again.groups == ["Test group"]
    assert again.group("Test group") == db.group("Test group")
    # The command line reads what the package wrote.
    _, out, _ = run_cli("groups", "--db", saved)
    assert "Test group" in out


# Each refused definition, with what `vantorel check` reports for the same text.
REFUSED = [
    ("no name", '"block" = { 1 }\n'),
    ("no equals sign", 'name "x"\n"b" = { 0x11111111 }\n'),
    ("unclosed list", 'name="x"\n"b" = { 0x11111111 0x22222222\n'),
    ("number too wide", 'name="x"\n"b" = { 0x123456789 }\n'),
    ("unknown identifier", 'name="x"\nbogus = { 0x11111111 }\n'),
]


@pytest.mark.parametrize("label,text", REFUSED, ids=[r[0] for r in REFUSED])
def test_refused_definitions_name_the_place_check_names(tmp_path, label, text):
    source = tmp_path / "refused.def"
    source.write_text(text, encoding="utf-8")
    status, _, err = run_cli("check", str(source), check=False)
    assert status != 0
    where = err.strip().splitlines()[-1].split(": ", 1)[0]  # FILE:LINE:COLUMN
    line, column = (int(n) for n in where.rsplit(":", 2)[1:])
    with pytest.raises(vantorel.DefinitionError) as caught:
        vantorel.Database.empty().add(text)
    assert (caught.value.line, caught.value.column) == (line, column)
    assert 7 <= caught.value.code <= 16


def test_other_refusals_of_add():
    db = vantorel.Database.empty()
    db.add(DEFINITION)
    with pytest.raises(vantorel.DefinitionError) as taken:
        db.add(DEFINITION)
    assert taken.value.code == 17
    with pytest.raises(vantorel.DefinitionError) as foreign:
        db.add('name="x"\n"\u4e2d" = { 0x11111111 }\n')
    assert (foreign.value.code, foreign.value.line, foreign.value.column) == (0, 2, 2)
    assert db.groups == ["Test group"]


def test_cyrillic_names_round_trip(tmp_path):
    db = vantorel.Database.empty()
    name = db.add('name="Проверка «ёж»"\n"таблица" = { 0x13572468 }\n')
    assert name == "Проверка «ёж»" and db.groups == [name]
    assert "таблица" in db.group(name)


def test_failed_save_keeps_the_old_file(tmp_path):
    db = vantorel.Database.empty()
    db.add(DEFINITION)
    with pytest.raises(vantorel.DatabaseError) as caught:
        db.save(tmp_path / "no such folder" / "x.mvt")
    assert caught.value.code == 2
    with pytest.raises(ValueError):
        vantorel.Database.empty().save()
@pytest.fixture
def small_disk(tmp_path):
    """A real 64 KiB tmpfs (needs root to mount)."""
    folder = tmp_path / "small"
    folder.mkdir()
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", str(folder)]).returncode:
        pytest.skip("cannot mount a tmpfs here")
    try:
        yield folder
    finally:
        subprocess.run(["umount", str(folder)], check=True)


def test_save_to_a_full_disk_keeps_the_previous_file(small_disk):
    db = vantorel.Database.empty()
    db.add(DEFINITION)
    target = small_disk / "db.mvt"
    db.save(target)
    before = target.read_bytes()
    values = " ".join(f"0x{0x40000000 + 7 * n:08X}" for n in range(20000))
    db.add(f'name="Too big for the disk"\n"many" = {{ {values} }}\n')
    with pytest.raises(vantorel.DatabaseError) as caught:
        db.save()
    assert caught.value.code == 2
    assert target.read_bytes() == before
    # No temporary file is left; the lock file stays for the next writer.
    assert sorted(p.name for p in small_disk.iterdir()) == ["db.mvt", "db.mvt.lock"]
    assert vantorel.Database(target).groups == ["Test group"]


def test_saves_keep_groups_another_process_added(tmp_path):
    path = tmp_path / "shared.mvt"
    first = vantorel.Database.empty()
    first.add(DEFINITION)
    first.save(path)
    mine = vantorel.Database(path)
    mine.add('name="Added here"\n"b" = { 0x31415926 }\n')
    mine.add('name="Both took it"\n"b" = { 0x27182818 }\n')
    # Meanwhile the command line adds to the same file.
    for name, value in (("Added there", "0x16180339"), ("Both took it", "0x14142135")):
        source = tmp_path / "other.def"
        source.write_text(f'name="{name}"\n"b" = {{ {value} }}\n', encoding="utf-8")
        run_cli("add", "--db", str(path), str(source))
    with pytest.raises(vantorel.DatabaseError) as caught:
        mine.save()
    assert caught.value.code == 17 and "Both took it" in caught.value.message
    kept = vantorel.Database(path)
    assert sorted(kept.groups) == ["Added here", "Added there", "Both took it", "Test group"]
    assert "0x14142135" in kept.group("Both took it")  # the other writer's


def test_processes_saving_at_once_keep_every_group(tmp_path):
    path = tmp_path / "raced.mvt"
    vantorel.Database.empty().save(path)
    script = (
        "import sys, vantorel\n"
        "db = vantorel.Database(sys.argv[1])\n"
        "n = int(sys.argv[2])\n"
        "db.add(f'name=\"Writer {n}\"\\n\"b\" = {{ 0x{0x70000000 + n:08X} }}\\n')\n"
        "db.save()\n"
    )
    writers = [subprocess.Popen([sys.executable, "-c", script, str(path), str(n)]) for n in range(8)]
    assert [w.wait(timeout=120) for w in writers] == [0] * 8
    assert sorted(vantorel.Database(path).groups) == sorted(f"Writer {n}" for n in range(8))
