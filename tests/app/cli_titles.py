"""quindle-cli list titles on a sample folder with two more shows written by python3-dbf: a show a
month earlier where one dog of the sample qualified in Level 1 runs 1 and 2 under two judges, and
a show whose results file is damaged. The dog's Q in Level 1 run 1 of day 1 of the sample is its
third: the listing (text and RTF) gives it under day 1 with the three Qs and their judges, read
from the tables by dbfread; the results CSV names the title on that row only; the damaged show is
told on stderr and left as it was; an option the listing does not know exits 2.

usage: cli_titles.py QUINDLE_CLI WORKDIR
"""
import csv
import datetime
import glob
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "80", "--days", "2", "--seed", "5"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = int(os.path.basename(show)[5:10])
catdata = os.path.join(home, "catdata")
catalogue = os.path.join(catdata, f"cat{number:05d}")
failures = []


def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def text(value):
    return "" if value is None else str(value).strip()


def cli_run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


subprocess.run([cli, "score", "--home", home, "--show", str(number), "--day", "1", "--class", "L1R1"], check=True,
               capture_output=True)
results_file = os.path.join(catalogue, "results.dbf")
table = dbf.Table(results_file)
table.open(dbf.READ_WRITE)
row = next(r for r in table if r.reg.strip())
team, reg = row.armband.strip(), row.reg.strip()
with row:
    row.score = "195"
    row.nq = "Q"
    row.srt_score = 195
table.close()

judges = {text(j["JUDGENUM"]): f"{text(j['FIRST'])} {text(j['LAST'])}"
          for j in dbfread.DBF(os.path.join(home, "userdata", "judges2.dbf"))}
assigned = {}
for a in dbfread.DBF(os.path.join(catalogue, "shwjudge.dbf")):
    if text(a["JUDGENUM"]):
        assigned.setdefault(text(a["DAY"]) + text(a["DB_KEY"]), text(a["JUDGENUM"]))
first_judge, second_judge = sorted(judges)[:2]

# The earlier shows: their definitions beside the sample's, their catalogue tables copies of the
# sample's emptied and filled anew.
dates = dbf.Table(os.path.join(home, "userdata", "shwdates2.dbf"))
dates.open(dbf.READ_WRITE)
sample = next(d for d in dates if d.show_num == number)
earlier = sample.d1_date - datetime.timedelta(days=30)
for show_num in (90, 91):
    dates.append({"show_num": show_num, "num_days": 1, "d1_date": earlier})
dates.close()


def catalogue_copy(show_num, name):
    folder = os.path.join(catdata, f"cat{show_num:05d}")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    shutil.copyfile(os.path.join(catalogue, name), path)
    t = dbf.Table(path)
    t.open(dbf.READ_WRITE)
    t.zap()
    return t


t = catalogue_copy(90, "shwjudge.dbf")
t.append({"show_num": 90, "day": "1", "judgenum": first_judge, "db_key": "L1R1"})
t.append({"show_num": 90, "day": "1", "judgenum": second_judge, "db_key": "L1R2"})
t.close()
t = catalogue_copy(90, "results.dbf")
for key in ("L1R1", "L1R2"):
    t.append({"shownum": 90, "day": "1", "db_key": key, "reg": reg.lower(), "armband": "7", "score": "190", "nq": "Q"})
t.close()
os.makedirs(os.path.join(catdata, "cat00091"))
damaged = os.path.join(catdata, "cat00091", "results.dbf")
with open(damaged, "wb") as f:
    f.write(b"\x03 not a table")

entry = next(e for e in dbfread.DBF(show) if text(e["ARM"]) == team and text(e["REG"]) == reg)
owner = next(o for o in dbfread.DBF(os.path.join(home, "userdata", "Owners2.dbf"))
             if text(o["OWNER_ID"]) == text(entry["OWNER_ID"]))
sample_judge = judges.get(assigned.get("1L1R1"), "Unknown Judge") if assigned.get("1L1R1") else "Unknown Judge"
day1 = sample.d1_date


def long_date(d):
    n = d.day
    suffix = "th" if 11 <= n <= 13 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return f"{d.strftime('%A, %B')} {n}{suffix}, {d.year}"


out = os.path.join(work, "titles.txt")
result = cli_run("list", "titles", "--home", home, "--show", str(number), "--txt", out)
expect("exit code", result.returncode, 0)
expect("the damaged show told", "Show 00091: results.dbf cannot be read" in result.stderr, True)
with open(damaged, "rb") as f:
    expect("the damaged show left as it was", f.read(), b"\x03 not a table")
expect("nothing beside the damaged show", sorted(os.listdir(os.path.join(catdata, "cat00091"))), ["results.dbf"])
if result.returncode == 0:
    with open(out, "rb") as f:
        lines = f.read().decode("utf-8").split("\r\n")
    expect("title", lines[0], "Titles earned at this trial")
    at = lines.index(f"Day 1 - {long_date(day1)}") if f"Day 1 - {long_date(day1)}" in lines else -1
    expect("day 1 heading", at > 0, True)
    if at > 0:
        dog = lines[at + 3].split("\t")
        expect("the dog", [c.rstrip() for c in dog],
               [team, text(entry["DOG"]), text(entry["CALLNAME"]), f"{text(owner['FIRST'])} {text(owner['LAST'])}",
                "Level 1"])
        earlier_text = earlier.strftime("%m/%d/%Y")
        expect("its Qs", lines[at + 4:at + 7],
               [f"\t{earlier_text}\tShow 90, Day 1\tLevel 1 - Run - 1\t190\t{judges[first_judge]}",
                f"\t{earlier_text}\tShow 90, Day 1\tLevel 1 - Run - 2\t190\t{judges[second_judge]}",
                f"\t{day1.strftime('%m/%d/%Y')}\tShow {number}, Day 1\tLevel 1 - Run - 1\t195\t{sample_judge}"])
        expect("day 2", lines[at + 8:at + 10],
               [f"Day 2 - {long_date(day1 + datetime.timedelta(days=1))}", "No titles earned this day."])

rtf = os.path.join(work, "titles.rtf")
result = cli_run("list", "titles", "--home", home, "--show", str(number), "--rtf", rtf)
expect("rtf exit code", result.returncode, 0)
if result.returncode == 0:
    with open(rtf, "rb") as f:
        body = f.read()
    expect("rtf", (body.startswith(b"{\\rtf1"), b"Titles earned at this trial" in body), (True, True))

csv_out = os.path.join(work, "results.csv")
result = cli_run("results", "--home", home, "--show", str(number), "--csv", csv_out)
expect("results exit code", result.returncode, 0)
if result.returncode == 0:
    with open(csv_out, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    expect("last column", rows[0][-1], "Title Completed")
    expect("titled rows", [(r[5], r[6], r[-1]) for r in rows[1:] if r[-1]], [(team, reg, "Level 1")])

for args in (["--pdf", os.path.join(work, "x.pdf")], ["--txt", out, "--rtf", rtf]):
    result = cli_run("list", "titles", "--home", home, "--show", str(number), *args)
    expect(f"{args[0]}: exit code", result.returncode, 2)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
