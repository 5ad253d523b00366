"""The vorel command, run as a separate process on real files."""

import csv
import gzip
import io

import pytest

import pyvorel

SMI = """\
OCC\tethanol
c1ccc(C)cc1 toluene

C1CC\tbroken ring
CC(=O)O
CC[Xx]\tunknown element
"""

CANON_ROWS = [
    ["id", "smiles", "canonical_smiles", "error"],
    ["ethanol", "OCC", "CCO", ""],
    ["toluene", "c1ccc(C)cc1", "Cc1ccccc1", ""],
    ["broken ring", "C1CC", "", "Unclosed ring 1"],
    ["", "CC(=O)O", "C(O)(=O)C", ""],
    ["unknown element", "CC[Xx]", "", "Unknown element 'Xx' at position 2"],
]


def rows(text, delimiter=","):
    return list(csv.reader(io.StringIO(text), delimiter=delimiter))


@pytest.fixture
def smi_file(tmp_path):
    path = tmp_path / "in.smi"
    path.write_text(SMI)
    return path


def test_canon_smi_file_to_csv(run_vorel, smi_file):
    result = run_vorel("canon", smi_file)
    assert result.returncode == 0, result.stderr
    assert rows(result.stdout) == CANON_ROWS
    # The summary names the bad lines (numbered in the file, blank line included).
    assert "5 molecules, 3 ok, 2 bad (lines 4, 6)" in result.stderr
    assert "\r" not in result.stderr  # no progress bar when stderr is not a terminal


def test_strict_and_quiet(run_vorel, smi_file):
    result = run_vorel("canon", "--strict", "--quiet", smi_file)
    assert result.returncode == 1
    assert result.stderr == ""
    assert rows(result.stdout) == CANON_ROWS
    good = smi_file.with_name("good.smi")
    good.write_text("CCO a\nc1ccccc1 b\n")
    assert run_vorel("canon", "--strict", good).returncode == 0


def test_validate_from_stdin_to_tsv_file(run_vorel, smi_file, tmp_path):
    result = run_vorel("validate", "-", "-o", "report.tsv", stdin=smi_file.read_text())
    assert result.returncode == 0, result.stderr
    assert result.stdout == ""
    assert rows((tmp_path / "report.tsv").read_text(), "\t") == [
        ["id", "smiles", "valid", "error"],
        ["ethanol", "OCC", "true", ""],
        ["toluene", "c1ccc(C)cc1", "true", ""],
        ["broken ring", "C1CC", "false", "Unclosed ring 1"],
        ["", "CC(=O)O", "true", ""],
        ["unknown element", "CC[Xx]", "false", "Unknown element 'Xx' at position 2"],
    ]


def test_format_option_overrides_extension(run_vorel, smi_file):
    result = run_vorel("canon", "--format", "tsv", smi_file)
    assert rows(result.stdout, "\t") == CANON_ROWS
    result = run_vorel("canon", "--format", "csv", "-o", "out.tsv", smi_file)
    assert result.returncode == 0
    assert rows((smi_file.parent / "out.tsv").read_text()) == CANON_ROWS


@pytest.mark.parametrize(
    "content,name,options",
    [
        ("name,SMILES\nethanol,OCC\nring,C1CC\n", "in.csv", []),
        ("id\tmol\tsmiles_in\nethanol\tx\tOCC\nring\ty\tC1CC\n", "in.tsv", ["--column", "smiles_in"]),
        ("OCC,ethanol\nC1CC,ring\n", "in.csv", ["--no-header", "--column", "1", "--id-column", "2"]),
        ("x\tOCC\tethanol\nx\tC1CC\tring\n", "in.txt",
         ["--input-format", "tsv", "--no-header", "--column", "2", "--id-column", "3"]),
    ],
)
def test_table_inputs(run_vorel, tmp_path, content, name, options):
    (tmp_path / name).write_text(content)
    result = run_vorel("canon", name, *options)
    assert result.returncode == 0, result.stderr
    assert rows(result.stdout) == [
        ["id", "smiles", "canonical_smiles", "error"],
        ["ethanol", "OCC", "CCO", ""],
        ["ring", "C1CC", "", "Unclosed ring 1"],
    ]


