"""Molecular descriptors: their names and metadata, and their values.

Every descriptor has a name (looked up without regard to case), a one-line
description, a category and a value type (``int`` or ``float``). The registry
order is fixed, so ``names()`` always lists "CarbonCount" first.

>>> from pyvorel import descriptors
>>> descriptors.compute("OCC", ["CarbonCount", "HydrogenCount"])
{'CarbonCount': 2, 'HydrogenCount': 6}
>>> descriptors.info("carboncount").description
'Number of carbon atoms'
>>> table = descriptors.compute_many(["CCO", "C1CC", "c1ccccc1"], ["CarbonCount"], threads=1)
>>> [row for row in table.rows]
[[2], None, [6]]
>>> str(table.errors[1])
'Unclosed ring 1'
>>> table[2], table["CarbonCount"]
([6], [2, None, 6])

A SMILES text is first written as canonical SMILES and read back, so every
way of writing one molecule gives the same values (the atoms are numbered in
canonical order). A :class:`pyvorel.Molecule` is used as parsed.

A descriptor that cannot be computed for a molecule gives None. The native
calls release the interpreter lock; ``compute_many`` runs them on threads.
"""

import difflib
from typing import TYPE_CHECKING, Dict, Iterable, List, NamedTuple, Optional, Sequence, Union, overload

from . import _lowlevel as _ll
from ._api import Molecule
from ._batch import iterable_of_smiles, map_smiles
from ._catalogue import DEFINITIONS, families_of
from ._extras import require
from ._interrupt import interruptible

if TYPE_CHECKING:
    import numpy
    import pandas

__all__ = [
    "DescriptorInfo", "DescriptorTable", "UnknownDescriptorError", "CATEGORY_NAMES",
    "names", "info", "compute", "compute_many",
]

# A descriptor value: int or float by the descriptor's type; None where it cannot be computed.
Value = Union[int, float, None]
# Descriptors asked for: None or "all", a comma-separated str, or names.
Selection = Union[None, str, Iterable[str]]

CATEGORY_NAMES = (
    "Counts", "Ratios", "Properties", "Electronic", "Steric",
    "Energetic", "Bitstring", "Fingerprint", "Custom", "Constitutional",
)


class DescriptorInfo(NamedTuple):
    """What the registry says about one descriptor."""

    name: str
    description: str
    category: str  # display name, e.g. "Counts"
    value_type: type  # int or float
    position: int  # index in registry order
    family: str  # the family that computes it, e.g. "counts"
    definition: str  # how it is computed, for the families this project designed; else ""


class UnknownDescriptorError(KeyError):
    """A descriptor name the registry does not hold; the message suggests close names."""

    def __init__(self, name: str, suggestions: Sequence[str] = ()):
        self.name = name
        self.suggestions = list(suggestions)
        hint = ""
        if self.suggestions:
            hint = "; did you mean " + " or ".join(f'"{s}"' for s in self.suggestions) + "?"
        self.message = f'unknown descriptor "{name}"{hint}'
        super().__init__(self.message)

    def __str__(self) -> str:  # KeyError would show the message in quotes
        return self.message


class _Registry:
    """The registry's records, read once; the registry is filled by the package on import."""

    def __init__(self):
        self._infos = None
        self._by_lower = None

    def load(self):
        if self._infos is None:
            _ll.descriptors_init()
            infos = []
            records = _ll.descriptor_records()
            families = families_of([r[0] for r in records])
            for position, ((name, description, category, value_type), family) in enumerate(zip(records, families)):
                label = CATEGORY_NAMES[category] if 0 <= category < len(CATEGORY_NAMES) else "Unknown"
                kind = int if value_type == _ll.lib.DESC_VALUE_INT else float
                infos.append(DescriptorInfo(name, description, label, kind, position, family,
                                            DEFINITIONS.get(name, "")))
            self._by_lower = {i.name.lower(): i for i in infos}
            self._infos = infos
        return self._infos

    def find(self, name):
        self.load()
        if not isinstance(name, str):
            raise TypeError(f"descriptor names are str, not {type(name).__name__}")
        found = self._by_lower.get(name.strip().lower())
        if found is None:
            raise UnknownDescriptorError(name.strip(), self.close_to(name.strip()))
        return found

    def close_to(self, name):
        """Up to three registered names that look like ``name`` (case ignored)."""
        close = difflib.get_close_matches(name.lower(), list(self._by_lower), n=3, cutoff=0.7)
        return [self._by_lower[c].name for c in close]


