#!/bin/sh
# Builds the huge-directory benchmark (Release) and prints its figures beside
# their anchors, all measured in one run. Usage: bench/bigdir.sh [build-dir]
# The run makes directories of 100,000 and 1,000,000 empty files under
# $TMPDIR (or /tmp) and removes them at the end.
set -e
cd "$(dirname "$0")/.."
build=${1:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_BENCH=ON >/dev/null
cmake --build "$build" --target bench_bigdir kalvo -j2 >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
# Five runs of each, in random order, so that a busy moment of the machine
# falls on a program and its anchor alike; the table gives the medians.
"$build/bench/bench_bigdir" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(name):
    for r in runs:
        if "/".join(r["run_name"].split("/")[:2]) == name and r.get("aggregate_name") == "median":
            return r
    return None
def ms(name):
    r = median(name)
    if r is None or r.get("error_occurred"):
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}[r["time_unit"]]
    return r["real_time"] * scale
def fmt(v):
    return "failed" if v is None else "%.1f ms" % v
rows = []
for n, label in ((100000, "100,000"), (1000000, "1,000,000")):
    a, b = ms("BM_kalvo/%d" % n), ms("BM_ls_l/%d" % n)
    ratio = a / b if a and b else None
    rows.append(("first page, %s entries" % label, fmt(a), "LC_ALL=C ls -l", fmt(b),
                 "%.2f" % ratio if ratio else "-", "<= 0.5", "yes" if ratio is not None and ratio <= 0.5 else "no"))
a, b = ms("BM_kalvo_linux/100000"), ms("BM_kalvo/100000")
ratio = a / b if a and b else None
rows.append(("first page, Linux view, 100,000 entries", fmt(a), "the view of /U-", fmt(b),
             "%.2f" % ratio if ratio else "-", "<= 1.5", "yes" if ratio is not None and ratio <= 1.5 else "no"))
for n, label in ((100000, "100,000"), (1000000, "1,000,000")):
    m = median("BM_kalvo_memory/%d" % n)
    if m is None or m.get("error_occurred"):
        rows.append(("peak memory, %s entries" % label, "failed", "", "", "-", "<= 150 B", "no"))
        continue
    per = m["bytes_per_entry"]
    rows.append(("peak memory, %s entries" % label, "%.0f MiB" % (m["peak_KiB"] / 1024.0), "per entry",
                 "%.0f B" % per, "-", "<= 150 B", "yes" if per <= 150 else "no"))
head = ("measured", "KALVO", "anchor", "anchor figure", "ratio", "goal", "met")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
PY
