#!/usr/bin/env python3
"""Start-up of the real executable, headless, from a fresh data folder to the first frame of Main.

The init scene's frame loads the game scene, whose first frame builds the level (--seconds 0.04 at 50 frames
a second); the run then stops and saves. For each run: the wall time of the whole process, from exec to
exit, and the runner's own wall_seconds (Init to the end of Shutdown) from its report.

    bench/game/startup.py [path/to/ropeshot] [runs]
"""
import json
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

root = Path(__file__).resolve().parents[2]
exe = sys.argv[1] if len(sys.argv) > 1 else str(root / "build/release/app/ropeshot")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10

process, runner = [], []
with tempfile.TemporaryDirectory() as work:
    for i in range(runs):
        data = Path(work) / f"data-{i}"
        report = Path(work) / f"report-{i}.json"
        start = time.perf_counter()
        subprocess.run([exe, "--headless", "--seed", "1", "--data-dir", str(data), "--seconds", "0.04",
                        "--report", str(report)], cwd=root, check=True, stderr=subprocess.DEVNULL)
        process.append((time.perf_counter() - start) * 1e3)
        result = json.loads(report.read_text())
        runner.append(result["wall_seconds"] * 1e3)
        if result["frames"] != 2:
            sys.exit(f"run {i + 1}: {result['frames']} frames instead of 2")
        errors = [e["log"] for e in result["events"] if str(e.get("log", "")).startswith("error:")]
        if errors and i == 0:
            print(f"warning: the run logs errors, the figures may not be those of a working game: {errors}")
        print(f"run {i + 1:2}: process {process[-1]:6.1f} ms, runner {runner[-1]:6.1f} ms")

def summary(values):
    return f"mean {statistics.mean(values):.1f} ms, sd {statistics.stdev(values) if len(values) > 1 else 0:.1f}, " \
           f"min {min(values):.1f}, max {max(values):.1f}"

print(f"process: {summary(process)}")
print(f"runner:  {summary(runner)}")
