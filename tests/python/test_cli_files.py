"""The vorel command's files: the input is never overwritten, outputs appear whole or not at all,
formats come from the names, text input quirks (byte-order mark, header, binary data, long cells),
ids byte for byte, and the messages of usage errors, closed pipes and missing extras."""

import csv
import gzip
import io
import os
import subprocess
import sys

import pytest

import pyvorel

SMI = "OCC\tethanol\nC1CC\tbroken\nc1ccccc1 benzene\n"
ROWS = [
    ["id", "smiles", "canonical_smiles", "error"],
    ["ethanol", "OCC", "CCO", ""],
    ["broken", "C1CC", "", "Unclosed ring 1"],
    ["benzene", "c1ccccc1", "c1ccccc1", ""],
]


def module_command(*args):
    return [sys.executable, "-m", "pyvorel", *map(str, args)]


def csv_rows(text, delimiter=","):
    return list(csv.reader(io.StringIO(text), delimiter=delimiter))


def leftovers(directory):
    """Temporary output files a run left behind."""
    return [p.name for p in directory.iterdir() if p.name.endswith(".part")]


@pytest.fixture
def smi(tmp_path):
    path = tmp_path / "in.smi"
    path.write_text(SMI)
    return path


@pytest.mark.parametrize("output", ["in.smi", "./in.smi", "link.smi", "../{dir}/in.smi"])
def test_the_input_is_never_the_output(run_vorel, smi, tmp_path, output):
    (tmp_path / "link.smi").symlink_to("in.smi")
    result = run_vorel("canon", "in.smi", "-o", output.format(dir=tmp_path.name), "--format", "csv")
    assert result.returncode == 2
    assert "is the input file" in result.stderr and "usage: vorel canon" in result.stderr
    assert smi.read_text() == SMI
    assert leftovers(tmp_path) == []


def test_parquet_input_is_not_overwritten_either(run_vorel, tmp_path):
    pa = pytest.importorskip("pyarrow")
    import pyarrow.parquet as pq

    pq.write_table(pa.table({"smiles": ["CCO"]}), tmp_path / "in.parquet")
    before = (tmp_path / "in.parquet").read_bytes()
    result = run_vorel("descriptors", "in.parquet", "-o", "in.parquet", "--names", "CarbonCount")
    assert result.returncode == 2 and "is the input file" in result.stderr
    assert (tmp_path / "in.parquet").read_bytes() == before


def _read_text(path):
    return path.read_text(encoding="utf-8")


def _read_gz(path):
    with gzip.open(path, "rt", encoding="utf-8") as f:
        return f.read()


def _read_columnar(path):
    pa = pytest.importorskip("pyarrow")
    if path.suffix == ".parquet":
        import pyarrow.parquet as pq

        table = pq.read_table(path)
    else:
        with pa.memory_map(str(path)) as source:
            table = pa.ipc.open_file(source).read_all()
    cells = [["" if v is None else v for v in table.column(n).to_pylist()] for n in table.column_names]
    return [table.column_names] + [list(r) for r in zip(*cells)]


@pytest.mark.parametrize(
    "output, read",
    [
        ("out.csv", lambda p: csv_rows(_read_text(p))),
        ("out.tsv", lambda p: csv_rows(_read_text(p), "\t")),
        ("out.CSV.GZ", lambda p: csv_rows(_read_gz(p))),
        ("out.tsv.gz", lambda p: csv_rows(_read_gz(p), "\t")),
        ("out.parquet", _read_columnar),
        ("out.arrow", _read_columnar),
    ],
)
def test_output_format_follows_the_name(run_vorel, smi, tmp_path, output, read):
    result = run_vorel("canon", smi, "-o", output)
    assert result.returncode == 0, result.stderr
    assert read(tmp_path / output) == ROWS
    assert leftovers(tmp_path) == []


@pytest.mark.parametrize("output", ["out.xlsx", "out", "out.parquet.gz"])
def test_an_output_name_without_a_known_format_is_refused(run_vorel, smi, tmp_path, output):
    result = run_vorel("canon", smi, "-o", output)
    assert result.returncode == 2
    assert "usage: vorel canon" in result.stderr and output in result.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == ["in.smi"]


