"""Operations over columns of SMILES, with Arrow results.

One :class:`Operation` is one of the package's per-molecule functions
(canonical SMILES, validation, sanitize, canonical tautomer, descriptors)
with its options fixed. It knows its result columns up front (an Arrow
schema) and turns a batch of SMILES into Arrow arrays: the result columns,
then an ``error`` column holding the message of every input that failed
(null where the input succeeded). Rows keep the input order; a failing
input gives nulls in the result columns and never stops the batch.

The same object serves the ``vorel`` command's Parquet and Arrow output,
:mod:`pyvorel.dask` and :mod:`pyvorel.spark`: it holds only plain options,
so it pickles small and is rebuilt cheaply on every worker.

Descriptor values are copied from the library's buffers without going
through Python numbers: integers as int64, the others as float64,
bit for bit what the library computed.

Needs pyarrow and NumPy (``pip install pyvorel[parquet]``).

>>> op = Operation("canon")
>>> [f.name for f in op.fields]
['canonical_smiles', 'error']
>>> columns = op.compute(["OCC", "C1CC"], threads=1)
>>> [c.to_pylist() for c in columns]
[['CCO', None], [None, 'Unclosed ring 1']]
"""

import functools
from concurrent.futures import ThreadPoolExecutor
from typing import List, Optional, Sequence

from . import _api
from . import _lowlevel as _ll
from . import _standardize
from . import descriptors as _descriptors
from . import _batch
from ._batch import _thread_count, map_smiles
from ._errors import VorelError
from ._extras import require
from ._vorel_ffi import ffi, lib

__all__ = ["OPERATIONS", "Operation", "MISSING_SMILES", "engine_functions"]

OPERATIONS = ("canon", "validate", "sanitize", "tautomer", "descriptors")

# The error of a row whose SMILES cell is empty (null).
MISSING_SMILES = "No SMILES in this row"

# Rows handed to one thread at a time inside a batch.
_CHUNK = 64


def _pyarrow():
    return require("pyarrow", "parquet", "Arrow and Parquet support")


