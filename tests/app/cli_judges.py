"""quindle-cli list judges and print judge-labels on a sample folder: one line (or label) per
judge not marked deleted, in the order asked for, checked against the judges table read by
dbfread; the labels are read back from the PDF by pdftotext.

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
    if run.stdout.splitlines() != [f"Wrote {os.path.abspath(out)}"]:
        failures.append(f"{order}: the listing written is not named: {run.stdout!r}")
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

def label_names(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [word for line in text.splitlines() for word in line.split("  ") if word.strip()]


by_name = sorted(judges, key=orders["name"])
pdf = os.path.join(work, "judge-labels.pdf")
run = subprocess.run([cli, "print", "judge-labels", "--home", home, "--pdf", pdf], capture_output=True, text=True)
if run.returncode != 0:
    failures.append(f"judge-labels: exit {run.returncode}: {run.stderr.strip()}")
elif run.stdout.splitlines() != [f"Wrote {os.path.abspath(pdf)}"]:
    failures.append(f"judge-labels: the document written is not named: {run.stdout!r}")
else:
    words = label_names(pdf)
    want = [f"{j['FIRST'].strip()} {j['LAST'].strip()}" for j in by_name]
    got = [w.strip() for w in words if w.strip() in want]
    if got != want:
        failures.append(f"judge-labels: {got}, want {want}")
picked = by_name[-1]
run = subprocess.run([cli, "print", "judge-labels", "--home", home, "--judges", picked["JUDGENUM"], "--pdf", pdf],
                     capture_output=True, text=True)
names = [f"{j['FIRST'].strip()} {j['LAST'].strip()}" for j in judges]
got = [w.strip() for w in label_names(pdf) if w.strip() in names] if run.returncode == 0 else run.stderr
if got != [f"{picked['FIRST'].strip()} {picked['LAST'].strip()}"]:
    failures.append(f"judge-labels --judges {picked['JUDGENUM']}: {got}")
unknown = subprocess.run([cli, "print", "judge-labels", "--home", home, "--judges", "99999", "--pdf", pdf],
                         capture_output=True, text=True)
if unknown.returncode != 1 or "99999" not in unknown.stderr:
    failures.append(f"judge-labels --judges 99999: exit {unknown.returncode}: {unknown.stderr.strip()}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(judges)} judges listed in {len(orders)} orders and printed on labels")
