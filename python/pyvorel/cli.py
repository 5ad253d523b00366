"""The ``vorel`` command: canonical SMILES, validation, standardisation and descriptors for files of molecules.

A thin client of the public pyvorel functions: it reads records (id and
SMILES) from a .smi, .csv, .tsv, Parquet or Arrow IPC file or standard
input, runs one :class:`pyvorel.columnar.Operation` over them on a thread
pool, and writes one row per record, in input order, with any per-record
error in an ``error`` column. CSV/TSV rows are written one at a time;
Parquet and Arrow output is written in record batches with typed columns.
Either way the input is streamed, so memory stays flat whatever its size.

Each subcommand is one entry of COMMANDS: its options, the operation it
runs and how its values become CSV cells.
"""

import argparse
import contextlib
import csv
import difflib
import itertools
import os
import signal
import sys
import time
from collections import deque
from concurrent.futures import ThreadPoolExecutor
from typing import Callable, NamedTuple, Optional

import pyvorel
from pyvorel import _arrow_io, _cli_files
from pyvorel._cli_files import (
    FileError, FormatError, SameFileError, TEXT_ERRORS, guarded_lines, is_stdio, open_text_input,
    open_text_output, output_path, refuse_same_file,
)
from pyvorel._extras import MissingExtraError
from pyvorel.columnar import MISSING_SMILES, Operation

EXIT_OK = 0
EXIT_FAILURE = 1  # I/O error, or a bad record under --strict
EXIT_USAGE = 2
EXIT_INTERRUPTED = 128 + signal.SIGINT
EXIT_CLOSED_PIPE = 128 + signal.SIGPIPE  # what a shell reports for a reader that went away

PROGRESS_DELAY = 1.0  # seconds before a progress bar appears
PROGRESS_INTERVAL = 0.2


class UsageError(Exception):
    """Bad arguments discovered after parsing (exit status 2)."""


class Record(NamedTuple):
    line: int  # 1-based line number in the input
    id: str
    smiles: Optional[str]
    problem: Optional[str] = None  # why the record could not be read


class Command(NamedTuple):
    help: str
    description: str
    make_operation: Callable  # (args) -> Operation
    cells: Optional[Callable]  # (value or None) -> CSV cells of the result columns; None: one per value
    add_arguments: Callable = lambda parser: None
    instead: Optional[Callable] = None  # (args) -> exit status when the command does not process records


# --- subcommands -----------------------------------------------------------


def _canon_arguments(parser):
    group = parser.add_argument_group("canonical SMILES")
    group.add_argument("--no-stereo", action="store_true", help="drop tetrahedral and double-bond stereo marks")
    group.add_argument("--no-isotopes", action="store_true", help="drop isotope labels")
    group.add_argument("--atom-maps", action="store_true", help="keep atom map numbers ([*:1])")
    _lenient_argument(parser)


def _lenient_argument(parser):
    parser.add_argument(
        "--lenient", action="store_true",
        help="accept atoms beyond their allowed valences, e.g. a five-bonded carbon (repair work)")


def _canon_operation(args):
    return Operation("canon", stereo=not args.no_stereo, isotopes=not args.no_isotopes, atom_maps=args.atom_maps,
                     strict=not args.lenient)


def _descriptor_arguments(parser):
    group = parser.add_argument_group("descriptors")
    group.add_argument(
        "--names", default="all", metavar="LIST",
        help='comma-separated descriptor names (case ignored), or "all" (default)',
    )
    group.add_argument(
        "--list", nargs="?", const="text", choices=("text", "csv", "json", "markdown"), metavar="FORMAT",
        help="print the reference of every descriptor (position, name, family, category, type, "
             "description, definition) as text (default), csv, json or markdown, and exit",
    )


def _descriptor_reference(args):
    """Prints the descriptor reference for --list; None when records are to be processed."""
    if not args.list:
        return None
    from . import _reference

    compressed = not is_stdio(args.output) and args.output.lower().endswith(".gz")
    with open_text_output(args.output, compressed) as out:
        _reference.write(out, args.list)
    return EXIT_OK


def _descriptor_operation(args):
    from .descriptors import UnknownDescriptorError

    try:
        return Operation("descriptors", names=args.names)
    except UnknownDescriptorError as e:
        raise UsageError(e.message) from None
    except ValueError as e:
        raise UsageError(str(e)) from None


