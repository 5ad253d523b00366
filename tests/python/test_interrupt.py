"""Ctrl-C (SIGINT) stops batches between molecules, long single calls at once, and the vorel
command without leaving a partial output."""

import signal
import subprocess
import sys
import textwrap
import threading

import pytest

import pyvorel
from pyvorel import _interrupt

# Enough work that an uninterrupted run would take far longer than the time allowed to stop.
BATCH = "pyvorel.descriptors.compute_many(['c1ccccc1C(=O)NCCCN1CCOCC1'] * 200_000, threads={threads})"
BLOCKED_CALL = "_interrupt.run_abandonable(threading.Event().wait)"  # a call that never returns


def interrupt_after_start(code, stop_within=20):
    """Runs ``code`` in a fresh interpreter, sends SIGINT once it has started, and returns
    (exit status, stderr) of a process that had to stop within ``stop_within`` seconds."""
    script = textwrap.dedent(f"""\
        import sys, threading, time
        import pyvorel
        from pyvorel import _interrupt
        print("started", flush=True)
        {code}
        print("finished", flush=True)
        """)
    process = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    try:
        assert process.stdout.readline() == "started\n"
        threading.Event().wait(0.5)  # inside the call by now
        process.send_signal(signal.SIGINT)
        out, err = process.communicate(timeout=stop_within)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    assert "finished" not in out
    return process.returncode, err


@pytest.mark.parametrize("code", [BATCH.format(threads=1), BATCH.format(threads=2), BLOCKED_CALL])
def test_sigint_stops_the_work(code):
    status, err = interrupt_after_start(code)
    assert status != 0
    assert "KeyboardInterrupt" in err


def test_long_inputs_run_on_a_worker_only_from_the_main_thread():
    where = _interrupt.interruptible(lambda text: threading.current_thread().name)
    long_text = "C" * _interrupt.LONG_INPUT
    assert where(long_text) == "pyvorel-call"
    assert where("CCO") == threading.main_thread().name
    in_thread = []
    worker = threading.Thread(target=lambda: in_thread.append(where(long_text)), name="other")
    worker.start()
    worker.join()
    assert in_thread == ["other"]


def test_long_calls_give_the_same_results_and_errors():
    chain = "C" * _interrupt.LONG_INPUT
    direct = []  # called directly: not from the main thread
    worker = threading.Thread(target=lambda: direct.append(pyvorel.canonicalize(chain)))
    worker.start()
    worker.join()
    assert pyvorel.canonicalize(chain) == direct[0]
    assert pyvorel.descriptors.compute(chain, ["CarbonCount"]) == {"CarbonCount": _interrupt.LONG_INPUT}
    with pytest.raises(pyvorel.SmilesError, match="Unclosed ring 1") as caught:
        pyvorel.validate("C1" + chain)
    assert caught.value.smiles == "C1" + chain


def test_the_command_leaves_no_partial_output(tmp_path):
    (tmp_path / "big.smi").write_text("c1ccccc1C(=O)NCCCN1CCOCC1\n" * 200_000)
    process = subprocess.Popen([sys.executable, "-m", "pyvorel", "descriptors", "big.smi", "-o", "out.csv"],
                               cwd=tmp_path, stderr=subprocess.PIPE, text=True)
    try:
        threading.Event().wait(3)  # started and writing rows
        process.send_signal(signal.SIGINT)
        _, err = process.communicate(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    assert process.returncode == 130, err
    assert "Traceback" not in err
    assert sorted(p.name for p in tmp_path.iterdir()) == ["big.smi"]
