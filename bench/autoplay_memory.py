#!/usr/bin/env python3
"""Memory of a whole autoplay run: plays every level (or --levels A-B) through the game's own
--autoplay, windowed (needs a display, e.g. under Xvfb) or --headless, and samples the
process's resident memory as each level ends. Prints one line per level and the peak (VmHWM).

  python3 bench/autoplay_memory.py build/pin-escape [--headless] [--levels 1-15] [--window 540x960]
"""
import subprocess
import sys
import time


def status(pid):
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
    except OSError:
        pass
    return fields


def megabytes(value):
    return int(value.split()[0]) / 1024 if value else 0.0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cmd = [sys.argv[1], "--autoplay"] + sys.argv[2:]
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True, bufsize=1)
    rows = []
    for line in proc.stdout:
        line = line.rstrip()
        if line.startswith("level "):
            st = status(proc.pid)
            rows.append((line, megabytes(st.get("VmRSS")), megabytes(st.get("VmHWM"))))
            print(f"{rows[-1][1]:7.1f} MB now {rows[-1][2]:7.1f} MB peak  {line}", flush=True)
        else:
            print(line, flush=True)
    # The peak can only be read while the process lives; the last sample is the last level's end.
    code = proc.wait()
    peak = max((r[2] for r in rows), default=0.0)
    after_first = [r[1] for r in rows[1:]]
    spread = (max(after_first) - min(after_first)) if after_first else 0.0
    print(f"autoplay_memory: {len(rows)} levels in {time.monotonic() - start:.0f} s, peak {peak:.1f} MB, "
          f"resident after each level from the second on within {spread:.1f} MB, exit {code}")
    return code


if __name__ == "__main__":
    sys.exit(main())
