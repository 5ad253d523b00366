"""The ``vorel`` command: canonical SMILES, validation and descriptors for files of molecules.

A thin client of the public pyvorel functions: it reads records (id and
SMILES) from a .smi, .csv or .tsv file or standard input, runs one pyvorel
function over them on a thread pool, and writes one CSV/TSV row per record,
in input order, with any per-record error in an ``error`` column.

Each subcommand is one entry of COMMANDS: its options, the function it runs
and the columns it writes. New subcommands (sanitize, tautomer, descriptors)
are new entries.
"""

import argparse
import csv
import functools
import gzip
import io
import os
import sys
import time
from collections import deque
from typing import Callable, NamedTuple, Optional, Sequence

import pyvorel

EXIT_OK = 0
EXIT_FAILURE = 1  # I/O error, or a bad record under --strict
EXIT_USAGE = 2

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
    columns: Sequence[str]  # result columns between smiles and error
    make_function: Callable  # (args) -> function of one SMILES
    cells: Callable  # (value or None) -> list of cells for `columns`
    add_arguments: Callable = lambda parser: None
    make_columns: Optional[Callable] = None  # (args) -> columns, when they depend on the arguments
    instead: Optional[Callable] = None  # (args) -> exit status when the command does not process records


# --- subcommands -----------------------------------------------------------


def _canon_arguments(parser):
    group = parser.add_argument_group("canonical SMILES")
    group.add_argument("--no-stereo", action="store_true", help="drop tetrahedral and double-bond stereo marks")
    group.add_argument("--no-isotopes", action="store_true", help="drop isotope labels")


def _canon_function(args):
    return functools.partial(pyvorel.canonicalize, stereo=not args.no_stereo, isotopes=not args.no_isotopes)


def _validate_function(args):
    def valid(smiles):
        pyvorel.validate(smiles)
        return True

    return valid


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

    out = open(args.output, "w", encoding="utf-8", newline="") if args.output else sys.stdout
    try:
        _reference.write(out, args.list)
    finally:
        if out is not sys.stdout:
            out.close()
    return EXIT_OK


def _descriptor_selection(args):
    try:
        return [i.name for i in pyvorel.descriptors._select(args.names)]
    except (KeyError, ValueError) as e:
        raise UsageError(str(e).strip("'\"")) from None


def _descriptor_function(args):
    computer = pyvorel.descriptors._Computer(_descriptor_selection(args))
    return computer.for_input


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
             'remove-isotopes, remove-h, normalize, validate, cleanup (case ignored)',
    )


def _sanitize_function(args):
    try:
        flags = pyvorel.parse_sanitize_flags(args.flags)
    except ValueError as e:
        raise UsageError(str(e)) from None
    return functools.partial(pyvorel.sanitize, flags=flags)


def _tautomer_arguments(parser):
    group = parser.add_argument_group("tautomers")
    group.add_argument(
        "--max-tautomers", type=_positive_int, default=100, metavar="N",
        help="most tautomers explored per family (default 100)",
    )


def _tautomer_function(args):
    return functools.partial(pyvorel.canonical_tautomer, max_tautomers=args.max_tautomers)