def test_short_row_is_reported_not_fatal(run_vorel, tmp_path):
    (tmp_path / "in.csv").write_text("id,smiles\na,OCC\nb\nc,CCO\n")
    result = run_vorel("canon", "in.csv")
    assert result.returncode == 0
    assert rows(result.stdout)[1:] == [["a", "OCC", "CCO", ""], ["b", "", "", "no column 2 in this row"],
                                       ["c", "CCO", "CCO", ""]]


def test_gzip_input_and_options(run_vorel, tmp_path):
    with gzip.open(tmp_path / "in.smi.gz", "wt") as f:
        f.write("N[C@@H](C)C(=O)O alanine\n[13CH3]CO labelled\n")
    result = run_vorel("canon", "--no-stereo", "--no-isotopes", "in.smi.gz")
    assert result.returncode == 0, result.stderr
    assert [row[2] for row in rows(result.stdout)[1:]] == [
        pyvorel.canonicalize(s, stereo=False, isotopes=False) for s in ("N[C@@H](C)C(=O)O", "[13CH3]CO")]


def test_atom_maps_flag(run_vorel, tmp_path):
    (tmp_path / "in.smi").write_text("[*:1]C(=O)N[*:2] mapped\n")
    kept = run_vorel("canon", "--atom-maps", "in.smi")
    dropped = run_vorel("canon", "in.smi")
    assert kept.returncode == dropped.returncode == 0, kept.stderr
    assert rows(kept.stdout)[1][2] == pyvorel.canonicalize("[*:1]C(=O)N[*:2]", atom_maps=True)
    assert rows(dropped.stdout)[1][2] == pyvorel.canonicalize("[*:1]C(=O)N[*:2]")


def test_threads_do_not_change_the_output(run_vorel, zinc_slice, tmp_path):
    smiles = zinc_slice[:2000]
    (tmp_path / "zinc.smi").write_text("".join(f"{s}\tm{i}\n" for i, s in enumerate(smiles)))
    one = run_vorel("canon", "--threads", "1", "zinc.smi")
    four = run_vorel("canon", "-j", "4", "zinc.smi")
    assert one.returncode == four.returncode == 0
    assert one.stdout == four.stdout
    body = rows(one.stdout)[1:]
    assert [row[0] for row in body] == [f"m{i}" for i in range(len(smiles))]
    assert [row[2] for row in body] == [pyvorel.canonicalize(s) for s in smiles]


@pytest.mark.parametrize(
    "args",
    [
        [],
        ["frobnicate"],
        ["canon", "--threads", "0", "in.smi"],
        ["canon", "--format", "xml", "in.smi"],
        ["canon", "--column", "smiles", "in.smi"],
        ["canon", "--column", "nope", "in.csv"],
        ["canon", "--column", "9", "in.csv"],
        ["canon", "--no-header", "--column", "smiles", "in.csv"],
    ],
)
def test_usage_errors_exit_2(run_vorel, tmp_path, args):
    (tmp_path / "in.smi").write_text("CCO\n")
    (tmp_path / "in.csv").write_text("id,smiles\na,CCO\n")
    result = run_vorel(*args)
    assert result.returncode == 2
    assert result.stdout == ""
    assert "vorel" in result.stderr


@pytest.mark.parametrize("args", [["canon", "missing.smi"], ["validate", "in.smi", "-o", "no/such/dir/out.csv"]])
def test_io_errors_exit_1(run_vorel, tmp_path, args):
    (tmp_path / "in.smi").write_text("CCO\n")
    result = run_vorel(*args)
    assert result.returncode == 1
    assert "No such file or directory" in result.stderr


def test_help_and_version(run_vorel):
    result = run_vorel("--help")
    assert result.returncode == 0
    assert "canon" in result.stdout and "validate" in result.stdout and "examples:" in result.stdout
    sub = run_vorel("canon", "--help")
    assert sub.returncode == 0 and "--column" in sub.stdout and "--strict" in sub.stdout
    assert run_vorel("--version").stdout.strip() == f"vorel {pyvorel.__version__}"
