"""Operations over batches of SMILES with Arrow results, and the vorel command's Parquet and Arrow files."""

import pytest

from engine_support import SOME_DESCRIPTORS, assert_rows_equal, at_least, engine_smiles, expected, require

pa = require("pyarrow")
import pyarrow.parquet as pq  # noqa: E402

from pyvorel import descriptors as vdesc  # noqa: E402
from pyvorel.columnar import Operation  # noqa: E402


@pytest.fixture(scope="module")
def molecules(zinc_slice, diverse_slice):
    return engine_smiles(zinc_slice, diverse_slice, count=600)


def rows_of(columns):
    """(values, error) per row from a list of result arrays ending with the error column."""
    values = list(zip(*[c.to_pylist() for c in columns[:-1]]))
    return list(zip(values, columns[-1].to_pylist()))


@pytest.mark.parametrize("kind", ["canon", "validate", "sanitize", "tautomer"])
@pytest.mark.parametrize("threads", [1, 3])
def test_text_operations_match_the_single_process_functions(molecules, kind, threads):
    operation = Operation(kind)
    columns = operation.compute(molecules, threads=threads)
    assert [c.type for c in columns] == [f.type for f in operation.fields]
    assert_rows_equal(expected(kind, molecules), rows_of(columns))


@pytest.mark.parametrize("names", [None, SOME_DESCRIPTORS])
def test_descriptor_columns_are_the_library_values_bit_for_bit(molecules, names):
    operation = Operation("descriptors", names=names)
    columns = operation.compute(molecules, threads=2)
    infos = vdesc.info() if names is None else [vdesc.info(n) for n in names]
    assert [f.name for f in operation.fields] == [i.name for i in infos] + ["error"]
    assert [c.type for c in columns[:-1]] == [pa.int64() if i.value_type is int else pa.float64() for i in infos]
    assert_rows_equal(expected("descriptors", molecules, names), rows_of(columns))


def test_a_descriptor_missing_for_one_molecule_is_null_only_there(monkeypatch):
    from pyvorel import columnar

    names = ["CarbonCount", "WCLogP", "voLogP"]
    operation = Operation("descriptors", names=names)
    whole = [c.to_pylist() for c in operation.compute(["CCO", "CCO"], threads=1)]

    # Pretend the library could not compute WCLogP for the first molecule: it
    # leaves that value and its name out, and the later ones move up.
    real = columnar.lib.descriptors_compute_all
    skipped = vdesc.info("WCLogP").position
    counts = []

    class Lib:
        def __getattr__(self, name):
            return getattr(columnar.lib, name)

        def descriptors_compute_all(self, mol, out_names, values, capacity):
            n = real(mol, out_names, values, capacity)
            if not counts:
                for k in range(skipped, n - 1):
                    values[k] = values[k + 1]
                    out_names[k] = out_names[k + 1]
                n -= 1
            counts.append(n)
            return n

    monkeypatch.setattr(columnar, "lib", Lib())
    partial = [c.to_pylist() for c in operation.compute(["CCO", "CCO"], threads=1)]
    assert counts == [len(vdesc.names()) - 1, len(vdesc.names())]
    assert partial == [whole[0], [None, whole[1][1]], whole[2], [None, None]]
    assert whole[1][1] is not None


def test_bad_options_fail_before_any_molecule():
    with pytest.raises(ValueError):
        Operation("weigh")
    with pytest.raises(KeyError):
        Operation("descriptors", names=["CarbonCount", "NoSuchThing"])
    with pytest.raises(ValueError):
        Operation("sanitize", flags="unsalt,polish")


# --- the vorel command ----------------------------------------------------------


def write_smi(path, smiles):
    path.write_text("".join(f"{s}\tm{k}\n" for k, s in enumerate(smiles)))


def test_descriptors_to_parquet_keep_types_order_and_values(run_vorel, tmp_path, zinc_slice):
    # More molecules than one computed batch of all the descriptor columns holds.
    smiles = at_least(zinc_slice, 1400) + ["C1CC"]
    write_smi(tmp_path / "in.smi", smiles)
    result = run_vorel("descriptors", "in.smi", "-o", "out.parquet", "--threads", "2")
    assert result.returncode == 0, result.stderr
    assert "1,401 molecules, 1,400 ok, 1 bad (line 1401)" in result.stderr
    table = pq.read_table(tmp_path / "out.parquet")
    infos = vdesc.info()
    assert table.schema.names == ["id", "smiles", *[i.name for i in infos], "error"]
    assert [table.schema.field(i.name).type for i in infos] == [
        pa.int64() if i.value_type is int else pa.float64() for i in infos
    ]
    assert table.schema.metadata[b"vorel.command"] == b"descriptors"
    assert table.column("id").to_pylist() == [f"m{k}" for k in range(len(smiles))]
    got = rows_of([table.column(i.name) for i in infos] + [table.column("error")])
    assert_rows_equal(expected("descriptors", smiles), got)


def test_parquet_input_in_row_groups_with_chosen_columns_and_an_empty_cell(run_vorel, tmp_path, zinc_slice):
    smiles = zinc_slice[:1000]
    cells = list(smiles)
    cells[3] = None
    table = pa.table({"name": [f"n{k}" for k in range(len(cells))], "structure": cells})
    pq.write_table(table, tmp_path / "in.parquet", row_group_size=97)
    result = run_vorel("canon", "in.parquet", "--column", "structure", "--id-column", "name", "-o", "out.csv")
    assert result.returncode == 0, result.stderr
    assert "1,000 molecules, 999 ok, 1 bad (row 4)" in result.stderr
    lines = (tmp_path / "out.csv").read_text().splitlines()
    assert lines[0] == "id,smiles,canonical_smiles,error"
    assert lines[4] == "n3,,,No SMILES in this row"
    want = expected("canon", smiles)
    assert [line.split(",")[2] for k, line in enumerate(lines[1:]) if k != 3] == [
        v[0] for k, (v, _) in enumerate(want) if k != 3
    ]


