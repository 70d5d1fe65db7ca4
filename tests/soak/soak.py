"""A show's entry table killed at any moment: a worker keeps changing a sample show's entries,
is killed with SIGKILL after a random short time, over and over, and after every kill the
table must be whole and hold every change the worker had committed.

usage: soak.py --cli QUINDLE_CLI --worker SOAK_WORKER --work DIR [--kills K] [--entries N]
               [--seed S] [--min-ms A] [--max-ms B] [--keep]

The worker is killed A to B ms (20 to 400) after it has opened the show, so kills land in the
middle of posts and packs; one round in four it is killed while it opens the folder instead.

After each kill:
  (0) the show opens again through the program (which completes a write the kill cut off);
  (a) quindle-cli check passes over the program folder;
  (b) dbfread reads the show table whole: every record decodes, and the records it finds are
      the records the header counts; quindle-cli dump reads the same records;
  (c) the committed changes of every round so far, replayed into a model keyed by registration,
      are all in the table: each entry with its committed dog and last name and deletion mark,
      and an entry packed away gone. Only the one change the worker had announced but not yet
      committed at the kill may be there or not; whichever it is, the model follows the table.
On a failure the round, the seeds and the differences are printed, DIR is kept, and the exit
code is 1.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

import dbfread

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--cli", required=True)
parser.add_argument("--worker", required=True)
parser.add_argument("--work", required=True, help="emptied first; holds the program folder and the logs")
parser.add_argument("--kills", type=int, default=20)
parser.add_argument("--entries", type=int, default=60)
parser.add_argument("--seed", type=int, default=1)
parser.add_argument("--min-ms", type=int, default=20)
parser.add_argument("--max-ms", type=int, default=400)
parser.add_argument("--keep", action="store_true", help="keep DIR after a run that passed")
args = parser.parse_args()

work = os.path.abspath(args.work)
home = os.path.join(work, "home")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
log = open(os.path.join(work, "log.txt"), "w", encoding="utf-8")
started = time.monotonic()


def give_up(lines):
    print("\n".join(lines), file=sys.stderr)
    print(f"soak: FAILED; the program folder and log.txt are kept in {work}", file=sys.stderr)
    sys.exit(1)


made = subprocess.run([args.cli, "demo", home, "--entries", str(args.entries), "--seed", str(args.seed)],
                      capture_output=True, text=True)
found = re.match(r"Sample show (\d+) .*?: (.*)$", made.stdout.strip())
if made.returncode != 0 or not found:
    give_up(["soak: quindle-cli demo failed", made.stdout, made.stderr])
show, table_path = int(found.group(1)), found.group(2)


# --- The table, as two readers see it -------------------------------------------------------------

def read_dbfread():
    """reg -> (dog, last, marked), or None when dbfread cannot read it; and the faults of reading
    it whole."""
    faults = []
    try:
        table = dbfread.DBF(table_path, char_decode_errors="strict")
        live, marked = list(table), list(table.deleted)
    except Exception as e:  # anything dbfread cannot read is a finding, whatever its type
        return None, [f"dbfread cannot read the table: {type(e).__name__}: {e}"]
    if len(live) + len(marked) != table.header.numrecords:
        faults.append(f"dbfread finds {len(live)} + {len(marked)} marked records; the header counts "
                      f"{table.header.numrecords}")
    records = {}
    for rec, mark in [(r, False) for r in live] + [(r, True) for r in marked]:
        if rec["REG"] in records:
            faults.append(f"registration {rec['REG']} is in the table twice")
        records[rec["REG"]] = (rec["DOG"], rec["LAST"], mark)
    return records, faults


def read_dump():
    """The same, as our own engine reads it."""
    out = subprocess.run([args.cli, "dump", table_path, "--deleted"], capture_output=True)
    if out.returncode != 0:
        return None, out.stderr.decode(errors="replace")
    records = {}
    for line in out.stdout.decode("utf-8").splitlines():
        # record number, mark, then the fields: reg, dog, breed, jmp_ht, callname, owner_id, first, last
        cells = line.split("\t")
        records[cells[2]] = (cells[3], cells[9], cells[1] == "*")
    return records, ""


# --- The model of the committed changes -----------------------------------------------------------

def apply(model, change):
    """The model after one change; raises KeyError/ValueError for a change that cannot follow."""
    words = change.split(" ")
    after = dict(model)
    if words[0] == "ADD":
        if words[1] in after:
            raise ValueError(f"{words[1]} added twice")
        after[words[1]] = (words[2], words[2], False)
    elif words[0] == "EDIT":
        after[words[1]] = (words[2], words[2], after[words[1]][2])
    elif words[0] in ("DEL", "UNDEL"):
        dog, last, _ = after[words[1]]
        after[words[1]] = (dog, last, words[0] == "DEL")
    elif words[0] == "PACK":
        after = {reg: entry for reg, entry in after.items() if not entry[2]}
    else:
        raise ValueError(f"unknown change {change!r}")
    return after


def differences(model, table):
    def looks(entry):
        return f"{'marked ' if entry[2] else ''}dog {entry[0]!r} last {entry[1]!r}"
    found = []
    for reg, entry in sorted(model.items()):
        if reg not in table:
            found.append(f"{reg}: missing; committed {looks(entry)}")
        elif table[reg] != entry:
            found.append(f"{reg}: {looks(table[reg])}; committed {looks(entry)}")
    found += [f"{reg}: {looks(table[reg])}, never committed" for reg in sorted(set(table) - set(model))]
    return found


def wait_ready(path, worker):
    """Waits until the worker has opened the show; False when it ended first or took a minute."""
    deadline = time.monotonic() + 60
    while worker.poll() is None and time.monotonic() < deadline:
        with open(path, "rb") as f:
            if f.read(6) == b"READY\n":
                return True
        time.sleep(0.002)
    return False


def worker_lines(path):
    """The complete lines the worker wrote; a line cut off by the kill was never told."""
    with open(path, "rb") as f:
        data = f.read()
    return [line.decode("utf-8") for line in data.split(b"\n")[:-1]]


model, faults = read_dbfread()
if faults:
    give_up(["soak: the sample show itself is not sound:"] + faults)

rng = random.Random(args.seed)
next_id = 1
committed = {"ADD": 0, "EDIT": 0, "DEL": 0, "UNDEL": 0, "PACK": 0}
in_flight_done = in_flight_not_done = killed_starting = passed = writes_completed = 0
start_up_ms = None  # how long the worker took to open the show, last time it was timed

for round_no in range(1, args.kills + 1):
    worker_seed = rng.randrange(2**31)
    delay_ms = rng.randint(args.min_ms, args.max_ms)
    out_path, err_path = os.path.join(work, "worker.out"), os.path.join(work, "worker.err")
    command = [args.worker, home, "--show", str(show), "--seed", str(worker_seed), "--first-id", str(next_id)]
    # Most kills land among the changes, timed from READY; one round in four kills the worker
    # while it opens the folder (the index files, the settings) instead.
    during_start_up = start_up_ms is not None and rng.random() < 0.25
    if during_start_up:
        delay_ms = rng.randint(0, start_up_ms)
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        launched = time.monotonic()
        worker = subprocess.Popen(command, stdout=out, stderr=err)
        if not during_start_up and wait_ready(out_path, worker):
            start_up_ms = round((time.monotonic() - launched) * 1000)
        time.sleep(delay_ms / 1000)
        ended_alone = worker.poll() is not None
        worker.send_signal(signal.SIGKILL)
        worker.wait()
    lines = worker_lines(out_path)
    with open(err_path, encoding="utf-8", errors="replace") as f:
        worker_errors = f.read()
    when = f"{delay_ms} ms into its start-up" if during_start_up else f"{delay_ms} ms after READY"
    log.write(f"# round {round_no}: worker seed {worker_seed}, killed {when}\n")
    log.writelines(line + "\n" for line in lines)
    log.flush()

    def fail(what):
        give_up([f"soak: round {round_no} of {args.kills} failed (driver seed {args.seed}, worker seed "
                 f"{worker_seed}, killed {when})",
                 "worker: " + " ".join(command)] + what
                + ([f"worker's standard error:\n{worker_errors}"] if worker_errors else []))

    if ended_alone:
        fail([f"the worker ended by itself (exit code {worker.returncode}) before it was killed"])

    # The log: READY, then each change announced ("TRY ...") and then told committed.
    in_flight = None
    if lines and lines[0] != "READY":
        fail([f"the worker's first line is {lines[0]!r}, not READY"])
    if not lines and not during_start_up:
        fail(["the worker did not open the show"])
    if not lines:
        killed_starting += 1
    for line in lines[1:]:
        if line.startswith("TRY "):
            if in_flight is not None:
                fail([f"{line!r} follows {'TRY ' + in_flight!r}, which was never told committed"])
            in_flight = line[4:]
            if in_flight.startswith("ADD "):
                next_id = max(next_id, int(in_flight.split(" ")[1][4:]) + 1)
        elif line == in_flight:
            try:
                model = apply(model, line)
            except (KeyError, ValueError) as e:
                fail([f"the committed change {line!r} cannot follow the changes before it ({e})"])
            committed[line.split(" ")[0]] += 1
            in_flight = None
        else:
            fail([f"{line!r} was told committed without being announced"])

    # The program started again: its open completes a write the kill cut off half way.
    settle = subprocess.run([args.worker, home, "--show", str(show), "--open-only"], capture_output=True, text=True)
    if settle.returncode != 0 or settle.stdout != "READY\n":
        fail([f"the show does not open again after the kill (exit {settle.returncode}):\n{settle.stderr}"])
    if "was being written when the program stopped" in settle.stderr:
        writes_completed += 1
    problems = []
    check = subprocess.run([args.cli, "check", home], capture_output=True, text=True)
    if check.returncode != 0:
        problems.append(f"(a) quindle-cli check exits {check.returncode}:\n{check.stdout}{check.stderr}")
    table, faults = read_dbfread()
    problems += [f"(b) {fault}" for fault in faults]
    if table is None:
        fail(problems)
    dumped, dump_error = read_dump()
    if dumped is None:
        problems.append(f"(b) quindle-cli dump cannot read the table: {dump_error}")
    elif dumped != table:
        problems.append("(b) quindle-cli dump and dbfread read different tables:")
        problems += [f"    {reg}: dump {dumped.get(reg)}, dbfread {table.get(reg)}"
                     for reg in sorted(set(dumped) | set(table)) if dumped.get(reg) != table.get(reg)]
    missed = differences(model, table)
    if missed and in_flight is not None:
        try:
            with_it = apply(model, in_flight)
        except (KeyError, ValueError) as e:
            fail(problems + [f"the change in flight {in_flight!r} cannot follow the changes before it ({e})"])
        if not differences(with_it, table):
            model, missed = with_it, []
            in_flight_done += 1
    elif in_flight is not None:
        in_flight_not_done += 1
    if missed:
        problems.append("(c) the table differs from the committed changes"
                        + (f" (in flight at the kill: {in_flight})" if in_flight else "") + ":")
        problems += ["    " + d for d in missed]
    if problems:
        fail(problems)
    passed += 1

log.close()
if not args.keep:
    shutil.rmtree(work)
print(f"soak: {args.kills} kills ({killed_starting} before the show was open), {sum(committed.values())} changes "
      f"committed (" + ", ".join(f"{op} {n}" for op, n in committed.items()) + "), in flight at the kill: "
      f"{in_flight_done} done, {in_flight_not_done} not done ({writes_completed} completed by the next open); "
      f"{passed} of {args.kills} checks passed "
      f"in {time.monotonic() - started:.0f} s")
