"""The build backend of `pip install .`: configures the repository with CMake in a
temporary folder for the interpreter pip runs, builds the package target and zips
what it produced (the extension, the Python modules, the stubs and the shipped
database) into a wheel. Standard library only, so that no build requirement has to
be fetched from an index."""

from __future__ import annotations

import base64
import hashlib
import os
import re
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAME = "vantorel"


def _version() -> str:
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as stream:
        found = re.search(r"project\(\s*vantorel\s+VERSION\s+([0-9.]+)", stream.read())
    if not found:
        raise RuntimeError("CMakeLists.txt names no project version")
    return found.group(1)


def _tag() -> str:
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{interpreter}-{platform}"


def _metadata() -> str:
    return (f"Metadata-Version: 2.1\nName: {NAME}\nVersion: {_version()}\n"
            "Summary: Which known constants (crypto, hash and checksum tables) occur in a file\n"
            "License: MIT\nRequires-Python: >=3.9\n")


def _build_package(build_dir: str) -> str:
    jobs = str(os.cpu_count() or 2)
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DVANTOREL_PYTHON=ON",
                    f"-DVANTOREL_PYTHON_EXECUTABLE={sys.executable}"], check=True, stdout=sys.stderr)
    subprocess.run(["cmake", "--build", build_dir, "-j", jobs, "--target", "vantorel_python_package"], check=True,
                   stdout=sys.stderr)
    return os.path.join(build_dir, "python", NAME)


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    info = f"{NAME}-{_version()}.dist-info"
    os.makedirs(os.path.join(metadata_directory, info), exist_ok=True)
    with open(os.path.join(metadata_directory, info, "METADATA"), "w", encoding="utf-8") as stream:
        stream.write(_metadata())
    return info


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    info = f"{NAME}-{version}.dist-info"
    wheel_name = f"{NAME}-{version}-{_tag()}.whl"
    with tempfile.TemporaryDirectory(prefix="vantorel-wheel-") as build_dir:
        package = _build_package(build_dir)
        entries = []
        for name in sorted(os.listdir(package)):
            path = os.path.join(package, name)
            if os.path.isfile(path):
                with open(path, "rb") as stream:
                    entries.append((f"{NAME}/{name}", stream.read()))
        entries.append((f"{info}/METADATA", _metadata().encode()))
        entries.append((f"{info}/WHEEL", (f"Wheel-Version: 1.0\nGenerator: {NAME}_backend\n"
                                          f"Root-Is-Purelib: false\nTag: {_tag()}\n").encode()))
        record = "\n".join(_record_line(name, data) for name, data in entries) + f"\n{info}/RECORD,,\n"
        entries.append((f"{info}/RECORD", record.encode()))
        target = os.path.join(wheel_directory, wheel_name)
        with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED) as wheel:
            for name, data in entries:
                member = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
                member.external_attr = 0o644 << 16
                wheel.writestr(member, data, compress_type=zipfile.ZIP_DEFLATED)
        os.replace(target + ".part", target)
    return wheel_name
