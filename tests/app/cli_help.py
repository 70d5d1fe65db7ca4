"""quindle-cli --help: every command the companion knows is named, each command and each option
on a line of its own no wider than 100 characters. A call that is not understood gets the one
line that is wrong and where to read more, not the whole help. check takes its program folder as
--home H as well as the old HOME.

usage: cli_help.py QUINDLE_CLI
"""
import os
import re
import subprocess
import sys
import tempfile

cli = sys.argv[1]
failures = []
result = subprocess.run([cli, "--help"], capture_output=True, text=True)
if result.returncode != 0 or result.stderr:
    failures.append(f"--help: exit {result.returncode}, {result.stderr!r}")
lines = result.stdout.splitlines()
for line in lines:
    if len(line) > 100:
        failures.append(f"a line of {len(line)} characters: {line!r}")
    if line.startswith("  ") and not re.match(r"^  (  )?\S", line):
        failures.append(f"a line that continues another: {line!r}")
named = {line.split()[0] for line in lines if re.match(r"^  [a-z]", line)}
for command in ["dump", "check", "demo", "print", "list", "assign-team-numbers", "score", "scores", "checkin",
                "results", "mailing-list", "confirmations", "transfer", "import-v1", "import-entries"]:
    if command not in named:
        failures.append(f"{command} is not named")
for option in ["--home", "--show", "--pdf", "--rtf", "--txt", "--out", "--yes", "--dry-run", "--update-known", "--mapping", "--version"]:
    if not any(option in line for line in lines):
        failures.append(f"{option} is not named")
see_help = "see quindle-cli --help, or man quindle-cli"
with tempfile.TemporaryDirectory() as home:
    for args, wrong in [(["fetch"], 'quindle-cli: unknown command "fetch"'),
                        (["check", home, "other"], 'quindle-cli: check: one program folder at most, "other" is another'),
                        (["check", "--home"], "quindle-cli: check: --home needs a program folder"),
                        (["check", "--folder", home], 'quindle-cli: check: unknown option "--folder"'),
                        (["check", "--home", home, "other"], f'quindle-cli: check: unexpected "other" after --home {home}'),
                        (["mailing-list", "process", "--home"],
                         "quindle-cli: mailing-list: process and --name value options")]:
        refused = subprocess.run([cli, *args], capture_output=True, text=True)
        if refused.returncode != 2 or refused.stdout or refused.stderr.splitlines() != [wrong, see_help]:
            failures.append(f"{args}: exit {refused.returncode}, {refused.stderr[:300]!r}")

    # Both forms of check read the same folder; an empty one has tables missing.
    old_form = subprocess.run([cli, "check", home], capture_output=True, text=True)
    new_form = subprocess.run([cli, "check", "--home", home], capture_output=True, text=True)
    if (new_form.returncode, new_form.stdout, new_form.stderr) != (old_form.returncode, old_form.stdout, old_form.stderr):
        failures.append(f"check --home: exit {new_form.returncode}, {new_form.stdout!r} {new_form.stderr!r}; "
                        f"check HOME: exit {old_form.returncode}, {old_form.stdout!r} {old_form.stderr!r}")
    if "tables checked" not in new_form.stdout:
        failures.append(f"check --home: {new_form.stdout!r} {new_form.stderr!r}")
    missing = subprocess.run([cli, "check", "--home", os.path.join(home, "nowhere")], capture_output=True, text=True)
    if missing.returncode != 1 or "no such folder" not in missing.stderr:
        failures.append(f"check --home of a missing folder: exit {missing.returncode}, {missing.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(lines)} lines of help, every command named")