def _descriptor_cells(width):
    def cells(values):
        if values is None:
            return [""] * width
        return ["" if v is None else (str(v) if isinstance(v, int) else repr(v)) for v in values]

    return cells


def _sanitize_arguments(parser):
    group = parser.add_argument_group("sanitize")
    group.add_argument(
        "--flags", default="complete", metavar="FLAGS",
        help='steps: a preset ("complete", the default; "standard", "minimal", "all", "none") or a '
             'comma-separated list of unsalt, aromatize, kekulize, neutralize, remove-stereo, '
             'remove-isotopes, remove-h, normalize, validate, cleanup, disconnect-metals (case ignored)',
    )


def _sanitize_operation(args):
    try:
        return Operation("sanitize", flags=args.flags)
    except ValueError as e:
        raise UsageError(str(e)) from None


def _tautomer_arguments(parser):
    group = parser.add_argument_group("tautomers")
    group.add_argument(
        "--max-tautomers", type=_positive_int, default=100, metavar="N",
        help="most tautomers explored per family (default 100)",
    )


def _tautomer_operation(args):
    return Operation("tautomer", max_tautomers=args.max_tautomers)


def _text_cells(value):
    return [value if value is not None else ""]


COMMANDS = {
    "canon": Command(
        help="write the canonical SMILES of every molecule",
        description=(
            "Writes the canonical SMILES of every molecule: one text per molecule, whatever\n"
            "the atom order of the input. Columns: id, smiles, canonical_smiles, error."
        ),
        make_operation=_canon_operation,
        cells=_text_cells,
        add_arguments=_canon_arguments,
    ),
    "validate": Command(
        help="check that every SMILES parses, with the reason when it does not",
        description=(
            "Checks that every SMILES parses. Columns: id, smiles, valid (true/false), error\n"
            "(the parser's message, with the character position where there is one)."
        ),
        make_operation=lambda args: Operation("validate", strict=not args.lenient),
        cells=lambda value: ["true" if value else "false"],
        add_arguments=_lenient_argument,
    ),
    "descriptors": Command(
        help="compute molecular descriptors of every molecule",
        description=(
            "Computes named molecular descriptors of every molecule. Columns: id, smiles, one\n"
            "column per descriptor in the order given (registry order for \"all\"), error.\n"
            "Each SMILES is written canonically first, so values do not depend on atom order.\n"
            "An empty cell is a descriptor that could not be computed for that molecule."
        ),
        make_operation=_descriptor_operation,
        cells=None,
        add_arguments=_descriptor_arguments,
        instead=_descriptor_reference,
    ),
    "sanitize": Command(
        help="standardise every molecule (salts, charges, nitro groups, aromaticity, ...)",
        description=(
            "Standardises every molecule with the steps of --flags and writes the result as\n"
            "canonical SMILES. Columns: id, smiles, sanitized_smiles, error (the failing\n"
            "step's message, e.g. \"Kekulization failed\")."
        ),
        make_operation=_sanitize_operation,
        cells=_text_cells,
        add_arguments=_sanitize_arguments,
    ),
    "tautomer": Command(
        help="write one canonical tautomer per molecule",
        description=(
            "Writes the canonical tautomer of every molecule: the preferred form of every\n"
            "tautomer region (heteroatom shifts, keto/enol, imine/enamine, phenol/dienone,\n"
            "nitroso/oxime), and every member of a family gives the same text\n"
            "(\"Oc1ccccn1\" and \"O=c1cccc[nH]1\" alike).\n"
            "Columns: id, smiles, canonical_tautomer, error."
        ),
        make_operation=_tautomer_operation,
        cells=_text_cells,
        add_arguments=_tautomer_arguments,
    ),
}

