"""Running one operation over many SMILES, on a pool of threads.

The library releases the interpreter lock inside each call, so threads give
real parallelism. Work is handed out in chunks of consecutive items and the
results come back in input order. A failing item gives a Result with its
error; it never stops the batch.
"""

import itertools
import os
import threading
from collections import deque
from concurrent.futures import ThreadPoolExecutor
from typing import Any, Callable, Iterable, Iterator, List, NamedTuple, Optional, TypeVar

from . import _api
from ._errors import VorelError

__all__ = ["Result", "imap_smiles", "map_smiles", "canonicalize_many", "validate_many", "iterable_of_smiles"]

T = TypeVar("T")

_MAX_CHUNK = 256


class Result(NamedTuple):
    """Outcome of one item of a batch: ``value`` on success, else ``error``.

    Unpacks as a pair: ``for value, error in canonicalize_many(...)``.
    ``error`` is the exception the single-item function raised (a
    :class:`SmilesError` for text that does not parse, a TypeError for an
    item that is not a ``str``), with its traceback removed.
    """

    value: Any
    error: Optional[Exception]

    @property
    def ok(self) -> bool:
        """True when the item succeeded."""
        return self.error is None


def _thread_count(threads):
    if threads is None:
        return os.cpu_count() or 1
    if isinstance(threads, bool) or not isinstance(threads, int):
        raise TypeError(f"threads must be an int or None, not {type(threads).__name__}")
    if threads < 1:
        raise ValueError(f"threads must be at least 1, got {threads}")
    return threads


def iterable_of_smiles(smiles: Iterable[T]) -> Iterable[T]:
    """``smiles`` itself, or TypeError when it is one text: iterating a ``str`` would give its characters.

    >>> iterable_of_smiles("CCO")
    Traceback (most recent call last):
        ...
    TypeError: expected an iterable of SMILES, got one str; wrap it in a list: ['CCO']
    """
    if isinstance(smiles, (str, bytes, bytearray)):
        shown = smiles if isinstance(smiles, str) else smiles.decode("utf-8", "replace")
        if len(shown) > 40:
            shown = shown[:37] + "..."
        raise TypeError(
            f"expected an iterable of SMILES, got one {type(smiles).__name__}; wrap it in a list: [{shown!r}]"
        )
    return smiles


def _apply(func, item):
    try:
        return Result(func(item), None)
    except (VorelError, TypeError) as e:
        return Result(None, e.with_traceback(None))


def _run_chunk(func, chunk, stop):
    """Results of one chunk; empty when the batch was stopped before the chunk started. The stop
    flag is read between molecules, so a Ctrl-C in the caller ends the work within one molecule."""
    out = []
    for item in chunk:
        if stop.is_set():
            break
        out.append(_apply(func, item))
    return out


def _chunks(iterator, size):
    while True:
        chunk = list(itertools.islice(iterator, size))
        if not chunk:
            return
        yield chunk


def imap_smiles(
    func: Callable[[str], Any], smiles: Iterable[str], *, threads: Optional[int] = None,
    chunk_size: Optional[int] = None,
) -> Iterator[Result]:
    """Lazily applies ``func`` to every item of ``smiles``; yields a :class:`Result` per item, in order.

    Args:
        func: a one-argument function such as :func:`canonicalize`; a
            VorelError or TypeError it raises becomes the item's error.
        smiles: any iterable of SMILES texts; it is read ahead by a bounded
            number of chunks, so long streams (files) are fine.
        threads: worker threads; None means one per CPU, 1 runs in the
            calling thread.
        chunk_size: items handed to a worker at a time (default: up to 256,
            smaller for short sized inputs so every thread gets work).

    Stopping early (a KeyboardInterrupt while waiting, or closing the
    generator) makes the workers stop after the molecule each is computing.

    >>> [r.ok for r in imap_smiles(validate, ["CCO", "C1CC"], threads=2)]
    [True, False]
    """
    iterable_of_smiles(smiles)
    threads = _thread_count(threads)
    if chunk_size is None:
        try:
            chunk_size = min(_MAX_CHUNK, max(1, -(-len(smiles) // (4 * threads))))
        except TypeError:
            chunk_size = _MAX_CHUNK
    elif chunk_size < 1:
        raise ValueError(f"chunk_size must be at least 1, got {chunk_size}")
    return _imap(func, iter(smiles), threads, chunk_size)


def _imap(func, items, threads, chunk_size):
    if threads == 1:
        for item in items:
            yield _apply(func, item)
        return
    pool = ThreadPoolExecutor(max_workers=threads, thread_name_prefix="pyvorel")
    stop = threading.Event()
    try:
        pending = deque()
        for chunk in _chunks(items, chunk_size):
            pending.append(pool.submit(_run_chunk, func, chunk, stop))
            if len(pending) >= 2 * threads:
                yield from pending.popleft().result()
        while pending:
            yield from pending.popleft().result()
    finally:
        stop.set()
        pool.shutdown(wait=True, cancel_futures=True)


def map_smiles(
    func: Callable[[str], Any], smiles: Iterable[str], *, threads: Optional[int] = None,
    chunk_size: Optional[int] = None,
) -> List[Result]:
    """Like :func:`imap_smiles`, returning a list.

    >>> map_smiles(is_valid, ["CCO", "C1CC"], threads=1)
    [Result(value=True, error=None), Result(value=False, error=None)]
    """
    return list(imap_smiles(func, smiles, threads=threads, chunk_size=chunk_size))


def canonicalize_many(
    smiles: Iterable[str], *, threads: Optional[int] = None, stereo: bool = True, isotopes: bool = True,
) -> List[Result]:
    """Canonical SMILES of every item, as a list of :class:`Result` in input order.

    >>> for value, error in canonicalize_many(["OCC", "C1CC", "CCO"], threads=2):
    ...     print(value, error)
    CCO None
    None Unclosed ring 1
    CCO None
    """

    def one(text):
        return _api.canonicalize(text, stereo=stereo, isotopes=isotopes)

    return map_smiles(one, smiles, threads=threads)


def _valid_lenient(text):
    _api.validate(text, strict=False)
    return True


def _valid(text):
    _api.validate(text)
    return True


def validate_many(smiles: Iterable[str], *, threads: Optional[int] = None) -> List[Result]:
    """Validates every item: ``Result(True, None)`` or ``Result(None, SmilesError)``, in input order.

    >>> [error.position for _, error in validate_many(["CCO", "C1CC", "CCX"]) if error]
    [None, 2]
    """
    return map_smiles(_valid, smiles, threads=threads)