def test_parquet_batches_are_gathered_into_row_groups(tmp_path, monkeypatch):
    from pyvorel import _arrow_io

    schema = pa.schema([pa.field("id", pa.string()), pa.field("x", pa.int64())])
    monkeypatch.setattr(_arrow_io.BatchWriter, "ROW_GROUP_BYTES", 250 * 8 * 2)  # 250 rows of two columns
    writer = _arrow_io.BatchWriter(str(tmp_path / "out.parquet"), "parquet", schema)
    for k in range(5):
        writer.write(pa.record_batch({"id": [str(k)] * 100, "x": list(range(100 * k, 100 * k + 100))}, schema=schema))
    writer.close()
    source = pq.ParquetFile(tmp_path / "out.parquet")
    assert [source.metadata.row_group(g).num_rows for g in range(source.num_row_groups)] == [300, 200]
    assert source.read().column("x").to_pylist() == list(range(500))


@pytest.mark.parametrize(
    "array",
    [
        pa.array(["CCO", None, "c1ccccc1"]),
        pa.array(["CCO", None, "c1ccccc1"], type=pa.large_string()),
        pa.array(["CCO", None, "c1ccccc1"]).dictionary_encode(),
        pa.array([b"CCO", None, b"c1ccccc1"]),
        pa.chunked_array([["CCO", None], ["c1ccccc1"]]),
    ],
    ids=["string", "large_string", "dictionary", "binary", "chunked"],
)
def test_smiles_columns_of_any_text_type_are_read_as_str(array):
    from pyvorel._arrow_io import text_column

    assert text_column(array) == ["CCO", None, "c1ccccc1"]
    assert text_column(pa.array([1, None])) == ["1", None]  # other types are cast to text


@pytest.mark.parametrize("stream", [False, True])
def test_arrow_files_in_and_out(run_vorel, tmp_path, stream):
    batches = [pa.record_batch({"smiles": ["OCC", "C1CC"]}), pa.record_batch({"smiles": ["c1ccccc1O"]})]
    opener = pa.ipc.new_stream if stream else pa.ipc.new_file
    with opener(str(tmp_path / "in.arrow"), batches[0].schema) as writer:
        for batch in batches:
            writer.write_batch(batch)
    result = run_vorel("validate", "in.arrow", "-o", "out.arrow", "--quiet")
    assert result.returncode == 0, result.stderr
    table = pa.ipc.open_file(str(tmp_path / "out.arrow")).read_all()
    assert table.schema.field("valid").type == pa.bool_()
    assert table.to_pydict() == {
        "id": ["", "", ""],
        "smiles": ["OCC", "C1CC", "c1ccccc1O"],
        "valid": [True, False, True],
        "error": [None, "Unclosed ring 1", None],
    }


@pytest.mark.parametrize(
    "args, message",
    [
        (["canon", "in.smi", "--format", "parquet"], "give -o FILE"),
        (["canon", "-", "--input-format", "parquet", "-o", "x.csv"], "must be a file"),
        (["canon", "in.parquet", "--column", "nope", "-o", "x.csv"], "'nope' not found; the columns are: smiles"),
        (["canon", "in.parquet", "--no-header", "-o", "x.csv"], "CSV/TSV input only"),
    ],
)
def test_columnar_usage_errors(run_vorel, tmp_path, args, message):
    write_smi(tmp_path / "in.smi", ["CCO"])
    pq.write_table(pa.table({"smiles": ["CCO"]}), tmp_path / "in.parquet")
    result = run_vorel(*args)
    assert result.returncode == 2
    assert message in result.stderr


def test_a_file_that_is_not_parquet_is_reported_not_raised(run_vorel, tmp_path):
    (tmp_path / "junk.parquet").write_text("CCO\n")
    result = run_vorel("canon", "junk.parquet", "-o", "x.csv")
    assert result.returncode == 1
    assert "not a readable parquet file" in result.stderr and "Traceback" not in result.stderr


def test_docstring_examples():
    import doctest

    from pyvorel import columnar

    result = doctest.testmod(columnar, optionflags=doctest.ELLIPSIS)
    assert result.attempted > 0 and result.failed == 0


def test_engine_functions_pass_their_options_on():
    from pyvorel.columnar import engine_functions

    calls = []
    functions = engine_functions(lambda data, op, column, threads: calls.append((data, op, column, threads)),
                                 "pyvorel.example", "a frame")
    canonicalize, validate, sanitize, canonical_tautomer, descriptors = functions
    canonicalize("d", "s", stereo=False, threads=2)
    validate("d")
    sanitize("d", flags="unsalt")
    canonical_tautomer("d", max_tautomers=7)
    descriptors("d", names="CarbonCount")
    ops = [op for _, op, _, _ in calls]
    assert [op.kind for op in ops] == ["canon", "validate", "sanitize", "tautomer", "descriptors"]
    assert (ops[0].stereo, ops[0].isotopes, calls[0][2:]) == (False, True, ("s", 2))
    assert ops[2].flags == 1 and ops[3].max_tautomers == 7 and ops[4].names == ["CarbonCount"]
    assert all(f.__module__ == "pyvorel.example" and "a frame" in f.__doc__ for f in functions)