FORMATS_HELP = """\
input:
  .smi (also .smiles .ism .can .txt, or standard input): one molecule per line,
      the SMILES, then optionally whitespace and an id (kept as written, up to
      the line break); blank lines are skipped. A UTF-8 byte-order mark is
      skipped, and so is a first line whose first field names a SMILES column
      (e.g. "smiles", "SMILES", "canonical_smiles"); --header skips any first
      line. Binary files are refused.
  .csv / .tsv: a header line, then rows; the SMILES column is "smiles" (any
      case) or the first column unless --column says otherwise, and the id
      column is "id" or "name" if there is one. Cells of any length are read.
  Files ending in .gz are read compressed.
  .parquet / .arrow (also .feather, .ipc; Arrow IPC file or stream): columns
      chosen as for CSV; read in batches, so files of any size are fine.
      Needs pyarrow (pip install 'pyvorel[parquet]').

output:
  From the -o name: .csv, .tsv, .csv.gz / .tsv.gz (compressed), .parquet,
  .arrow; another ending is refused unless --format says what to write.
  Without -o, or with -o -, CSV goes to standard output. A file is written
  under a temporary name and renamed when the run ends, so a failed or
  interrupted run leaves no partial file; the input itself is never
  overwritten (refused). One row per input record in input order, with the
  id kept byte for byte (a TSV id holding a tab or line break, or a
  Parquet/Arrow id that is not UTF-8, is refused on its row: use CSV).
  Parquet and Arrow columns are typed: text as strings, "valid" as booleans,
  integer descriptors as int64 and the others as float64, in registry order.
  A record that cannot be processed gets an empty (null) result and the
  reason in the error column; processing goes on. A summary goes to stderr at
  the end, and a progress bar while a long run writes to a terminal.

exit status:
  0 done (even with bad records, unless --strict); 1 a file could not be read
  or written, an optional package is missing, or --strict and some record was
  bad; 2 wrong usage; 130 interrupted (Ctrl-C); 141 the reader of standard
  output went away (e.g. | head).

examples:
  vorel canon molecules.smi                       # CSV on standard output
  vorel canon molecules.smi -o canonical.tsv.gz   # compressed TSV, chosen by the name
  vorel canon data.csv --column SMILES --id-column chembl_id --threads 4 -o out.csv
  cat molecules.smi | vorel validate --strict > report.csv
  vorel descriptors molecules.smi --names CarbonCount,HBondDonorCount -o counts.csv
  vorel sanitize salts.smi --flags unsalt,neutralize -o parents.csv
  vorel descriptors library.parquet --column smiles -o descriptors.parquet
"""

COMMAND_EPILOG = "Input and output formats, exit status and more examples: vorel --help"

COMMAND_EXAMPLES = {
    "canon": ["vorel canon molecules.smi -o canonical.csv", "vorel canon --no-stereo --no-isotopes - < molecules.smi"],
    "validate": ["vorel validate --strict molecules.smi > report.csv"],
    "descriptors": ["vorel descriptors molecules.smi --names CarbonCount,WCLogP -o counts.csv",
                    "vorel descriptors --list markdown"],
    "sanitize": ["vorel sanitize salts.smi --flags unsalt,neutralize -o parents.csv"],
    "tautomer": ["vorel tautomer molecules.smi -o tautomers.tsv"],
}


def build_parser():
    """The top-level parser; its subcommand parsers are in ``parser.commands`` by name."""
    parser = argparse.ArgumentParser(
        prog="vorel",
        description="Canonical SMILES, validation, standardisation and descriptors with the vorel library.\n"
                    "Run 'vorel COMMAND --help' for the options of a command.",
        epilog=FORMATS_HELP,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("--version", action="version", version=f"vorel {pyvorel.__version__}")
    sub = parser.add_subparsers(dest="command", metavar="COMMAND", title="commands")
    sub.required = True

    common = argparse.ArgumentParser(add_help=False)
    io_group = common.add_argument_group("input and output")
    io_group.add_argument(
        "input", nargs="?", default="-", metavar="INPUT",
        help="SMILES file (.smi, .csv, .tsv, optionally .gz; .parquet, .arrow); '-' or none: standard input",
    )
    io_group.add_argument(
        "-o", "--output", metavar="FILE",
        help="write here (format from the name: .csv .tsv .csv.gz .tsv.gz .parquet .arrow); "
             "'-' or none: CSV on standard output",
    )
    io_group.add_argument(
        "--format", choices=("csv", "tsv", "parquet", "arrow"),
        help="output format, whatever the --output name says",
    )
    io_group.add_argument(
        "--input-format", choices=("smi", "csv", "tsv", "parquet", "arrow"),
        help="input format (default: from the INPUT extension, else smi)",
    )
    io_group.add_argument(
        "--column", metavar="NAME|N",
        help="SMILES column of a CSV/TSV/Parquet/Arrow input: header name or 1-based number",
    )
    io_group.add_argument("--id-column", metavar="NAME|N", help="id column of a CSV/TSV/Parquet/Arrow input")
    io_group.add_argument("--no-header", action="store_true", help="the CSV/TSV input has no header line")
    io_group.add_argument("--header", action="store_true", help="skip the first line of a .smi input")
    run_group = common.add_argument_group("running")
    run_group.add_argument(
        "-j", "--threads", type=_positive_int, default=None, metavar="N",
        help="worker threads (default: one per CPU)",
    )
    run_group.add_argument("--strict", action="store_true", help="exit with status 1 if any record was bad")
    run_group.add_argument("-q", "--quiet", action="store_true", help="no summary or progress bar on stderr")

    parser.commands = {}
    for name, command in COMMANDS.items():
        examples = "\n".join(f"  {line}" for line in COMMAND_EXAMPLES.get(name, ()))
        p = sub.add_parser(
            name, parents=[common], help=command.help, description=command.description,
            epilog=f"examples:\n{examples}\n\n{COMMAND_EPILOG}",
            formatter_class=argparse.RawDescriptionHelpFormatter,
        )
        command.add_arguments(p)
        parser.commands[name] = p
    return parser


def _positive_int(text):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}") from None
    if value < 1:
        raise argparse.ArgumentTypeError(f"must be at least 1: {text!r}")
    return value