def test_dash_is_standard_output(run_vorel, smi, tmp_path):
    result = run_vorel("canon", smi, "-o", "-")
    assert result.returncode == 0
    assert csv_rows(result.stdout) == ROWS
    assert not (tmp_path / "-").exists()


def test_an_output_through_a_link_replaces_the_file_it_names(run_vorel, smi, tmp_path):
    (tmp_path / "link.csv").symlink_to("real.csv")
    assert run_vorel("canon", smi, "-o", "link.csv").returncode == 0
    assert (tmp_path / "link.csv").is_symlink()
    assert csv_rows((tmp_path / "real.csv").read_text()) == ROWS


def test_a_failed_run_keeps_the_earlier_output(run_vorel, tmp_path):
    (tmp_path / "out.csv").write_text("earlier\n")
    (tmp_path / "in.smi").write_bytes(b"CCO a\n\x00\x01binary")
    result = run_vorel("canon", "in.smi", "-o", "out.csv")
    assert result.returncode == 1
    assert (tmp_path / "out.csv").read_text() == "earlier\n"
    assert leftovers(tmp_path) == []


@pytest.mark.parametrize(
    "content, args, smiles",
    [
        (b"\xef\xbb\xbfOCC\tethanol\nC\n", [], ["OCC", "C"]),  # byte-order mark
        (b"SMILES\tName\nOCC\tethanol\n", [], ["OCC"]),  # header naming a SMILES column
        (b"\xef\xbb\xbfsmiles id\r\nOCC ethanol\r\n", [], ["OCC"]),  # both, with CRLF
        (b"structure name\nOCC ethanol\n", ["--header"], ["OCC"]),  # any header, when told
        (b"OCC ethanol\nCCN amine\n", [], ["OCC", "CCN"]),  # no header: the first line is a molecule
    ],
)
def test_byte_order_mark_and_header_lines(run_vorel, tmp_path, content, args, smiles):
    (tmp_path / "in.smi").write_bytes(content)
    result = run_vorel("canon", "in.smi", *args)
    assert result.returncode == 0, result.stderr
    got = csv_rows(result.stdout)[1:]
    assert [r[1] for r in got] == smiles
    assert all(r[3] == "" for r in got)


@pytest.mark.parametrize(
    "name, content, message",
    [
        ("bin.smi", b"\x7fELF\x02\x01\x01\x00\x00\x00CCO", "bin.smi: not a text file"),
        ("bad.smi.gz", b"CCO not compressed\n", "bad.smi.gz: Not a gzipped file"),
        ("cut.smi.gz", gzip.compress(b"CCO a\n" * 1000)[:-30], "cut.smi.gz: damaged or incomplete"),
        ("absent.smi", None, "absent.smi: No such file"),
    ],
)
def test_unreadable_inputs_are_named(run_vorel, tmp_path, name, content, message):
    if content is not None:
        (tmp_path / name).write_bytes(content)
    result = run_vorel("canon", name, "-o", "out.csv")
    assert result.returncode == 1
    assert message in result.stderr and "Traceback" not in result.stderr
    assert not (tmp_path / "out.csv").exists() and leftovers(tmp_path) == []


@pytest.mark.parametrize(
    "output, message",
    [
        ("absent/out.csv", "absent/out.csv: No such file or directory"),
        ("/dev/full", "/dev/full: No space left on device"),  # a full disk
        ("-", "standard output: No space left on device"),
    ],
)
def test_unwritable_outputs_are_named(smi, tmp_path, output, message):
    with open("/dev/full", "w") as full:
        result = subprocess.run(module_command("canon", smi, "-o", output), cwd=tmp_path, stdout=full,
                                stderr=subprocess.PIPE, text=True)
    assert result.returncode == 1
    assert message in result.stderr and "Traceback" not in result.stderr
    assert os.path.exists("/dev/full") and not os.path.isfile("/dev/full")
    assert leftovers(tmp_path) == []