COMMANDS = {
    "canon": Command(
        help="write the canonical SMILES of every molecule",
        description=(
            "Writes the canonical SMILES of every molecule: one text per molecule, whatever\n"
            "the atom order of the input. Columns: id, smiles, canonical_smiles, error."
        ),
        columns=("canonical_smiles",),
        make_function=_canon_function,
        cells=lambda value: [value if value is not None else ""],
        add_arguments=_canon_arguments,
    ),
    "validate": Command(
        help="check that every SMILES parses, with the reason when it does not",
        description=(
            "Checks that every SMILES parses. Columns: id, smiles, valid (true/false), error\n"
            "(the parser's message, with the character position where there is one)."
        ),
        columns=("valid",),
        make_function=_validate_function,
        cells=lambda value: ["true" if value else "false"],
    ),
    "descriptors": Command(
        help="compute molecular descriptors of every molecule",
        description=(
            "Computes named molecular descriptors of every molecule. Columns: id, smiles, one\n"
            "column per descriptor in the order given (registry order for \"all\"), error.\n"
            "Each SMILES is written canonically first, so values do not depend on atom order.\n"
            "An empty cell is a descriptor that could not be computed for that molecule."
        ),
        columns=(),
        make_function=_descriptor_function,
        cells=None,
        add_arguments=_descriptor_arguments,
        make_columns=_descriptor_selection,
        instead=_descriptor_reference,
    ),
    "sanitize": Command(
        help="standardise every molecule (salts, charges, nitro groups, aromaticity, ...)",
        description=(
            "Standardises every molecule with the steps of --flags and writes the result as\n"
            "canonical SMILES. Columns: id, smiles, sanitized_smiles, error (the failing\n"
            "step's message, e.g. \"Kekulization failed\")."
        ),
        columns=("sanitized_smiles",),
        make_function=_sanitize_function,
        cells=lambda value: [value if value is not None else ""],
        add_arguments=_sanitize_arguments,
    ),
    "tautomer": Command(
        help="write one canonical tautomer per molecule",
        description=(
            "Writes the canonical tautomer of every molecule: hydrogen shifts between N, O\n"
            "and S atoms are followed until the family is complete, and every member of a\n"
            "family gives the same text (\"Oc1ccccn1\" and \"O=c1cccc[nH]1\" alike).\n"
            "Columns: id, smiles, canonical_tautomer, error."
        ),
        columns=("canonical_tautomer",),
        make_function=_tautomer_function,
        cells=lambda value: [value if value is not None else ""],
        add_arguments=_tautomer_arguments,
    ),
}

EPILOG = """\
input:
  .smi (also .smiles .ism .can .txt, or standard input): one molecule per line,
      the SMILES, then optionally whitespace and an id; blank lines are skipped.
  .csv / .tsv: a header line, then rows; the SMILES column is "smiles" (any
      case) or the first column unless --column says otherwise, and the id
      column is "id" or "name" if there is one. Files ending in .gz are read
      compressed.

output:
  CSV (default) or TSV, one row per input record in input order, with the id
  kept. A record that cannot be processed gets an empty result and the reason
  in the error column; processing goes on. A summary goes to stderr at the end,
  and a progress bar while a long run writes to a terminal.

exit status:
  0 done (even with bad records, unless --strict); 1 a file could not be read
  or written, or --strict and some record was bad; 2 wrong usage.

examples:
  vorel canon molecules.smi                       # CSV on standard output
  vorel canon molecules.smi -o canonical.tsv      # TSV, chosen by the extension
  vorel canon data.csv --column SMILES --id-column chembl_id --threads 4 -o out.csv
  cat molecules.smi | vorel validate --strict > report.csv
  vorel canon --no-stereo --no-isotopes - < molecules.smi
  vorel descriptors molecules.smi --names CarbonCount,HBondDonorCount -o counts.csv
  vorel sanitize salts.smi --flags unsalt,neutralize -o parents.csv
  vorel tautomer molecules.smi -o tautomers.csv
"""


