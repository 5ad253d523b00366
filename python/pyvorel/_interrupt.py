"""Ctrl-C during a long native call.

Python handles a signal only between bytecodes, so a native call that runs
for seconds delays a KeyboardInterrupt until it returns. A call on a long
input from the main thread therefore runs on a worker thread while the main
thread waits in an interruptible wait: Ctrl-C raises KeyboardInterrupt at
once, and the abandoned worker finishes its call in the background; its
result is dropped and its memory released when it returns. Short inputs
(the usual case, microseconds each) are called directly: a thread per call
would cost more than the call.
"""

import functools
import threading
from typing import Any, Callable, TypeVar

F = TypeVar("F", bound=Callable[..., Any])

# Inputs of at least this many characters run on a worker when called from the main thread.
LONG_INPUT = 1000

# How often the waiting thread wakes up; a signal ends the wait at once anyway.
_POLL_SECONDS = 0.05


def _input_size(value) -> int:
    if isinstance(value, str):
        return len(value)
    text = getattr(value, "smiles", None)  # a Molecule: the text it was read from
    return len(text) if isinstance(text, str) else 0


def run_abandonable(func: Callable[..., Any], *args, **kwargs) -> Any:
    """``func(*args, **kwargs)`` on a daemon thread, waited for in a way Ctrl-C can end."""
    outcome = {}
    done = threading.Event()

    def work():
        try:
            outcome["value"] = func(*args, **kwargs)
        except BaseException as e:  # handed to the caller below
            outcome["error"] = e
        finally:
            done.set()

    threading.Thread(target=work, name="pyvorel-call", daemon=True).start()
    while not done.wait(_POLL_SECONDS):
        pass
    if "error" in outcome:
        raise outcome.pop("error")
    return outcome["value"]


def interruptible(func: F) -> F:
    """Decorates a function whose first argument is a SMILES text or a Molecule so that, on a long
    input in the main thread, Ctrl-C interrupts it at once (see the module text)."""

    @functools.wraps(func)
    def wrapper(*args, **kwargs):
        if (args and _input_size(args[0]) >= LONG_INPUT
                and threading.current_thread() is threading.main_thread()):
            return run_abandonable(func, *args, **kwargs)
        return func(*args, **kwargs)

    return wrapper  # type: ignore[return-value]
