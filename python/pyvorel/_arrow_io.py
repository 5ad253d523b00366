"""Parquet and Arrow IPC files for the ``vorel`` command, read and written in record batches.

Reading yields batches of a few columns only, so a file of any size is
read with flat memory; writing appends one batch (one Parquet row group)
at a time. Needs pyarrow.
"""

import os

from .columnar import _pyarrow

# File name endings (lower case) of the columnar formats.
SUFFIXES = {
    ".parquet": "parquet",
    ".pq": "parquet",
    ".arrow": "arrow",
    ".feather": "arrow",
    ".ipc": "arrow",
    ".arrows": "arrow",
}

FORMATS = ("parquet", "arrow")

# pyarrow, or an ImportError naming the extra that installs it.
pyarrow_module = _pyarrow


def format_of(path):
    """"parquet", "arrow" or None, from a file name's ending."""
    return SUFFIXES.get(os.path.splitext(path)[1].lower())


class BatchReader:
    """The column names of a Parquet or Arrow IPC file, and its batches restricted to some columns."""

    def __init__(self, path, fmt):
        pa = _pyarrow()
        self.path = path
        self.fmt = fmt
        self._source = None
        try:
            self._open(pa, path, fmt)
        except pa.ArrowException as e:
            if self._source is not None:
                self._source.close()
            if isinstance(e, OSError):
                raise
            raise OSError(None, f"not a readable {fmt} file ({e})", path) from None

    def _open(self, pa, path, fmt):
        if fmt == "parquet":
            import pyarrow.parquet as pq

            self._parquet = pq.ParquetFile(path)
            self.schema = self._parquet.schema_arrow
            self.rows = self._parquet.metadata.num_rows
        else:
            self._source = pa.memory_map(path, "r")
            try:
                self._ipc = pa.ipc.open_file(self._source)
                self.rows = sum(self._ipc.get_batch(k).num_rows for k in range(self._ipc.num_record_batches))
            except pa.ArrowInvalid:  # the streaming format: no footer
                self._source.seek(0)
                self._ipc = pa.ipc.open_stream(self._source)
                self.rows = None
            self.schema = self._ipc.schema

    @property
    def names(self):
        return list(self.schema.names)

    def batches(self, columns, batch_rows):
        """RecordBatches of the named columns, in file order, of at most about ``batch_rows`` rows."""
        if self.fmt == "parquet":
            yield from self._parquet.iter_batches(batch_size=batch_rows, columns=columns)
            return
        if isinstance(self._ipc, _pyarrow().ipc.RecordBatchFileReader):
            pieces = (self._ipc.get_batch(k) for k in range(self._ipc.num_record_batches))
        else:
            pieces = iter(self._ipc)
        for batch in pieces:
            batch = batch.select(columns)
            for start in range(0, batch.num_rows, batch_rows):
                yield batch.slice(start, batch_rows)

    def close(self):
        if self._source is not None:
            self._source.close()
        if self.fmt == "parquet":
            self._parquet.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def text_column(array):
    """A column's cells as a list of str (None where empty); other types are cast to text."""
    pa = _pyarrow()
    if isinstance(array, pa.ChunkedArray):
        array = array.combine_chunks()
    if pa.types.is_dictionary(array.type):
        array = array.dictionary_decode()
    if not (pa.types.is_string(array.type) or pa.types.is_large_string(array.type)):
        if pa.types.is_binary(array.type) or pa.types.is_large_binary(array.type):
            return [None if v is None else v.decode("utf-8", "replace") for v in array.to_pylist()]
        array = array.cast(pa.string())
    return array.to_pylist()


class BatchWriter:
    """Writes record batches of one schema to a Parquet or Arrow IPC file.

    Parquet keeps a few hundred bytes of footer per column and row group in
    memory until the file is closed (about 1 MB per row group of all the
    descriptor columns), so batches are gathered into row groups of about
    128 MB of values before they are written: the footer then grows by about
    0.1 kB per molecule, and a row group is also what readers skip or read
    at a time. Arrow IPC batches are written as they come.
    """

    ROW_GROUP_BYTES = 128 << 20
    MAX_ROW_GROUP_ROWS = 1 << 20

    def __init__(self, path, fmt, schema):
        pa = _pyarrow()
        self.fmt = fmt
        self.schema = schema
        self._pending = []
        self._pending_rows = 0
        self.group_rows = max(1, min(self.MAX_ROW_GROUP_ROWS, self.ROW_GROUP_BYTES // (8 * len(schema))))
        if fmt == "parquet":
            import pyarrow.parquet as pq

            # Dictionary pages cost more time than they save on descriptor values and unique SMILES.
            self._writer = pq.ParquetWriter(path, schema, compression="zstd", use_dictionary=False)
        else:
            self._sink = pa.OSFile(path, "wb")
            self._writer = pa.ipc.new_file(self._sink, schema)

    def write(self, batch):
        if self.fmt != "parquet":
            self._writer.write_batch(batch)
            return
        self._pending.append(batch)
        self._pending_rows += batch.num_rows
        if self._pending_rows >= self.group_rows:
            self._flush()

    def _flush(self):
        if self._pending:
            table = _pyarrow().Table.from_batches(self._pending, schema=self.schema)
            self._pending = []
            self._pending_rows = 0
            self._writer.write_table(table, row_group_size=max(table.num_rows, 1))

    def close(self):
        try:
            if self.fmt == "parquet":
                self._flush()
        finally:
            self._writer.close()
            if self.fmt != "parquet":
                self._sink.close()
