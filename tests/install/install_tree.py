"""cmake --install into a fresh prefix: exactly the files of the layout, their contents right,
the installed programs running from there.

usage: install_tree.py CMAKE BUILD_DIR WORKDIR VERSION HELP_SOURCE BINDIR DATADIR MANDIR HELPDIR
"""
import os
import shutil
import subprocess
import sys

from layout import Layout, tree_files

cmake, build, work = sys.argv[1:4]
layout = Layout(sys.argv[4:])
shutil.rmtree(work, ignore_errors=True)
prefix = os.path.join(work, "prefix")
subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, capture_output=True)

failures = []
found = tree_files(prefix)
missing = sorted(set(layout.files()) - set(found))
unexpected = sorted(set(found) - set(layout.files()))
if missing:
    failures.append(f"not installed: {missing}")
if unexpected:
    failures.append(f"installed but not expected: {unexpected}")
if not missing:
    failures += layout.content_failures(prefix)
    failures += layout.run_failures(prefix)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(found)} files installed in {prefix}")
