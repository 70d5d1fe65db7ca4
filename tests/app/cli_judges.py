"""quindle-cli list judges on a sample folder: one line per judge not marked deleted, in the
order asked for, checked against the judges table read by dbfread.

usage: cli_judges.py QUINDLE_CLI WORKDIR
"""
import os
import shutil
import subprocess
import sys

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "10", "--seed", "5"], check=True, capture_output=True)
judges = list(dbfread.DBF(os.path.join(home, "userdata", "judges2.dbf"), char_decode_errors="strict"))
failures = []
orders = {
    "name": lambda j: (j["LAST"] + j["FIRST"]).upper(),
    "number": lambda j: j["JUDGENUM"],
}
for order, key in orders.items():
    out = os.path.join(work, f"judges-{order}.txt")
    run = subprocess.run([cli, "list", "judges", "--home", home, "--order", order, "--txt", out],
                         capture_output=True, text=True)
    if run.returncode != 0:
        failures.append(f"{order}: exit {run.returncode}: {run.stderr.strip()}")
        continue
    with open(out, encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    want = [f"{j['FIRST'].strip()} {j['LAST'].strip()}" for j in sorted(judges, key=key)]
    got = [line.split("\t")[0].strip() for line in lines]
    if got != want:
        failures.append(f"{order}: {got}, want {want}")
refused = subprocess.run([cli, "list", "judges", "--home", home, "--order", "zip", "--txt", os.path.join(work, "x")],
                         capture_output=True, text=True)
if refused.returncode != 2:
    failures.append(f"--order zip: exit {refused.returncode}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(judges)} judges listed in {len(orders)} orders")