# --- input -----------------------------------------------------------------


def _strip_gz(path):
    return path[:-3] if path.lower().endswith(".gz") else path


def input_format(args):
    if args.input_format:
        return args.input_format
    if args.input == "-":
        return "smi"
    suffix = os.path.splitext(_strip_gz(args.input))[1].lower()
    return {".csv": "csv", ".tsv": "tsv", ".tab": "tsv", **_arrow_io.SUFFIXES}.get(suffix, "smi")


def _names_a_smiles_column(field):
    # No SMILES holds "smiles" in any case: "m" is no atom, in brackets or out.
    return "smiles" in field.lower()


def read_smi(stream, skip_first=False):
    """Records of a .smi text: the SMILES, then whitespace and the id, kept as written up to
    the line break. A first line naming a SMILES column is a header (so is any with ``skip_first``)."""
    for number, line in enumerate(stream, 1):
        fields = line.lstrip().split(None, 1)
        if number == 1 and (skip_first or (fields and _names_a_smiles_column(fields[0]))):
            continue
        if fields:
            ident = fields[1].rstrip("\r\n") if len(fields) > 1 else ""
            yield Record(number, ident, fields[0])


def _column_index(given, header, what):
    """0-based index of a column given by name or 1-based number."""
    if given.isdigit():
        index = int(given) - 1
        if index < 0 or (header is not None and index >= len(header)):
            raise UsageError(f"{what} {given} does not exist")
        return index
    if header is None:
        raise UsageError(f"{what} must be a number when the input has no header")
    if given in header:
        return header.index(given)
    lowered = [h.lower() for h in header]
    if given.lower() in lowered:
        return lowered.index(given.lower())
    raise UsageError(f"{what} {given!r} not found; the columns are: {', '.join(header)}")


def _allow_fields_of_any_length():
    """Lifts the csv module's 131,072-character cell limit: a long cell is one more record."""
    limit = sys.maxsize
    while True:
        try:
            csv.field_size_limit(limit)
            return
        except OverflowError:
            limit //= 2


def read_table(stream, delimiter, args):
    _allow_fields_of_any_length()
    if delimiter == "\t":
        reader = csv.reader(stream, delimiter="\t", quoting=csv.QUOTE_NONE)
    else:
        reader = csv.reader(stream)
    header = None if args.no_header else next(reader, None)
    if header is not None:
        header = [h.strip() for h in header]
    smiles_at, id_at = _choose_columns(header, args)
    return _table_records(reader, smiles_at, id_at)


def _choose_columns(header, args):
    """0-based (SMILES column, id column or None): as given, else "smiles" (or the first) and "id"/"name"."""
    lowered = [h.lower() for h in header or ()]
    if args.column:
        smiles_at = _column_index(args.column, header, "--column")
    else:
        smiles_at = lowered.index("smiles") if "smiles" in lowered else 0
    if args.id_column:
        id_at = _column_index(args.id_column, header, "--id-column")
    else:
        id_at = next((lowered.index(n) for n in ("id", "name") if n in lowered), None)
    return smiles_at, id_at


def _rows_or_problems(reader):
    """The reader's rows; a row the csv module refuses becomes its message, and reading goes on."""
    while True:
        try:
            row = next(reader)
        except StopIteration:
            return
        except csv.Error as e:
            yield f"unreadable row: {e}"
            continue
        yield row


