"""The exceptions the vantorel package raises besides the built-in OSError family
(FileNotFoundError, IsADirectoryError, PermissionError), which carry the system's
own reason."""

from __future__ import annotations

from typing import Optional


class VantorelError(Exception):
    """Base of the package's own errors."""


class DatabaseError(VantorelError):
    """A database file cannot be read (code 1), is damaged (5) or cannot be saved (2)."""

    def __init__(self, path: str, code: int, message: str):
        super().__init__(f"{path}: {message}")
        self.path = path
        self.code = code
        self.message = message


class DefinitionError(VantorelError, ValueError):
    """A group definition was refused.

    code     the parser's status code (7 to 16), 17 for a name already taken, 2 when
             the database cannot take the group, 0 for a character with no code page
             1251 form
    line, column  1-based position of the error in the text, or None
    message  why, in the program's own words
    """

    def __init__(self, code: int, line: Optional[int], column: Optional[int], message: str):
        where = f"{line}:{column}: " if line is not None else ""
        super().__init__(f"{where}{message}")
        self.code = code
        self.line = line
        self.column = column
        self.message = message


class ScanError(VantorelError):
    """A file or buffer cannot be scanned. `code` is the command line's word for why
    (its JSON error code): "not-regular", "empty", "too-large", "too-short",
    "changed", "read-error" or "out-of-memory"; `reason` says it in words."""

    def __init__(self, path: Optional[str], code: str, reason: str):
        super().__init__(f"{path}: {reason}" if path is not None else reason)
        self.path = path
        self.code = code
        self.reason = reason

    @classmethod
    def out_of_memory(cls, path: Optional[str]) -> "ScanError":
        return cls(path, "out-of-memory", "out of memory recording hits; the scan stopped early")
