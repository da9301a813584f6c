"""Prints one markdown table from a hyperfine JSON export and a file of peak memory figures."""
import json
import os
import sys

document, times_path, memory_path = sys.argv[1:4]
size = os.path.getsize(document)
times = {r["command"]: r["median"] for r in json.load(open(times_path))["results"]}
memory = dict(line.split() for line in open(memory_path) if line.strip())
ours = times["quorvel"]
shown = f"{size / 1048576:.2f} MiB" if size >= 1048576 else f"{size / 1024:.1f} KiB"
print(f"\n{os.path.basename(document)} ({shown})\n")
print("| engine | median | throughput | peak memory | quorvel / engine |")
print("|---|---:|---:|---:|---:|")
for name, median in times.items():
    peak = int(memory.get(name, 0)) / 1024
    print(f"| {name} | {median * 1000:.1f} ms | {size / median / 1048576:.1f} MiB/s | "
          f"{peak:.1f} MiB | {ours / median:.2f} |")