def _table_records(reader, smiles_at, id_at):
    for row in _rows_or_problems(reader):
        if isinstance(row, str):
            yield Record(reader.line_num, "", None, row)
            continue
        if not row or (len(row) == 1 and not row[0].strip()):
            continue
        ident = row[id_at].strip() if id_at is not None and id_at < len(row) else ""
        if smiles_at < len(row):
            yield Record(reader.line_num, ident, row[smiles_at].strip())
        else:
            yield Record(reader.line_num, ident, None, f"no column {smiles_at + 1} in this row")


def read_columnar(reader, args):
    """Records from a Parquet or Arrow file, read a batch at a time; ``line`` is the 1-based row."""
    header = reader.names
    if args.no_header:
        raise UsageError("--no-header applies to CSV/TSV input only")
    if not header:
        raise UsageError(f"{reader.path} has no columns")
    smiles_at, id_at = _choose_columns(header, args)
    wanted = [header[smiles_at]] + ([header[id_at]] if id_at is not None else [])
    return _columnar_records(reader, wanted, id_at is not None)


def _columnar_records(reader, wanted, with_id):
    row = 0
    for batch in reader.batches(wanted, 8192):
        smiles = _arrow_io.text_column(batch.column(0))
        ids = _arrow_io.text_column(batch.column(1)) if with_id else [""] * len(smiles)
        for text, ident in zip(smiles, ids):
            row += 1
            if text is None:
                yield Record(row, ident or "", None, MISSING_SMILES)
            else:
                yield Record(row, ident or "", text.strip())


def read_records(stream, fmt, args):
    if fmt == "smi":
        if args.column or args.id_column or args.no_header:
            raise UsageError("--column, --id-column and --no-header apply to CSV/TSV input only")
        return read_smi(stream, skip_first=args.header)
    if args.header:
        raise UsageError("--header applies to .smi input only (CSV/TSV input has a header unless --no-header)")
    return read_table(stream, "\t" if fmt == "tsv" else ",", args)


def count_records(path, fmt, args):
    """Records in a plain input file, for the progress bar; None if unknown."""
    if fmt in _arrow_io.FORMATS:
        return None  # the reader knows
    if path == "-" or path.lower().endswith(".gz"):
        return None
    try:
        with open(path, "rb") as f:
            lines = sum(1 for line in f if line.strip())
    except OSError:
        return None
    return lines - (1 if (fmt != "smi" and not args.no_header) or args.header else 0)


# --- output ----------------------------------------------------------------


class TsvWriter:
    """Tab-separated rows; tabs and line breaks inside a result or message become spaces
    (ids holding them are refused on their row before they get here)."""

    _clean = str.maketrans({"\t": " ", "\n": " ", "\r": " "})

    def __init__(self, stream):
        self.stream = stream

    def writerow(self, cells):
        self.stream.write("\t".join(str(c).translate(self._clean) for c in cells) + "\n")


def id_problem(ident, fmt):
    """Why an id cannot be written unchanged in the output format, or None."""
    if fmt == "tsv" and any(c in ident for c in "\t\n\r"):
        return "the id holds a tab or line break, which TSV cannot carry; write CSV to keep it"
    if fmt in _arrow_io.FORMATS:
        try:
            ident.encode("utf-8")
        except UnicodeEncodeError:
            return f"the id is not UTF-8 text, which {fmt} strings cannot carry; write CSV to keep its bytes"
    return None


def make_writer(stream, fmt):
    if fmt == "tsv":
        return TsvWriter(stream)
    return csv.writer(stream, lineterminator="\n")


class Progress:
    """A one-line progress display on stderr, shown only on a terminal and
    only once a run has lasted PROGRESS_DELAY seconds."""

    def __init__(self, enabled, total=None):
        self.enabled = enabled
        self.total = total
        self.start = time.monotonic()
        self.next_draw = self.start + PROGRESS_DELAY
        self.drawn = False

    def update(self, done):
        if not self.enabled:
            return
        now = time.monotonic()
        if now < self.next_draw:
            return
        self.next_draw = now + PROGRESS_INTERVAL
        rate = done / max(now - self.start, 1e-9)
        if self.total:
            fraction = min(done / self.total, 1.0)
            filled = int(fraction * 30)
            eta = (self.total - done) / rate if rate > 0 else 0
            text = (f"{fraction:4.0%} [{'#' * filled}{'.' * (30 - filled)}] {done:,}/{self.total:,}"
                    f"  {rate:,.0f}/s  {eta:.0f}s left")
        else:
            text = f"{done:,} molecules  {rate:,.0f}/s"
        sys.stderr.write("\r" + text + "\033[K")
        sys.stderr.flush()
        self.drawn = True

    def finish(self):
        if self.drawn:
            sys.stderr.write("\r\033[K")
            sys.stderr.flush()