_registry = _Registry()


def names() -> List[str]:
    """Every descriptor name, in registry order."""
    return [i.name for i in _registry.load()]


@overload
def info(name: str) -> DescriptorInfo: ...
@overload
def info(name: None = None) -> List[DescriptorInfo]: ...


def info(name=None):
    """The :class:`DescriptorInfo` of one descriptor (UnknownDescriptorError, a KeyError, if
    unknown), or of all of them.

    >>> i = info("wclogp")
    >>> i.name, i.family, i.value_type.__name__
    ('WCLogP', 'logp', 'float')
    """
    if name is None:
        return list(_registry.load())
    return _registry.find(name)


def _select(selection):
    """The DescriptorInfo list for None / "all" / a comma-separated str / an iterable of names."""
    infos = _registry.load()
    if selection is None:
        return list(infos)
    if isinstance(selection, str):
        if selection.strip().lower() == "all":
            return list(infos)
        selection = [part for part in selection.split(",") if part.strip()]
    if isinstance(selection, (bytes, bytearray)):
        raise TypeError("descriptor names are str, not bytes")
    chosen = [_registry.find(name) for name in selection]
    if not chosen:
        raise ValueError("no descriptor names given")
    seen = set()
    for i in chosen:
        if i.name in seen:
            raise ValueError(f'descriptor "{i.name}" is asked for twice')
        seen.add(i.name)
    return chosen


def _molecule_pointer(molecule):
    if isinstance(molecule, Molecule):
        return molecule._handle()
    if isinstance(molecule, str):
        return _ll.smiles_to_molecule(_ll.smiles_canonicalize(molecule))
    raise TypeError(f"expected a SMILES str or a Molecule, not {type(molecule).__name__}")


class _Computer:
    """Computes one selection of descriptors for one molecule pointer at a time."""

    def __init__(self, selection):
        self.infos = _select(selection)
        everything = _registry.load()
        self.all = len(self.infos) == len(everything) and all(a is b for a, b in zip(self.infos, everything))
        # Few names: one call each. Many: one call for the whole registry, then pick.
        self.one_pass = self.all or len(self.infos) > 64
        self.capacity = len(everything)
        self.encoded = [(i.name.encode(), i.value_type is int) for i in self.infos]

    def values(self, mol):
        if not self.one_pass:
            return [_ll.descriptor_compute(mol, name, is_int) for name, is_int in self.encoded]
        names, raw, n = _ll.descriptors_compute_all(mol, self.capacity)
        # The values as 64-bit integers and as doubles, read in two bulk copies.
        view = memoryview(_ll.ffi.buffer(raw, 8 * n))
        as_int = view.cast("q").tolist()
        as_double = view.cast("d").tolist()
        if n == self.capacity:  # every descriptor computed: position k is registry position k
            return [as_int[i.position] if i.value_type is int else as_double[i.position] for i in self.infos]
        at = {_ll.decode(names[k]): k for k in range(n)}
        out = []
        for i in self.infos:
            k = at.get(i.name)
            out.append(None if k is None else (as_int[k] if i.value_type is int else as_double[k]))
        return out

    def for_input(self, molecule):
        return self.values(_molecule_pointer(molecule))


