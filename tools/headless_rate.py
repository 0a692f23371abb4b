#!/usr/bin/env python3
"""How many times real time each level's winning script plays headless, start-up included: the process's
wall time from here and its processor time (user+sys) against the game seconds its report gives. Every run
gets a fresh data folder, as a first launch has; the best of --runs counts. With --against a second build,
runs of the two alternate, so that a change in the machine's load falls on both, and every report (all but
its wall_seconds) must be the same byte for byte.

  tools/headless_rate.py --build build/release [--against /tmp/old/ropeshot] [--runs 5] [--core 3]
                         [--startup] [--only 1,7,21]

--startup adds the start-up alone (--seconds 0.02). Pin one core with --core, and read the load average the
table ends with: on a busy machine the figures swing by the load.
"""
import argparse, json, os, resource, shutil, subprocess, sys, tempfile, time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
SCRIPTS = os.path.join(ROOT, "tests", "e2e", "levels")


def play(program, level, scratch, core, extra=()):
    data = os.path.join(scratch, "data")
    report = os.path.join(scratch, "report.json")
    shutil.rmtree(data, ignore_errors=True)
    command = [program, "--headless", "--seed", "1", "--data-dir", data, "--level", f"levels/{level}.json",
               "--script", os.path.join(SCRIPTS, f"{level}.script.json"), "--report", report, *extra]
    if core is not None:
        command = ["taskset", "-c", str(core), *command]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, cwd=ASSETS, env=dict(os.environ, ROPESHOT_ASSETS=ASSETS), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    with open(report) as f:
        result = json.load(f)
    result.pop("wall_seconds", None)
    return wall, cpu, result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build folder holding app/ropeshot")
    parser.add_argument("--against", help="another ropeshot executable to compare with")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--core", type=int)
    parser.add_argument("--startup", action="store_true")
    parser.add_argument("--only", help="level numbers, comma-separated")
    args = parser.parse_args()

    program = os.path.abspath(os.path.join(args.build, "app", "ropeshot"))
    programs = [program] + ([os.path.abspath(args.against)] if args.against else [])
    levels = sorted(name[:-5] for name in os.listdir(os.path.join(ASSETS, "levels")) if name.endswith(".json"))
    if args.only:
        wanted = {f"level-{int(n):02d}" for n in args.only.split(",")}
        levels = [level for level in levels if level in wanted]

    load = [os.getloadavg()[0]]
    names = ["this build"] + (["against"] if args.against else [])
    header = "| level | game s |" + "".join(f" {n}: wall ms | cpu ms | x real |" for n in names)
    if args.startup:
        header += " start-up wall / cpu ms |"
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    differ = []
    with tempfile.TemporaryDirectory(prefix=f"ropeshot-rate-{os.getpid()}-") as scratch:
        for level in levels:
            best = [None] * len(programs)
            startup = None
            reports = [None] * len(programs)
            for _ in range(args.runs):
                for i, p in enumerate(programs):
                    wall, cpu, report = play(p, level, scratch, args.core)
                    reports[i] = report
                    best[i] = (min(wall, best[i][0]), min(cpu, best[i][1])) if best[i] else (wall, cpu)
                if args.startup:
                    wall, cpu, _ = play(program, level, scratch, args.core, ("--seconds", "0.02"))
                    startup = (min(wall, startup[0]), min(cpu, startup[1])) if startup else (wall, cpu)
            if args.against and json.dumps(reports[0], sort_keys=True) != json.dumps(reports[1], sort_keys=True):
                differ.append(level)
            seconds = reports[0]["sim_seconds"]
            row = f"| {level[-2:]} | {seconds:.2f} |"
            for wall, cpu in best:
                row += f" {wall * 1000:.0f} | {cpu * 1000:.0f} | {seconds / wall:.0f}x |"
            if startup:
                row += f" {startup[0] * 1000:.0f} / {startup[1] * 1000:.0f} |"
            print(row, flush=True)
    load.append(os.getloadavg()[0])
    print(f"\nload average {load[0]:.1f} at the start, {load[1]:.1f} at the end; best of {args.runs} runs")
    if differ:
        print("reports that differ between the two builds: " + ", ".join(differ))
        return 1
    if args.against:
        print(f"all {len(levels)} reports equal (everything but wall_seconds)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