# --- running ---------------------------------------------------------------


class Tally:
    """Records done and bad so far, the first bad lines, and the progress display."""

    def __init__(self, progress):
        self.progress = progress
        self.done = self.bad = 0
        self.bad_lines = []
        self.start = time.monotonic()

    def add(self, line, failed):
        self.done += 1
        if failed:
            self.bad += 1
            if len(self.bad_lines) < 10:
                self.bad_lines.append(line)

    def summary(self, command, unit):
        where = ""
        if self.bad:
            more = ", ..." if self.bad > len(self.bad_lines) else ""
            where = f" ({unit}{'s' if self.bad > 1 else ''} {', '.join(map(str, self.bad_lines))}{more})"
        done = self.done
        return (f"vorel {command}: {done:,} molecule{'s' if done != 1 else ''}, {done - self.bad:,} ok, "
                f"{self.bad:,} bad{where}, {time.monotonic() - self.start:.2f} s\n")


def _open_records(args, fmt, stack):
    """(records, how many there are or None) of the input, with its files closed by ``stack``."""
    if fmt in _arrow_io.FORMATS:
        if args.input == "-":
            raise UsageError(f"{fmt} input must be a file, not standard input")
        try:
            reader = stack.enter_context(_arrow_io.BatchReader(args.input, fmt))
        except OSError as e:
            raise FileError(args.input, e.strerror or str(e)) from None
        return guarded_lines(args.input, read_columnar(reader, args)), reader.rows
    stream = stack.enter_context(open_text_input(args.input))
    records = guarded_lines(args.input, read_records(stream, fmt, args))
    return records, (lambda: count_records(args.input, fmt, args))


def run(args):
    command = COMMANDS[args.command]
    if command.instead is not None:
        status = command.instead(args)
        if status is not None:
            return status
    operation = command.make_operation(args)
    fmt_in = input_format(args)
    try:
        refuse_same_file(args.input, args.output)
        fmt_out, compressed = _cli_files.output_format(args.output, args.format)
    except (FormatError, SameFileError) as e:
        raise UsageError(str(e)) from None
    if fmt_out in _arrow_io.FORMATS and is_stdio(args.output):
        raise UsageError(f"{fmt_out} output is written to a file: give -o FILE")

    with contextlib.ExitStack() as stack:
        records, total = _open_records(args, fmt_in, stack)
        # Not when the rows themselves scroll past on the same terminal.
        to_file = not is_stdio(args.output)
        show_progress = not args.quiet and sys.stderr.isatty() and (to_file or not sys.stdout.isatty())
        if show_progress and callable(total):
            total = total()
        tally = Tally(Progress(show_progress, total if show_progress else None))
        try:
            if fmt_out in _arrow_io.FORMATS:
                _write_columnar(args, operation, records, tally, fmt_out)
            else:
                _write_text(args, command, operation, records, tally, fmt_out, compressed)
        finally:
            tally.progress.finish()

    if not args.quiet:
        unit = "row" if fmt_in in _arrow_io.FORMATS else "line"
        sys.stderr.write(tally.summary(args.command, unit))
    return EXIT_FAILURE if args.strict and tally.bad else EXIT_OK


def _write_text(args, command, operation, records, tally, fmt, compressed):
    """CSV or TSV rows, one per record, computed on a thread pool and written in input order."""
    cells = command.cells or _descriptor_cells(len(operation.result_names))
    function = operation.function()
    empty = cells(None)

    def apply(record):
        if record.problem is not None:
            raise pyvorel.VorelError(record.problem)
        return function(record.smiles)

    with open_text_output(args.output, compressed) as out:
        writer = make_writer(out, fmt)
        writer.writerow(["id", "smiles", *operation.result_names, "error"])
        pending = deque()

        def feed():
            for record in records:
                problem = id_problem(record.id, fmt)
                if problem is not None:
                    record = record._replace(id="", problem=problem)
                pending.append(record)
                yield record

        for value, error in pyvorel.imap_smiles(apply, feed(), threads=args.threads):
            record = pending.popleft()
            tally.add(record.line, error is not None)
            result = cells(value) if error is None else empty
            writer.writerow([record.id, record.smiles or "", *result, "" if error is None else str(error)])
            tally.progress.update(tally.done)