@interruptible
def compute(molecule: Union[str, Molecule], names: Selection = None) -> Dict[str, Value]:
    """Descriptor values of one molecule as a dict, in the order asked for.

    Args:
        molecule: a SMILES ``str`` or a :class:`pyvorel.Molecule`.
        names: None or "all" for every descriptor, a comma-separated ``str``,
            or an iterable of names (case is ignored; the registry's spelling
            is used as the key).

    Raises:
        SmilesError: the text does not parse.
        UnknownDescriptorError: an unknown descriptor name (a KeyError).
        ValueError: a name given twice.
    """
    computer = _Computer(names)
    return dict(zip((i.name for i in computer.infos), computer.for_input(molecule)))


class DescriptorTable:
    """Descriptor values of many molecules: one row per input, in input order.

    ``table[k]`` is row ``k`` (its list of values, or None when that input
    failed); ``table["WCLogP"]`` is one descriptor's column, a value or None
    per input (the name as in :func:`info`, case ignored).

    Attributes:
        names: the descriptor names (the columns).
        types: ``int`` or ``float`` per column.
        smiles: the inputs.
        rows: per input, the list of values, or None when the input failed.
        errors: per input, None or the exception that made it fail.
    """

    def __init__(self, infos: Sequence[DescriptorInfo], smiles: Sequence[str], results: Sequence) -> None:
        self.names = [i.name for i in infos]
        self.types = [i.value_type for i in infos]
        self.smiles = list(smiles)
        self.rows = [r.value for r in results]
        self.errors = [r.error for r in results]

    def __len__(self) -> int:
        return len(self.rows)

    @overload
    def __getitem__(self, key: int) -> Optional[List[Value]]: ...
    @overload
    def __getitem__(self, key: str) -> List[Value]: ...

    def __getitem__(self, key):
        if isinstance(key, str):
            column = self._column_of(key)
            return [None if row is None else row[column] for row in self.rows]
        if isinstance(key, bool) or not isinstance(key, int):
            raise TypeError(f"a DescriptorTable is indexed by row number or descriptor name, not {type(key).__name__}")
        return self.rows[key]

    def _column_of(self, name):
        wanted = _registry.find(name).name
        try:
            return self.names.index(wanted)
        except ValueError:
            raise UnknownDescriptorError(name, [n for n in _registry.close_to(name) if n in self.names]) from None

    def __repr__(self) -> str:
        bad = sum(e is not None for e in self.errors)
        return f"<DescriptorTable {len(self.rows)} molecules x {len(self.names)} descriptors, {bad} failed>"

    def to_numpy(self) -> "numpy.ndarray":
        """A float64 array (molecules x descriptors); NaN where a value is missing. Needs NumPy."""
        np = require("numpy", "frames", "DescriptorTable.to_numpy()")
        out = np.full((len(self.rows), len(self.names)), np.nan, dtype=np.float64)
        for r, row in enumerate(self.rows):
            if row is not None:
                out[r] = [np.nan if v is None else v for v in row]
        return out

    def to_pandas(self) -> "pandas.DataFrame":
        """A DataFrame with a "smiles" and an "error" column beside the descriptors. Needs pandas.

        Integer descriptors become nullable Int64 columns (missing where a row
        failed), the others float64.
        """
        pd = require("pandas", "frames", "DescriptorTable.to_pandas()")
        columns = {"smiles": self.smiles}
        for k, (name, kind) in enumerate(zip(self.names, self.types)):
            cells = [None if row is None else row[k] for row in self.rows]
            columns[name] = pd.array(cells, dtype="Int64" if kind is int else "float64")
        columns["error"] = [None if e is None else str(e) for e in self.errors]
        return pd.DataFrame(columns)


def compute_many(smiles: Iterable[str], names: Selection = None, *, threads: Optional[int] = None) -> DescriptorTable:
    """Descriptor values of many SMILES as a :class:`DescriptorTable`.

    Runs on ``threads`` threads (None: one per CPU). A text that does not
    parse gives a row of None and its error; the others are unaffected.
    """
    smiles = list(iterable_of_smiles(smiles))
    computer = _Computer(names)
    results = map_smiles(computer.for_input, smiles, threads=threads)
    return DescriptorTable(computer.infos, smiles, results)
