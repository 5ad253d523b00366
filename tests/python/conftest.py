import os
import pathlib
import shutil
import subprocess
import sys

import pytest

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]
SHARED_ZINC = REPO_ROOT.parent / "shared" / "data" / "zinc250k.smi"
SAMPLE_ZINC = REPO_ROOT / "samples" / "zinc_sample.smi"
SHARED_DIVERSE = REPO_ROOT.parent / "shared" / "data" / "diverse.smi"
SAMPLE_DIVERSE = REPO_ROOT / "samples" / "diverse_sample.smi"


def read_smiles(path, limit=None):
    """First field of each non-blank line of a .smi file."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields:
                out.append(fields[0])
                if limit is not None and len(out) >= limit:
                    break
    return out


@pytest.fixture(scope="session")
def zinc_slice():
    """Drug-like SMILES: a slice of the shared ZINC set when it is beside the
    checkout, else the bundled sample."""
    path = SHARED_ZINC if SHARED_ZINC.is_file() else SAMPLE_ZINC
    return read_smiles(path, limit=5000)


@pytest.fixture(scope="session")
def diverse_slice():
    """Unusual molecules (charges, metals, large rings, stereo): the shared set, else its sample."""
    path = SHARED_DIVERSE if SHARED_DIVERSE.is_file() else SAMPLE_DIVERSE
    return read_smiles(path, limit=2000)


@pytest.fixture(scope="session")
def sample_smiles():
    return read_smiles(SAMPLE_ZINC)


def vorel_command():
    """The installed console script, or the module when only that is importable."""
    script = pathlib.Path(sys.executable).with_name("vorel")
    if script.is_file():
        return [str(script)]
    found = shutil.which("vorel")
    return [found] if found else [sys.executable, "-m", "pyvorel"]


@pytest.fixture
def run_vorel(tmp_path):
    def run(*args, stdin=None):
        return subprocess.run(
            [*vorel_command(), *map(str, args)],
            input=stdin, capture_output=True, text=True, cwd=tmp_path, timeout=300,
            env={**os.environ, "PYTHONIOENCODING": "utf-8"},
        )

    return run


@pytest.fixture(scope="session")
def engine_molecules(zinc_slice, diverse_slice):
    """About 2,000 molecules with bad rows among them, for the Dask and Spark tests."""
    from engine_support import engine_smiles

    return engine_smiles(zinc_slice, diverse_slice)
