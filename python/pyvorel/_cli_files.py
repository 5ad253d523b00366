"""Files of the ``vorel`` command: which format a name asks for, opening the
input as text (byte-order mark, compression, binary files refused) and
writing the output through a temporary file that replaces the final name
only when the run succeeds.

Text is decoded as UTF-8 with ``surrogateescape`` and encoded back the same
way, so bytes that are not UTF-8 (in an id, say) reach a CSV or TSV output
unchanged.
"""

import contextlib
import gzip
import io
import os
import sys
import tempfile
import zlib
from typing import IO, Iterator, Optional, Tuple

from . import _arrow_io

TEXT_ERRORS = "surrogateescape"

# Output formats by file name ending; ".gz" after csv/tsv compresses.
TEXT_FORMATS = {".csv": "csv", ".tsv": "tsv", ".tab": "tsv"}
OUTPUT_ENDINGS = ".csv, .tsv, .csv.gz, .tsv.gz, .parquet, .arrow"

# Bytes looked at to tell a text file from a binary one.
SNIFF_BYTES = 8192


class FileError(Exception):
    """A file could not be read or written; the message names it (exit status 1)."""

    def __init__(self, path: str, reason: str, shown: Optional[str] = None):
        super().__init__(f"{shown or display_name(path)}: {reason}")
        self.path = path


class FormatError(ValueError):
    """A file name whose format cannot be told (a usage error)."""


def display_name(path: str) -> str:
    return "standard input" if path == "-" else path


def is_stdio(path: Optional[str]) -> bool:
    return path is None or path == "-"


def output_format(path: Optional[str], given: Optional[str]) -> Tuple[str, bool]:
    """(format, gzip-compressed) of an output: ``given`` (--format) or the file name's ending."""
    compressed = not is_stdio(path) and path.lower().endswith(".gz")
    if given:
        if compressed and given in _arrow_io.FORMATS:
            raise FormatError(f"{given} output cannot be gzip-compressed: {path}")
        return given, compressed
    if is_stdio(path):
        return "csv", False
    stem = path[:-3] if compressed else path
    suffix = os.path.splitext(stem)[1].lower()
    if suffix in TEXT_FORMATS:
        return TEXT_FORMATS[suffix], compressed
    if suffix in _arrow_io.SUFFIXES and not compressed:
        return _arrow_io.SUFFIXES[suffix], False
    if is_special(path):  # /dev/stdout, a named pipe: like standard output
        return "csv", False
    raise FormatError(
        f"cannot tell the output format of {path!r} from its name; use one of {OUTPUT_ENDINGS} "
        "(or --format)"
    )


def is_special(path: str) -> bool:
    """True for an existing output that is not a plain file to replace: a device, a named pipe,
    or a name under /dev or /proc (/dev/stdout is a link to whatever the output is)."""
    if not os.path.exists(path):
        return False
    return not os.path.isfile(path) or os.path.abspath(path).startswith(("/dev/", "/proc/"))


def refuse_same_file(input_path: str, output_path: Optional[str]) -> None:
    """FormatError-free check that the output does not name the input (which it would destroy)."""
    if is_stdio(input_path) or is_stdio(output_path):
        return
    try:
        same = os.path.samefile(input_path, output_path)
    except OSError:  # one of them does not exist yet: not the same file
        same = os.path.realpath(input_path) == os.path.realpath(output_path)
    if same:
        raise SameFileError(
            f"the output {output_path!r} is the input file; writing it would destroy the input. "
            "Choose another output name"
        )


class SameFileError(ValueError):
    """The output names the input file (a usage error)."""


# --- input -------------------------------------------------------------------


