"""quindle-cli checkin on a sample show: --list gives Level 1 Run 1 of day 1 in running order
(team-number order, both divisions) as the entries read by dbfread have it; marks are written
to checkin.dbf under each dog's registration number, all or none (an unknown team number is
named and nothing is written); score then makes the blank score of each dog marked absent ABS
in results.dbf and leaves the others; the judge's book and the gate sheets print with the
absent teams struck through (the same words, other drawing) under --absent strike.

usage: cli_checkin.py QUINDLE_CLI WORKDIR
"""
import glob
import os
import shutil
import subprocess
import sys

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "60", "--days", "1", "--seed", "7"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
failures = []


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def checkin(*extra):
    return run("checkin", "--home", home, "--show", number, "--day", "1", "--class", "L1R1", *extra)


def read(pattern):
    found = [f for f in glob.glob(os.path.join(home, "catdata", "*", "*")) if os.path.basename(f).lower() == pattern]
    return list(dbfread.DBF(found[0], char_decode_errors="strict")) if found else []


entries = [r for r in dbfread.DBF(show, char_decode_errors="strict", ignore_missing_memofile=True)
           if r["D1L1AR1"] or r["D1L1BR1"]]
entries.sort(key=lambda r: r["ARM"].ljust(5))
teams = [r["ARM"].strip() for r in entries]
reg_of = {r["ARM"].strip(): r["REG"].strip() for r in entries}
if len(teams) < 5 or len(set(teams)) != len(teams):
    sys.exit(f"the sample class is not usable: {teams}")

listed = checkin("--list")
lines = [line.split("\t") for line in listed.stdout.splitlines()]
body = [cells[0].strip() for cells in lines if len(cells) == 6 and cells[0].strip().isdigit()]
if listed.returncode != 0 or body != teams:
    failures.append(f"--list: exit {listed.returncode}, teams {body}, wanted {teams}")
if "Not marked %d" % len(teams) not in listed.stdout:
    failures.append(f"--list: no counts line in {listed.stdout!r}")

refused = checkin("--absent", f"{teams[0]},999", "--present", teams[1])
if refused.returncode != 1 or "999" not in refused.stderr or teams[0] in refused.stderr.replace("999", ""):
    failures.append(f"unknown team: exit {refused.returncode}, {refused.stderr!r}")
if read("checkin.dbf"):
    failures.append("a refused checkin wrote marks")

marked = checkin("--absent", f"{teams[0]},{teams[2]}", "--present", teams[1], "--moved", teams[3])
if marked.returncode != 0 or "Present 1   Absent 2   Moved 1" not in marked.stdout:
    failures.append(f"marking: exit {marked.returncode}, {marked.stdout!r} {marked.stderr!r}")
stored = {r["REG"].strip(): (r["ARMBAND"].strip(), r["STATUS"]) for r in read("checkin.dbf") if r["DB_KEY"].strip() == "L1R1"}
wanted = {reg_of[teams[0]]: (teams[0], "A"), reg_of[teams[2]]: (teams[2], "A"), reg_of[teams[1]]: (teams[1], "P"),
          reg_of[teams[3]]: (teams[3], "M")}
if stored != wanted:
    failures.append(f"checkin.dbf holds {stored}, wanted {wanted}")

scored = run("score", "--home", home, "--show", number, "--day", "1", "--class", "L1R1")
if scored.returncode != 0 or "2 teams absent at the ring scored ABS" not in scored.stdout:
    failures.append(f"score: exit {scored.returncode}, {scored.stdout!r} {scored.stderr!r}")
scores = {r["ARMBAND"].strip(): r["SCORE"].strip() for r in read("results.dbf") if r["DB_KEY"].strip() == "L1R1"}
wanted_scores = {t: "ABS" if t in (teams[0], teams[2]) else "" for t in teams}
if scores != wanted_scores:
    failures.append(f"results.dbf scores {scores}, wanted {wanted_scores}")
again = run("score", "--home", home, "--show", number, "--day", "1", "--class", "L1R1")
if "absent" in again.stdout:
    failures.append(f"a second load scored again: {again.stdout!r}")


def words(pdf):
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout


for document, classes in (("judges-book", ["--classes", "L1R1"]), ("gate-sheets", ["--classes", "L1R1"])):
    pdfs = {}
    for absent in ("plain", "strike"):
        pdf = os.path.join(work, f"{document}-{absent}.pdf")
        result = run("print", document, "--home", home, "--show", number, "--day", "1", *classes, "--absent", absent,
                     "--pdf", pdf)
        if result.returncode != 0:
            failures.append(f"print {document} --absent {absent}: exit {result.returncode}, {result.stderr!r}")
            continue
        pdfs[absent] = pdf
    if len(pdfs) == 2:
        if words(pdfs["plain"]) != words(pdfs["strike"]):
            failures.append(f"{document}: striking changed the words")
        with open(pdfs["plain"], "rb") as a, open(pdfs["strike"], "rb") as b:
            if a.read() == b.read():
                failures.append(f"{document}: --absent strike drew nothing more")
    bad = run("print", document, "--home", home, "--show", number, *classes, "--absent", "maybe", "--pdf",
              os.path.join(work, "x.pdf"))
    if bad.returncode != 2 or "--absent takes plain|strike" not in bad.stderr:
        failures.append(f"{document} --absent maybe: exit {bad.returncode}, {bad.stderr[:200]!r}")

for args, code, text in ((["--list", "--late", "x"], 2, 'unknown option "--late"'),
                         ([], 2, "--list is needed")):
    result = checkin(*args)
    if result.returncode != code or text not in result.stderr:
        failures.append(f"checkin {args}: exit {result.returncode}, {result.stderr[:200]!r}")
not_offered = run("checkin", "--home", home, "--show", number, "--day", "1", "--class", "L3R4", "--list")
if not_offered.returncode != 1 or "offers no class L3R4" not in not_offered.stderr:
    failures.append(f"a class not offered: exit {not_offered.returncode}, {not_offered.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(teams)} teams listed, marked, scored and struck through")
