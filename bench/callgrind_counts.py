"""callgrind_counts.py: the instructions per call of each operation a benchmark program counted
under valgrind's callgrind; read by bench/instructions.sh and bench/observation-bench.sh.

The programs (vesparo-bench and vesparo-observation with --instructions CALLS) run each operation
CALLS times between CALLGRIND_ZERO_STATS and CALLGRIND_DUMP_STATS_AT(name), the name written
"operation/side". Run under callgrind with --callgrind-out-file=FOLDER/cg.%p, each dump is a file
FOLDER/cg.PID.N whose line "desc: Trigger: Client Request: NAME" names it and whose line
"summary: N" counts its instructions. The dump "Loop/empty" is the loop with no call in it: its
instructions are taken off every other operation's."""
import glob
import os
import re

EMPTY_LOOP = "Loop/empty"


def instructions_per_call(folder, calls):
    """Given the folder of one callgrind run and the calls each operation made, returns
    (per_call, loop): a dict from each dump's name to its instructions per call, the empty loop's
    subtracted, and the empty loop's instructions per turn (0 where the run counted none)."""
    totals = {}
    for path in glob.glob(os.path.join(folder, "cg.*.*")):
        name = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (.*)", line)
                if m:
                    name = m.group(1).strip()
                m = re.match(r"summary: (\d+)", line)
                if m:
                    total = int(m.group(1))
        if name and total is not None:
            totals[name] = total
    loop = totals.pop(EMPTY_LOOP, 0) / calls
    return {name: total / calls - loop for name, total in totals.items()}, loop
