#!/usr/bin/env python3
"""Start-up time and idle memory of the installed program against a bare Qt Widgets window.

    bench/startup/measure_startup.py BUILD_DIR [--runs N] [--idle-ms MS] [--breakdown]
                                     [--program FILE]

BUILD_DIR is a configured and built tree (Release for figures worth recording) holding the
program, tallyvane_bench_minimal_window and tallyvane_startup_probe. The script installs the
program into a temporary folder with `cmake --install`, copies the yardstick program beside
it, starts one Xvfb server for all runs and then, N times, alternating the programs:
starts the program under the probe, which times it from fork to the MapNotify of its first
top-level window of the expected title and reads VmRSS from /proc/PID/status after it has been
idle for MS milliseconds. One unrecorded warm-up run of each comes first. All programs get the
same display, environment and working folder. Besides the bare window, the yardstick is also
measured with as many widgets of each kind as the main window holds, its tab pages and its
menus ("min+main"): what Qt charges for that window without the program. With --breakdown two
more cases, the yardstick at the main window's size with one line of text, and with one widget
of each kind the main window uses, show what Qt charges any such window.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Against the window with the same widgets: what the program adds beyond them.
GOAL_RATIO = 1.10


def percentile(values, fraction):
    ordered = sorted(values)
    position = (len(ordered) - 1) * fraction
    low = int(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def start_xvfb():
    """Starts Xvfb on a free display; returns (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or server.poll() is not None:
            server.kill()
            raise RuntimeError("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def probe(probe_path, title, command, env, cwd, idle_ms):
    result = subprocess.run([probe_path, "--idle", str(idle_ms), title] + command, env=env,
                            cwd=cwd, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]}: {result.stderr.strip()}")
    fields = dict(item.split("=") for item in result.stdout.split())
    return {key: float(value) for key, value in fields.items()}


def summary(values):
    return {
        "median": statistics.median(values),
        "min": min(values),
        "p25": percentile(values, 0.25),
        "p75": percentile(values, 0.75),
        "max": max(values),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="build folder")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--idle-ms", type=int, default=2000)
    parser.add_argument("--breakdown", action="store_true",
                        help="also measure the yardstick at the main window's size with one line "
                        "of text (fonts, text shaping, backing store), and with one widget of "
                        "each kind the main window uses")
    parser.add_argument("--program", help="measure this program file instead of the installed "
                        "one, with the installed folders (to compare a changed build)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary program folder")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    probe_path = os.path.join(build, "bench/startup/tallyvane_startup_probe")
    minimal_built = os.path.join(build, "bench/startup/tallyvane_bench_minimal_window")
    for path in (probe_path, minimal_built):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the targets tallyvane_startup_probe and "
                     "tallyvane_bench_minimal_window")

    work = tempfile.mkdtemp(prefix="tallyvane-startup-")
    server = None
    try:
        prefix = os.path.join(work, "program")
        install = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                                 capture_output=True, text=True)
        if install.returncode != 0:
            sys.exit("cmake --install failed:\n" + install.stdout + install.stderr)
        program = os.path.join(prefix, "Tallyvane")
        if args.program:
            shutil.copy2(args.program, program)
        minimal_dir = os.path.join(work, "minimal")
        os.makedirs(minimal_dir)
        minimal = os.path.join(minimal_dir, "MinimalWindow")
        shutil.copy2(minimal_built, minimal)

        server, display = start_xvfb()
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": work,
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "LC_ALL": "C.UTF-8",
            "XDG_RUNTIME_DIR": work,
        }
        cases = [("Tallyvane", "Tallyvane - ", [program]), ("minimal", "Minimal - ", [minimal]),
                 ("min+main", "Minimal - ", [minimal, "--main-widgets"])]
        if args.breakdown:
            cases.append(("min+text", "Minimal - ", [minimal, "--text"]))
            cases.append(("min+widg", "Minimal - ", [minimal, "--widgets"]))
        samples = {name: [] for name, _, _ in cases}

        for name, title, path in cases:  # warm-up: page cache, font cache
            probe(probe_path, title, path, env, work, args.idle_ms)
        for run in range(args.runs):
            order = cases[run % len(cases):] + cases[:run % len(cases)]
            for name, title, path in order:
                samples[name].append(probe(probe_path, title, path, env, work, args.idle_ms))

        print(f"{args.runs} runs each, alternating; display {display}; idle {args.idle_ms} ms "
              f"before reading memory; build {build}")
        print(f"{'':10} {'':16} {'median':>9} {'min':>9} {'p25':>9} {'p75':>9} {'max':>9}")
        medians = {}
        for key, label, unit in (("map_ms", "first map", "ms"), ("cpu_ms", "CPU to map", "ms"),
                                 ("rss_kb", "VmRSS", "kB"),
                                 ("anon_kb", "RssAnon", "kB"), ("file_kb", "RssFile", "kB"),
                                 ("hwm_kb", "VmHWM", "kB")):
            for name, _, _ in cases:
                figures = summary([sample[key] for sample in samples[name]])
                medians[(key, name)] = figures["median"]
                row = " ".join(f"{figures[k]:9.1f}" for k in ("median", "min", "p25", "p75", "max"))
                print(f"{name:10} {label + ' (' + unit + ')':16} {row}")
        failed = False
        for key, label in (("map_ms", "start-up"), ("cpu_ms", "start-up CPU"), ("rss_kb", "memory")):
            ratio = medians[(key, "Tallyvane")] / medians[(key, "minimal")]
            print(f"{label} ratio (median Tallyvane / median minimal): {ratio:.2f} "
                  "(for information)")
        for key, label, goal in (("map_ms", "start-up", True), ("cpu_ms", "start-up CPU", False),
                                 ("rss_kb", "memory", True)):
            ratio = medians[(key, "Tallyvane")] / medians[(key, "min+main")]
            verdict = "for information"
            if goal:
                met = ratio <= GOAL_RATIO
                failed |= not met
                verdict = f"goal <= {GOAL_RATIO}: {'met' if met else 'MISSED'}"
            print(f"{label} ratio against the same widgets (median Tallyvane / median min+main): "
                  f"{ratio:.2f} ({verdict})")
        return 1 if failed else 0
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
        if args.keep:
            print(f"program folder kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