class Operation:
    """One per-molecule operation with its options, computed over batches of SMILES.

    Args:
        kind: "canon", "validate", "sanitize", "tautomer" or "descriptors".
        stereo, isotopes, atom_maps: for "canon", as in :func:`pyvorel.canonicalize`.
        flags: for "sanitize", as in :func:`pyvorel.sanitize`.
        max_tautomers: for "tautomer", as in :func:`pyvorel.canonical_tautomer`.
        names: for "descriptors", as in :func:`pyvorel.descriptors.compute`
            (None or "all": every descriptor, in registry order).
        strict: for "canon" and "validate": False reads atoms beyond their
            allowed valences (repair work), as in :func:`pyvorel.validate`.

    Bad options fail here (ValueError, KeyError), before any molecule is read.
    """

    def __init__(
        self, kind, *, stereo=True, isotopes=True, atom_maps=False, flags="complete", max_tautomers=100, names=None,
        strict=True
    ):
        if kind not in OPERATIONS:
            raise ValueError(f"unknown operation {kind!r}; choose one of {', '.join(OPERATIONS)}")
        self.kind = kind
        self.stereo = bool(stereo)
        self.isotopes = bool(isotopes)
        self.atom_maps = bool(atom_maps)
        self.strict = bool(strict)
        self.flags = int(_standardize.parse_sanitize_flags(flags)) if kind == "sanitize" else flags
        self.max_tautomers = max_tautomers
        if kind == "tautomer":
            _standardize._shared_tautomer_options(max_tautomers)  # bad values fail now
        self.names = [i.name for i in _descriptors._select(names)] if kind == "descriptors" else None

    def __repr__(self):
        return f"<Operation {self.kind}>"

    @property
    def result_names(self) -> List[str]:
        """The result column names, without ``error``."""
        if self.kind == "descriptors":
            return list(self.names)
        return [{"canon": "canonical_smiles", "validate": "valid", "sanitize": "sanitized_smiles",
                 "tautomer": "canonical_tautomer"}[self.kind]]

    @functools.cached_property
    def fields(self):
        """The Arrow fields of the result columns and of ``error``, in output order."""
        pa = _pyarrow()
        if self.kind == "descriptors":
            out = [pa.field(i.name, pa.int64() if i.value_type is int else pa.float64()) for i in self._infos]
        elif self.kind == "validate":
            out = [pa.field("valid", pa.bool_())]
        else:
            out = [pa.field(self.result_names[0], pa.string())]
        return out + [pa.field("error", pa.string())]

    @functools.cached_property
    def _infos(self):
        """The registry records of the chosen descriptors."""
        return [_descriptors.info(name) for name in self.names]

    def batch_rows(self):
        """Rows per batch for about 16 MB of result values (256 to 8192): bounds memory in streaming callers."""
        return max(256, min(8192, (16 << 20) // (8 * len(self.fields))))

    def function(self):
        """The function of one SMILES: returns its value (a descriptor list for "descriptors") or raises."""
        if self.kind == "canon":
            return functools.partial(
                _api.canonicalize, stereo=self.stereo, isotopes=self.isotopes, atom_maps=self.atom_maps,
                strict=self.strict
            )
        if self.kind == "validate":
            return _batch._valid if self.strict else _batch._valid_lenient
        if self.kind == "sanitize":
            return functools.partial(_standardize.sanitize, flags=self.flags)
        if self.kind == "tautomer":
            return functools.partial(_standardize.canonical_tautomer, max_tautomers=self.max_tautomers)
        computer = _descriptors._Computer(self.names)
        return computer.for_input

    def compute(self, smiles: Sequence[Optional[str]], threads=1):
        """Arrow arrays of the result columns and of ``error`` for a batch of SMILES, in input order.

        ``smiles`` is a sequence of ``str`` (None for a missing cell, which
        gives the error :data:`MISSING_SMILES`). ``threads`` threads share
        the batch (None: one per CPU).
        """
        pa = _pyarrow()
        smiles = list(smiles)
        threads = _thread_count(threads)
        if self.kind == "descriptors":
            return _descriptor_columns(self._infos, smiles, threads)
        results = map_smiles(_skip_missing(self.function()), smiles, threads=threads)
        if self.kind == "validate":  # a failure is an answer here: false, with the reason
            values = pa.array([r.error is None for r in results], type=pa.bool_())
        else:
            values = pa.array([r.value for r in results], type=pa.string())
        errors = pa.array([None if r.error is None else str(r.error) for r in results], type=pa.string())
        return [values, errors]

    def compute_batch(self, smiles: Sequence[Optional[str]], threads=1):
        """Like :meth:`compute`, as a ``pyarrow.RecordBatch`` of the result fields."""
        pa = _pyarrow()
        return pa.RecordBatch.from_arrays(self.compute(smiles, threads), schema=pa.schema(self.fields))


def engine_functions(apply, module, what):
    """The five per-operation functions of an engine module, built on its ``apply(data, operation, column, threads=)``.

    ``module`` names the engine module (for help and pickling) and ``what``
    the kind of data its functions take, for their documentation. Returns
    canonicalize, validate, sanitize, canonical_tautomer and descriptors.
    """

    def canonicalize(data, column="smiles", *, stereo=True, isotopes=True, threads=1):
        return apply(data, Operation("canon", stereo=stereo, isotopes=isotopes), column, threads=threads)

    def validate(data, column="smiles", *, threads=1):
        return apply(data, Operation("validate"), column, threads=threads)

    def sanitize(data, column="smiles", *, flags="complete", threads=1):
        return apply(data, Operation("sanitize", flags=flags), column, threads=threads)

    def canonical_tautomer(data, column="smiles", *, max_tautomers=100, threads=1):
        return apply(data, Operation("tautomer", max_tautomers=max_tautomers), column, threads=threads)

    def descriptors(data, column="smiles", names=None, *, threads=1):
        return apply(data, Operation("descriptors", names=names), column, threads=threads)

    docs = {
        canonicalize: ("``canonical_smiles``", "options as in :func:`pyvorel.canonicalize`"),
        validate: ("``valid``", "a text that does not parse is false, with the parser's message"),
        sanitize: ("``sanitized_smiles``", "``flags`` as in :func:`pyvorel.sanitize`"),
        canonical_tautomer: ("``canonical_tautomer``", "as :func:`pyvorel.canonical_tautomer`"),
        descriptors: ("one column per descriptor", "all of them in registry order by default, or ``names``"),
    }
    for function, (columns, note) in docs.items():
        function.__module__ = module
        function.__qualname__ = function.__name__
        function.__doc__ = f"Adds {columns} and ``error`` to {what}; {note}. See :func:`apply`."
    return canonicalize, validate, sanitize, canonical_tautomer, descriptors


def _skip_missing(function):
    def one(smiles):
        if smiles is None:
            raise VorelError(MISSING_SMILES)
        return function(smiles)

    return one


# --- descriptors straight into column buffers ---------------------------------


class _Layout:
    """The registry's order and name pointers, read once per process."""

    _instance = None

    def __init__(self):
        infos = _descriptors.info()
        self.capacity = len(infos)
        defs = ffi.new("const descriptor_def_t *[]", self.capacity)
        count = lib.descriptor_get_all(defs, self.capacity)
        # descriptors_compute_all names each value by its definition's name pointer.
        self.position_of = {int(ffi.cast("uintptr_t", defs[k].name)): k for k in range(count)}

    @classmethod
    def get(cls):
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance


def _fill_rows(rows, smiles, matrix, present, errors, layout):
    """Computes every descriptor of rows ``rows`` into ``matrix`` (one int64 row of raw values each)."""
    import numpy as np

    capacity = layout.capacity
    names = ffi.new("const char *[]", capacity)
    base = ffi.cast("descriptor_value_t *", ffi.from_buffer(matrix, require_writable=True))
    for r in rows:
        text = smiles[r]
        try:
            if text is None:
                raise VorelError(MISSING_SMILES)
            mol = _ll.smiles_to_molecule(_ll.smiles_canonicalize(text))
        except (VorelError, TypeError) as e:
            errors[r] = str(e)
            present[r] = False
            continue
        n = lib.descriptors_compute_all(mol, names, base + r * capacity, capacity)
        del mol
        if n == capacity:
            continue
        if n < 0:
            errors[r] = "Descriptor computation failed"
            present[r] = False
            continue
        # Some descriptors could not be computed: the n values sit at the
        # front of the row, in registry order; move each to its position.
        computed = matrix[r, :n].copy()
        positions = [layout.position_of[int(ffi.cast("uintptr_t", names[k]))] for k in range(n)]
        present[r] = np.zeros(capacity, dtype=bool)
        present[r][positions] = True
        matrix[r, positions] = computed


def _descriptor_columns(infos, smiles, threads):
    import numpy as np

    pa = _pyarrow()
    layout = _Layout.get()
    rows = len(smiles)
    matrix = np.zeros((rows, layout.capacity), dtype=np.int64)
    present = [True] * rows  # True, False (row failed) or a per-descriptor mask
    errors = [None] * rows
    spans = [range(start, min(start + _CHUNK, rows)) for start in range(0, rows, _CHUNK)]
    if threads == 1 or len(spans) <= 1:
        for span in spans:
            _fill_rows(span, smiles, matrix, present, errors, layout)
    else:
        with ThreadPoolExecutor(max_workers=min(threads, len(spans)), thread_name_prefix="pyvorel") as pool:
            for done in [pool.submit(_fill_rows, span, smiles, matrix, present, errors, layout) for span in spans]:
                done.result()

    missing = None
    if not all(p is True for p in present):
        missing = np.zeros((rows, layout.capacity), dtype=bool)
        for r, p in enumerate(present):
            if p is not True:
                missing[r] = ~p if p is not False else True
    columns = []
    for info in infos:
        column = np.ascontiguousarray(matrix[:, info.position])
        if info.value_type is not int:
            column = column.view(np.float64)
        mask = None if missing is None else np.ascontiguousarray(missing[:, info.position])
        columns.append(pa.array(column, mask=mask))
    columns.append(pa.array(errors, type=pa.string()))
    return columns