def build_parser():
    parser = argparse.ArgumentParser(
        prog="vorel",
        description="Canonical SMILES and SMILES validation with the vorel library.\n"
                    "Run 'vorel COMMAND --help' for the options of a command.",
        epilog=EPILOG,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("--version", action="version", version=f"vorel {pyvorel.__version__}")
    sub = parser.add_subparsers(dest="command", metavar="COMMAND", title="commands")
    sub.required = True

    common = argparse.ArgumentParser(add_help=False)
    io_group = common.add_argument_group("input and output")
    io_group.add_argument(
        "input", nargs="?", default="-", metavar="INPUT",
        help="SMILES file (.smi, .csv, .tsv, optionally .gz); '-' or none: standard input",
    )
    io_group.add_argument("-o", "--output", metavar="FILE", help="write here instead of standard output")
    io_group.add_argument(
        "--format", choices=("csv", "tsv"),
        help="output format (default: from the --output extension, else csv)",
    )
    io_group.add_argument(
        "--input-format", choices=("smi", "csv", "tsv"),
        help="input format (default: from the INPUT extension, else smi)",
    )
    io_group.add_argument(
        "--column", metavar="NAME|N",
        help="SMILES column of a CSV/TSV input: header name or 1-based number",
    )
    io_group.add_argument("--id-column", metavar="NAME|N", help="id column of a CSV/TSV input")
    io_group.add_argument("--no-header", action="store_true", help="the CSV/TSV input has no header line")
    run_group = common.add_argument_group("running")
    run_group.add_argument(
        "-j", "--threads", type=_positive_int, default=None, metavar="N",
        help="worker threads (default: one per CPU)",
    )
    run_group.add_argument("--strict", action="store_true", help="exit with status 1 if any record was bad")
    run_group.add_argument("-q", "--quiet", action="store_true", help="no summary or progress bar on stderr")

    for name, command in COMMANDS.items():
        p = sub.add_parser(
            name, parents=[common], help=command.help, description=command.description,
            epilog=EPILOG, formatter_class=argparse.RawDescriptionHelpFormatter,
        )
        command.add_arguments(p)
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
    return {".csv": "csv", ".tsv": "tsv", ".tab": "tsv"}.get(suffix, "smi")


def output_format(args):
    if args.format:
        return args.format
    if args.output:
        suffix = os.path.splitext(args.output)[1].lower()
        if suffix in (".tsv", ".tab"):
            return "tsv"
    return "csv"


def open_input(path):
    if path == "-":
        return io.TextIOWrapper(sys.stdin.buffer, encoding="utf-8", errors="replace", newline="")
    if path.lower().endswith(".gz"):
        return gzip.open(path, "rt", encoding="utf-8", errors="replace", newline="")
    return open(path, encoding="utf-8", errors="replace", newline="")


def read_smi(stream):
    for number, line in enumerate(stream, 1):
        fields = line.strip().split(None, 1)
        if fields:
            yield Record(number, fields[1].strip() if len(fields) > 1 else "", fields[0])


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


def read_table(stream, delimiter, args):
    if delimiter == "\t":
        reader = csv.reader(stream, delimiter="\t", quoting=csv.QUOTE_NONE)
    else:
        reader = csv.reader(stream)
    header = None if args.no_header else next(reader, None)
    if header is not None:
        header = [h.strip() for h in header]
    if args.column:
        smiles_at = _column_index(args.column, header, "--column")
    else:
        lowered = [h.lower() for h in header or ()]
        smiles_at = lowered.index("smiles") if "smiles" in lowered else 0
    if args.id_column:
        id_at = _column_index(args.id_column, header, "--id-column")
    else:
        lowered = [h.lower() for h in header or ()]
        id_at = next((lowered.index(n) for n in ("id", "name") if n in lowered), None)
    return _table_records(reader, smiles_at, id_at)


def _table_records(reader, smiles_at, id_at):
    for row in reader:
        if not row or (len(row) == 1 and not row[0].strip()):
            continue
        ident = row[id_at].strip() if id_at is not None and id_at < len(row) else ""
        if smiles_at < len(row):
            yield Record(reader.line_num, ident, row[smiles_at].strip())
        else:
            yield Record(reader.line_num, ident, None, f"no column {smiles_at + 1} in this row")


def read_records(stream, fmt, args):
    if fmt == "smi":
        if args.column or args.id_column or args.no_header:
            raise UsageError("--column, --id-column and --no-header apply to CSV/TSV input only")
        return read_smi(stream)
    return read_table(stream, "\t" if fmt == "tsv" else ",", args)


def count_records(path, fmt, args):
    """Records in a plain input file, for the progress bar; None if unknown."""
    if path == "-" or path.lower().endswith(".gz"):
        return None
    try:
        with open(path, "rb") as f:
            lines = sum(1 for line in f if line.strip())
    except OSError:
        return None
    return lines - (1 if fmt != "smi" and not args.no_header else 0)


# --- output ----------------------------------------------------------------


class TsvWriter:
    """Tab-separated rows; tabs and line breaks inside a cell become spaces."""

    _clean = str.maketrans({"\t": " ", "\n": " ", "\r": " "})

    def __init__(self, stream):
        self.stream = stream

    def writerow(self, cells):
        self.stream.write("\t".join(str(c).translate(self._clean) for c in cells) + "\n")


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


def run(args):
    command = COMMANDS[args.command]
    if command.instead is not None:
        status = command.instead(args)
        if status is not None:
            return status
    columns = tuple(command.make_columns(args)) if command.make_columns else tuple(command.columns)
    cells = command.cells or _descriptor_cells(len(columns))
    function = command.make_function(args)
    fmt_in = input_format(args)
    fmt_out = output_format(args)

    def apply(record):
        if record.problem is not None:
            raise pyvorel.VorelError(record.problem)
        return function(record.smiles)

    with open_input(args.input) as stream:
        records = read_records(stream, fmt_in, args)
        # Not when the rows themselves scroll past on the same terminal.
        show_progress = not args.quiet and sys.stderr.isatty() and (args.output or not sys.stdout.isatty())
        progress = Progress(show_progress, count_records(args.input, fmt_in, args) if show_progress else None)

        out = open(args.output, "w", encoding="utf-8", newline="") if args.output else sys.stdout
        try:
            writer = make_writer(out, fmt_out)
            writer.writerow(["id", "smiles", *columns, "error"])
            pending = deque()

            def feed():
                for record in records:
                    pending.append(record)
                    yield record

            done = bad = 0
            bad_lines = []
            start = time.monotonic()
            for value, error in pyvorel.imap_smiles(apply, feed(), threads=args.threads):
                record = pending.popleft()
                done += 1
                if error is not None:
                    bad += 1
                    if len(bad_lines) < 10:
                        bad_lines.append(record.line)
                writer.writerow([record.id, record.smiles or "", *cells(value),
                                 "" if error is None else str(error)])
                progress.update(done)
            elapsed = time.monotonic() - start
            out.flush()
        finally:
            progress.finish()
            if out is not sys.stdout:
                out.close()

    if not args.quiet:
        where = ""
        if bad:
            more = ", ..." if bad > len(bad_lines) else ""
            where = f" (line{'s' if bad > 1 else ''} {', '.join(map(str, bad_lines))}{more})"
        sys.stderr.write(
            f"vorel {args.command}: {done:,} molecule{'s' if done != 1 else ''}, {done - bad:,} ok, "
            f"{bad:,} bad{where}, {elapsed:.2f} s\n"
        )
    return EXIT_FAILURE if args.strict and bad else EXIT_OK


def main(argv=None):
    parser = build_parser()
    args = parser.parse_args(argv)
    if hasattr(sys.stdout, "reconfigure"):
        sys.stdout.reconfigure(encoding="utf-8", errors="replace")
    try:
        return run(args)
    except UsageError as e:
        sys.stderr.write(f"vorel {args.command}: error: {e}\n(see 'vorel {args.command} --help')\n")
        return EXIT_USAGE
    except BrokenPipeError:
        # The reader went away (e.g. `| head`): stop quietly.
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        return EXIT_FAILURE
    except OSError as e:
        name = f" {e.filename!r}" if e.filename else ""
        sys.stderr.write(f"vorel {args.command}: cannot use{name}: {e.strerror or e}\n")
        return EXIT_FAILURE
    except KeyboardInterrupt:
        sys.stderr.write("\n")
        return 130


if __name__ == "__main__":
    sys.exit(main())
