"""The descriptor reference: `vorel descriptors --list` and docs/descriptors.md."""

import csv
import io
import json
import pathlib
import subprocess
import sys

from pyvorel import _catalogue, descriptors

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_docs_reference_is_up_to_date():
    done = subprocess.run([sys.executable, str(REPO_ROOT / "scripts" / "gen_descriptor_reference.py"), "--check"],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr


def test_list_formats_agree(run_vorel):
    as_json = json.loads(run_vorel("descriptors", "--list", "json").stdout)
    as_csv = list(csv.DictReader(io.StringIO(run_vorel("descriptors", "--list", "csv").stdout)))
    text = run_vorel("descriptors", "--list").stdout
    names = descriptors.names()
    assert [row["name"] for row in as_json] == [row["name"] for row in as_csv] == names
    assert as_json[0] == {
        "position": 0, "name": "CarbonCount", "family": "counts", "category": "Counts", "type": "int",
        "description": "Number of carbon atoms", "definition": "",
    }
    assert text.splitlines()[0].split()[:3] == ["0", "CarbonCount", "counts"]


def test_every_self_designed_descriptor_has_a_definition():
    infos = descriptors.info()
    assert {i.family for i in infos} >= set(_catalogue.SELF_DESIGNED)
    for info in infos:
        if info.family in _catalogue.SELF_DESIGNED:
            assert info.definition, info.name
    assert set(_catalogue.DEFINITIONS) <= {i.name for i in infos} | set(_catalogue.DEFINITIONS_OF_REFUSED)