@contextlib.contextmanager
def open_text_input(path: str) -> Iterator[IO[str]]:
    """The input as text lines: UTF-8 without its byte-order mark, gzip-decompressed when the name
    ends in .gz. A file whose first bytes hold a NUL byte is not text and is refused."""
    if path == "-":
        raw = sys.stdin.buffer
        owned = False
    else:
        try:
            raw = open(path, "rb")
        except OSError as e:
            raise FileError(path, e.strerror or str(e)) from None
        owned = True
    try:
        if path.lower().endswith(".gz"):
            raw = gzip.GzipFile(fileobj=raw, mode="rb")
        buffered = io.BufferedReader(raw) if not hasattr(raw, "peek") else raw
        with reading(path):
            head = buffered.peek(SNIFF_BYTES)[:SNIFF_BYTES]
        if b"\0" in head:
            raise FileError(path, "not a text file of SMILES (it holds binary data)")
        stream = io.TextIOWrapper(buffered, encoding="utf-8-sig", errors=TEXT_ERRORS, newline="")
        yield stream
    finally:
        if owned:
            raw.close()


@contextlib.contextmanager
def reading(path: str) -> Iterator[None]:
    """Turns the failures of reading ``path`` (I/O, a damaged or cut-off gzip stream) into FileError."""
    try:
        yield
    except FileError:
        raise
    except OSError as e:
        raise FileError(path, e.strerror or str(e)) from None
    except (EOFError, zlib.error) as e:
        raise FileError(path, f"damaged or incomplete compressed data ({e})") from None


def guarded_lines(path: str, lines):
    """Iterates ``lines`` with reading errors reported against ``path``."""
    iterator = iter(lines)
    while True:
        with reading(path):
            try:
                item = next(iterator)
            except StopIteration:
                return
        yield item


# --- output ------------------------------------------------------------------


@contextlib.contextmanager
def output_path(path: str) -> Iterator[str]:
    """A temporary name beside ``path`` to write to; it replaces ``path`` when the block ends
    normally and is removed when it ends with an exception (interrupts included), so a failed
    run never leaves a partial file under the final name. A path that exists and is not a
    regular file (/dev/null, a named pipe) is written directly: renaming would replace it."""
    if is_special(path):
        yield path
        return
    path = os.path.realpath(path)  # through a symbolic link: the file it names is replaced, not the link
    directory = os.path.dirname(path)
    try:
        fd, temporary = tempfile.mkstemp(prefix=f".{os.path.basename(path)}.", suffix=".part", dir=directory)
    except OSError as e:
        raise FileError(path, e.strerror or str(e)) from None
    os.close(fd)
    try:
        yield temporary
        _give_usual_mode(temporary)
        os.replace(temporary, path)
    except BaseException:
        with contextlib.suppress(OSError):
            os.unlink(temporary)
        raise


def _give_usual_mode(path: str) -> None:
    """mkstemp makes files private; a finished output gets the mode a plain open() would give."""
    umask = os.umask(0)
    os.umask(umask)
    os.chmod(path, 0o666 & ~umask)


@contextlib.contextmanager
def open_text_output(path: Optional[str], compressed: bool) -> Iterator[IO[str]]:
    """A text stream for CSV/TSV rows: standard output, or a file written through output_path."""
    if is_stdio(path):
        with writing("-", shown="standard output"):
            yield sys.stdout
            sys.stdout.flush()
        return
    with output_path(path) as temporary, writing(path):
        raw = open(temporary, "wb")
        try:
            binary = gzip.GzipFile(filename=os.path.basename(path)[:-3], mode="wb", fileobj=raw) if compressed else raw
            stream = io.TextIOWrapper(binary, encoding="utf-8", errors=TEXT_ERRORS, newline="")
            yield stream
            stream.close()  # flushes, writes the gzip trailer and closes the file
        finally:
            raw.close()


@contextlib.contextmanager
def writing(path: str, shown: Optional[str] = None) -> Iterator[None]:
    """Turns the failures of writing ``path`` (a full disk, say) into FileError naming it."""
    try:
        yield
    except FileError:
        raise
    except BrokenPipeError:
        raise
    except OSError as e:
        raise FileError(path, e.strerror or str(e), shown) from None