def test_ids_are_kept_byte_for_byte_or_refused_on_their_row(tmp_path):
    (tmp_path / "in.smi").write_bytes(b"OCC a\tb  \nCCN caf\xe9\nCCC plain\n")
    run = lambda out: subprocess.run(module_command("canon", "in.smi", "-o", out), cwd=tmp_path,
                                     capture_output=True)
    assert run("out.csv").returncode == 0
    lines = (tmp_path / "out.csv").read_bytes().splitlines()
    ccn, ccc = (pyvorel.canonicalize(s).encode() for s in ("CCN", "CCC"))
    assert lines[1:] == [b"a\tb  ,OCC,CCO,", b"caf\xe9,CCN," + ccn + b",", b"plain,CCC," + ccc + b","]

    assert run("out.tsv").returncode == 0
    lines = (tmp_path / "out.tsv").read_bytes().splitlines()
    assert lines[1].startswith(b"\tOCC\t\tthe id holds a tab")
    assert lines[2] == b"caf\xe9\tCCN\t" + ccn + b"\t"


def test_a_cell_of_any_length_is_one_more_row(run_vorel, tmp_path):
    long_id = "x" * 300_000
    (tmp_path / "in.csv").write_text(f"smiles,id\nCCO,a\nCCN,{long_id}\nC[Xx],c\nCCC,d\n")
    result = run_vorel("canon", "in.csv", "-o", "out.csv")
    assert result.returncode == 0, result.stderr
    rows = [line.split(",") for line in (tmp_path / "out.csv").read_text().splitlines()]
    assert [r[0] for r in rows[1:]] == ["a", long_id, "c", "d"]
    assert [r[2] for r in rows[1:]] == [pyvorel.canonicalize(s) if s else "" for s in ("CCO", "CCN", "", "CCC")]


def test_usage_errors_show_the_subcommand_usage(run_vorel, smi):
    result = run_vorel("canon", smi, "--bogus")
    assert result.returncode == 2
    assert result.stderr.startswith("usage: vorel canon ")
    assert "unrecognized arguments: --bogus" in result.stderr


def test_subcommand_help_does_not_repeat_the_formats(run_vorel):
    top = run_vorel("--help").stdout
    assert "exit status:" in top and ".csv.gz" in top
    for command in ("canon", "validate", "descriptors", "sanitize", "tautomer"):
        text = run_vorel(command, "--help").stdout
        assert "exit status:" not in text and "vorel --help" in text


@pytest.mark.parametrize(
    "names, message",
    [
        ("CarbonCount,Foo", 'unknown descriptor "Foo"\n'),
        ("CarbonCuont", 'unknown descriptor "CarbonCuont"; did you mean "CarbonCount"'),
        ("wclogP,WCLOGP", 'descriptor "WCLogP" is asked for twice'),
    ],
)
def test_descriptor_names_are_checked_before_any_molecule(run_vorel, smi, names, message):
    result = run_vorel("descriptors", smi, "--names", names)
    assert result.returncode == 2
    assert message in result.stderr and result.stdout == ""


def test_a_closed_pipe_ends_quietly(tmp_path):
    (tmp_path / "big.smi").write_text("c1ccccc1O\n" * 50_000)
    process = subprocess.Popen(module_command("canon", "big.smi"), cwd=tmp_path,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    assert process.stdout.readline() == b"id,smiles,canonical_smiles,error\n"
    process.stdout.close()
    stderr = process.stderr.read()
    assert process.wait(timeout=120) == 141
    assert stderr == b""


def test_a_missing_extra_is_one_line_naming_it(smi, tmp_path):
    # A pyarrow that cannot be imported stands for one that is not installed.
    blocker = tmp_path / "blocked" / "pyarrow"
    blocker.mkdir(parents=True)
    (blocker / "__init__.py").write_text("raise ImportError('No module named pyarrow')\n")
    env = {**os.environ, "PYTHONPATH": os.pathsep.join(filter(None, [str(blocker.parent),
                                                                     os.environ.get("PYTHONPATH")]))}
    result = subprocess.run(module_command("canon", smi, "-o", "out.parquet"), cwd=tmp_path,
                            capture_output=True, text=True, env=env)
    assert result.returncode == 1
    assert result.stderr.count("\n") == 1
    assert "pip install 'pyvorel[parquet]'" in result.stderr
    assert not (tmp_path / "out.parquet").exists() and leftovers(tmp_path) == []
