#!/bin/sh
# Builds the file viewer's benchmark (Release) and prints its figures beside
# their anchors, all measured in one run. Usage: bench/viewer.sh [build-dir]
# The run makes a 1 GiB file and sparse files of 10, 8, 5 and 4 GiB under
# $TMPDIR (or /tmp) and removes them at the end.
set -e
cd "$(dirname "$0")/.."
build=${1:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_BENCH=ON >/dev/null
cmake --build "$build" --target bench_viewer kalvo -j2 >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
# Five runs of each, in random order, so that a busy moment of the machine
# falls on a program and its anchor alike; the table gives the medians.
"$build/bench/bench_viewer" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(name):
    # The median of the repetitions, or the one run of a benchmark run once.
    single = None
    for r in runs:
        if r["run_name"].split("/")[0] != name:
            continue
        if r.get("aggregate_name") == "median":
            return r
        if r.get("run_type") == "iteration":
            single = r
    return single
def ms(name):
    r = median(name)
    if r is None or r.get("error_occurred"):
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}[r["time_unit"]]
    return r["real_time"] * scale
def fmt(v):
    if v is None:
        return "failed"
    return "%.3f ms" % v if v < 1 else "%.1f ms" % v
rows = []
def row(what, name, anchor_what, anchor, goal, ratio_ok):
    a, b = ms(name), ms(anchor)
    ratio = a / b if a and b else None
    ok = "yes" if ratio is not None and ratio_ok(ratio) else "no"
    rows.append((what, fmt(a), anchor_what, fmt(b), "%.2f" % ratio if ratio else "-", goal, ok))
def goal_row(what, name, goal_ms):
    a = ms(name)
    rows.append((what, fmt(a), "goal", "%g ms" % goal_ms, "-", "< %g ms" % goal_ms, "yes" if a is not None and a < goal_ms else "no"))
row("line count, 1 GiB", "BM_CountLines_1GiB", "wc -l", "BM_wc_l_1GiB", "<= 1", lambda r: r <= 1.0)
# 2 MiB of text read, 10 GiB of hole passed over.
goal_row("line count, sparse 10 GiB", "BM_CountLines_Sparse10GiB", 10)
row("first page, 10 GiB file", "BM_FirstPage_10GiB", "1 KiB file", "BM_FirstPage_1KiB", "<= 1.5", lambda r: r <= 1.5)
row("kalvo to first page, 10 GiB", "BM_Program_kalvo_10GiB", "less, 10 GiB", "BM_Program_less_10GiB", "<= 1", lambda r: r <= 1.0)
row("first page, sparse 8 GiB one line", "BM_FirstPage_OneLine8GiB", "1 KiB file", "BM_FirstPage_1KiB", "<= 1.5", lambda r: r <= 1.5)
row("End right after opening, 10 GiB", "BM_EndAtOnce_10GiB", "first page, 10 GiB", "BM_FirstPage_10GiB", "<= 1.5", lambda r: r <= 1.5)
row("kalvo to End's page, 10 GiB", "BM_Program_kalvo_End_10GiB", "less -n, G typed", "BM_Program_less_G_10GiB", "<= 1", lambda r: r <= 1.0)
row("kalvo to first page, 1 KiB", "BM_Program_kalvo_1KiB", "less, 1 KiB", "BM_Program_less_1KiB", "(startup)", lambda r: r <= 1.0)
row("End, 1 GiB counted", "BM_End_1GiB", "line count", "BM_CountLines_1GiB", "<= 0.1", lambda r: r <= 0.1)
row("go to middle line, 1 GiB", "BM_MiddleLine_1GiB", "line count", "BM_CountLines_1GiB", "<= 0.1", lambda r: r <= 0.1)
row("search, hit at end of 1 GiB", "BM_Search_1GiB", "grep -F -m1", "BM_grep_F_m1_1GiB", "<= 3", lambda r: r <= 3.0)
row("search (case), hit at end", "BM_SearchCase_1GiB", "grep -F -m1", "BM_grep_F_m1_1GiB", "<= 3", lambda r: r <= 3.0)
row("draw a page of UTF-8 text", "BM_Page_Utf8", "a page of ASCII", "BM_Page_Ascii", "<= 1.5", lambda r: r <= 1.5)
goal_row("key after a hit at column 4e9", "BM_KeyAfterFarHit", 50)
goal_row("Esc during a search of 1 GiB", "BM_EscDuringSearch_1GiB", 100)
goal_row("first End, wrapped 4 GiB line", "BM_WrappedEnd_First_4GiB", 100)
goal_row("End again on that line", "BM_WrappedEnd_Again_4GiB", 100)
mem = median("BM_PeakMemory")
head = ("measured", "time", "anchor", "anchor time", "ratio", "goal", "met")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
if mem and not mem.get("error_occurred"):
    extra = mem["extra_KiB"]
    print()
    print("peak memory viewing: 10 GiB file %d KiB, 1 KiB file %d KiB, extra %d KiB (goal <= 2048 KiB: %s)" % (
        mem["rss_10GiB_KiB"], mem["rss_1KiB_KiB"], extra, "yes" if extra <= 2048 else "no"))
else:
    print("\npeak memory: failed")
PY