def _write_columnar(args, operation, records, tally, fmt):
    """Parquet or Arrow IPC: a batch of records at a time, computed on the threads, then written
    (in the background, while the next batch is computed)."""
    pa = _arrow_io.pyarrow_module()

    schema = pa.schema(
        [pa.field("id", pa.string()), pa.field("smiles", pa.string()), *operation.fields],
        metadata={"vorel.command": args.command, "vorel.version": pyvorel.__version__},
    )
    with output_path(args.output) as temporary, _cli_files.writing(args.output):
        writer = _arrow_io.BatchWriter(temporary, fmt, schema)
        background = ThreadPoolExecutor(max_workers=1, thread_name_prefix="vorel-writer")
        written = None
        try:
            rows = operation.batch_rows()
            while True:
                chunk = [_checked_id(r, fmt) for r in itertools.islice(records, rows)]
                if not chunk:
                    break
                columns = operation.compute([r.smiles if r.problem is None else None for r in chunk],
                                            threads=args.threads)
                errors = columns[-1].to_pylist()
                if any(r.problem is not None for r in chunk):
                    errors = [r.problem if r.problem is not None else e for r, e in zip(chunk, errors)]
                    columns[-1] = pa.array(errors, type=pa.string())
                batch = pa.RecordBatch.from_arrays(
                    [pa.array([r.id for r in chunk], type=pa.string()),
                     pa.array([_utf8_or_none(r.smiles) for r in chunk], type=pa.string()), *columns],
                    schema=schema,
                )
                if written is not None:
                    written.result()
                written = background.submit(writer.write, batch)
                for record, error in zip(chunk, errors):
                    tally.add(record.line, error is not None)
                tally.progress.update(tally.done)
            if written is not None:
                written.result()
        finally:
            background.shutdown(wait=True)
            writer.close()


def _checked_id(record, fmt):
    problem = id_problem(record.id, fmt)
    return record if problem is None else record._replace(id=None, problem=problem)


def _utf8_or_none(text):
    """Arrow strings are UTF-8: an input SMILES that is not (it failed to read anyway) becomes null."""
    if text is None:
        return None
    try:
        text.encode("utf-8")
    except UnicodeEncodeError:
        return None
    return text


def _print_error(args, parser, message, usage=False):
    command = getattr(args, "command", None)
    prog = f"vorel {command}" if command else "vorel"
    if usage:
        sub = parser.commands.get(command) if command else None
        sys.stderr.write((sub or parser).format_usage())
    sys.stderr.write(f"{prog}: error: {message}\n")


def _quiet_after_closed_pipe():
    """Points standard output at /dev/null so the interpreter's final flush does not fail again."""
    with contextlib.suppress(OSError):
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())


def main(argv=None):
    parser = build_parser()
    args, extra = parser.parse_known_args(argv)
    if extra:
        # Unknown options after the subcommand: its own usage, not the top level's.
        parser.commands[args.command].error(f"unrecognized arguments: {' '.join(extra)}")
    if hasattr(sys.stdout, "reconfigure"):
        # Ids that are not UTF-8 were read with surrogateescape: their bytes go out unchanged.
        sys.stdout.reconfigure(encoding="utf-8", errors=TEXT_ERRORS)
    try:
        return run(args)
    except UsageError as e:
        _print_error(args, parser, str(e), usage=True)
        return EXIT_USAGE
    except BrokenPipeError:
        # The reader went away (e.g. `| head`): stop quietly, as a killed pipeline member would.
        _quiet_after_closed_pipe()
        return EXIT_CLOSED_PIPE
    except MissingExtraError as e:
        _print_error(args, parser, str(e))
        return EXIT_FAILURE
    except FileError as e:
        _print_error(args, parser, str(e))
        return EXIT_FAILURE
    except OSError as e:
        name = f"{e.filename}: " if e.filename else ""
        _print_error(args, parser, f"{name}{e.strerror or e}")
        return EXIT_FAILURE
    except KeyboardInterrupt:
        sys.stderr.write("\n")
        return EXIT_INTERRUPTED


if __name__ == "__main__":
    sys.exit(main())
