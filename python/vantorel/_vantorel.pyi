# Types of the native extension. GroupResult and Hit reach users through vantorel's
# ScanResult; the rest is the package's own plumbing.
import enum
from typing import List, Optional, Tuple

class LoadResult(enum.Enum):
    LOADED: int
    CANNOT_LOAD: int
    DAMAGED: int

class AddStatus(enum.Enum):
    ADDED: int
    NOT_CP1251: int
    SYNTAX_ERROR: int
    NAME_TAKEN: int
    DATABASE_FULL: int

class SaveResult(enum.Enum):
    SAVED: int
    CANNOT_SAVE: int

class FileScan(enum.Enum):
    SCANNED: int
    CANNOT_OPEN: int
    TOO_SHORT: int
    CHANGED: int

class ByteOrders(enum.Enum):
    LITTLE: int
    BIG: int
    BOTH: int

class AddResult:
    status: AddStatus
    code: int
    line: int
    column: int
    message: str
    name: str
    values_not_added: int

class Occurrence:
    """A run of a group's values close together in the file."""
    start: int
    end: int
    address: Optional[int]
    section: Optional[str]
    values: int
    hits: int
    stride: int
    chance: float
    table: bool
    blocks: List[str]

class GroupResult:
    """One group, in one byte order, in a scan."""
    index: int
    name: str
    order: str
    found: int
    total: int
    percent_text: str
    present: bool
    chance: float
    shared_with: List[Tuple[str, str]]
    occurrences: List[Occurrence]
    @property
    def percent(self) -> float: ...

class Hit:
    """One place where a value of a group was seen."""
    group: str
    order: str
    offset: int
    address: Optional[int]
    section: Optional[str]
    value: int
    description: str

class Section:
    """A section of the scanned file."""
    name: str
    offset: int
    size: int
    address: Optional[int]

class Slice:
    """A slice of a universal Mach-O file."""
    machine: str
    offset: int
    size: int
    bits: int
    byte_order: str

class ScanReport:
    size: int
    format: str
    machine: Optional[str]
    bits: Optional[int]
    byte_order: Optional[str]
    image_base: Optional[int]
    sections: List[Section]
    slices: List[Slice]
    complete: bool
    groups: List[GroupResult]
    hits: List[Hit]

class Store:
    def __init__(self) -> None: ...
    def load(self, path: bytes) -> LoadResult: ...
    def group_names(self) -> List[str]: ...
    def group_text(self, name: str) -> Optional[str]: ...
    def add(self, text: str) -> AddResult: ...
    def save(self, path: bytes) -> Tuple[SaveResult, List[str]]: ...
    def group_count(self) -> int: ...
    def scan_path(self, path: bytes, orders: ByteOrders, hits: bool) -> Tuple[FileScan, Optional[ScanReport]]: ...
    def scan_buffer(self, data: object, orders: ByteOrders, hits: bool) -> Tuple[FileScan, Optional[ScanReport]]: ...
