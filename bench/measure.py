"""Times the programs in the folder given, and prints each ratio beside its target."""

import json
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor
from itertools import chain
from pathlib import Path
from typing import NamedTuple

import documents

RUNS = 5
LABEL_WIDTH = 52
GROWTH, GROWTH_TARGET = 10, 12
SPLIT = ("--split", "5000")

# What makes each document, and its smaller size in paragraphs or rows.
DOCUMENTS = {
    "book": (documents.book, 20_000),
    "book, to 10,000 styles": (documents.styled_book, 20_000),
    "sheet": (documents.sheet, 5_000),
    "sheet with merged cells": (documents.merged_sheet, 5_000),
    "sheet with hidden merged cells": (documents.hidden_merged_sheet, 5_000),
    "cross-references": (documents.cross_references, 5_000),
}
ALSO_SPLIT = ("book", "sheet", "cross-references")
ALSO_IN_GRIDS = ("sheet with hidden merged cells",)


class Cost(NamedTuple):
    ms: float
    mib: float
    files_ms: float  # What it takes to do nothing but write the same files.
    pages_mib: float  # What the pages written take.


def milliseconds(action):
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def run(command):
    """Runs the command once, in an empty folder."""
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        with open(folder / "stdout", "wb") as output:
            ms = milliseconds(lambda: subprocess.run(
                ["time", "--format=%M", "--output=peak", *command],
                cwd=folder, stdout=output, check=True))
        copies = {f"{path}.copy": path.read_bytes() for path in folder.glob("*.htm")}
        files_ms = milliseconds(lambda: [Path(path).write_bytes(copies[path]) for path in copies])
        pages_mib = sum(map(len, copies.values())) / 2**20
        return Cost(ms, int((folder / "peak").read_text()) / 1024, files_ms, pages_mib)


def best(*commands):
    """The least cost of each. They take turns, so that a busy moment falls on all alike."""
    rounds = [[run(command) for command in commands] for _ in range(RUNS)]
    return [Cost(*map(min, zip(*costs))) for costs in zip(*rounds)]


def write_documents(folder):
    """Gives each document at its two sizes."""
    with ProcessPoolExecutor() as pool:
        jobs = {name: [pool.submit(write, folder / f"{write.__name__}{count}", count)
                       for count in (size, size * GROWTH)]
                for name, (write, size) in DOCUMENTS.items()}
    return {name: [job.result() for job in pair] for name, pair in jobs.items()}


def comparisons(programs, sources, grids):
    """Gives what is compared, the two figures, their unit, and the most that their ratio may be.
    `grids` is a template that shows every grid of a sheet."""
    def convert(source, *options):
        return [programs / "pagewright", source, "-o", "out.htm", *options]

    report = subprocess.check_output(
        [programs / "bench_text_writer", "--benchmark_format=json", "--benchmark_time_unit=us"])
    times = {row["name"]: row["cpu_time"] for row in json.loads(report)["benchmarks"]}
    yield "text writer / plain loop", times["TextWriter"], times["PlainLoop"], "us", 4

    source = sources["book"][0]
    cmark, book, split, sheet = best(["cmark", source.with_suffix(".md")], convert(source),
                                     convert(source, *SPLIT), convert(sources["sheet"][0]))
    yield "book / cmark", book.ms, cmark.ms, "ms", 1.3
    yield "book / cmark, peak memory", book.mib, cmark.mib, "MiB", 1.5
    yield "sheet / cmark", sheet.ms, cmark.ms, "ms", 2.5
    yield "split book, less its files / book", split.ms - split.files_ms, book.ms, "ms", 2

    cases = ([(name, (), "") for name in DOCUMENTS]
             + [(name, SPLIT, ", split") for name in ALSO_SPLIT]
             + [(name, ("--template", grids), ", in grids") for name in ALSO_IN_GRIDS])
    for name, options, how in cases:
        small, large = best(*(convert(source, *options) for source in sources[name]))
        yield f"{GROWTH} times the {name}{how}", large.ms, small.ms, "ms", GROWTH_TARGET


# A photograph shown many times costs little more than once: its image is made once.
SHOWINGS, SHOWINGS_TARGET = 200, 10


def photograph_comparisons(programs, folder):
    picture = documents.photograph()
    once, often = (documents.shown_photograph(folder / f"photograph{count}", count, picture)
                   for count in (1, SHOWINGS))
    one, many = best(*([programs / "pagewright", source, "-o", "out.htm"] for source in (once, often)))
    yield f"{SHOWINGS} showings of a photograph / 1", many.ms, one.ms, "ms", SHOWINGS_TARGET


# A sheet that shows four million cells costs per cell at most this much more than the ledger.
REPEATED_ROWS, LEDGER_CELLS = 1_048_553, 5_000 * documents.SHEET_COLUMNS
REPEATED_TARGET = 1.5


def repeated_sheet_cost(programs, source, ledger):
    """Gives the cost per cell of the repeated sheet and of the ledger, in nanoseconds."""
    cells = REPEATED_ROWS * len(documents.REPEATED_WORDS)
    repeated, sheet = best(*([programs / "pagewright", path, "-o", "out.htm"]
                             for path in (source, ledger)))
    yield ("repeated sheet / sheet, per cell", repeated.ms * 1e6 / cells,
           sheet.ms * 1e6 / LEDGER_CELLS, "ns", REPEATED_TARGET)


# Split, the sheet holds its pages until it writes them, and little more: its peak is at most that
# of the whole export and this many times the pages, and all of it stays under the process's bound.
SPLIT_PAGES_TARGET, PROCESS_MIB = 1.25, 1024


def repeated_split_cost(programs, source):
    """Gives the peak of the split repeated sheet, and what it adds to the whole export's."""
    whole, split = best(*([programs / "pagewright", source, "-o", "out.htm", *options]
                          for options in ((), SPLIT)))
    yield "split repeated sheet, peak", split.mib, PROCESS_MIB, "MiB", 1
    yield ("split repeated sheet, added / pages", split.mib - whole.mib, split.pages_mib,
           "MiB", SPLIT_PAGES_TARGET)


def main():
    all_met = True
    with tempfile.TemporaryDirectory() as folder:
        sources = write_documents(Path(folder))
        programs = Path(sys.argv[1]).resolve()
        print(f"{'':{LABEL_WIDTH}}{'measured':>12}{'against':>12}{'ratio':>7}{'target':>8}")
        repeated = documents.repeated_sheet(Path(folder) / "repeated", REPEATED_ROWS)
        grids = documents.grids_template(Path(folder) / "grids.htm")
        figures = chain(comparisons(programs, sources, grids),
                        repeated_sheet_cost(programs, repeated, sources["sheet"][0]),
                        repeated_split_cost(programs, repeated),
                        photograph_comparisons(programs, Path(folder)))
        for label, figure, base, unit, target in figures:
            met = figure <= target * base
            all_met &= met
            print(f"{label:{LABEL_WIDTH}}{figure:8.0f} {unit:3}{base:8.0f} {unit:3}"
                  f"{figure / base:7.2f}{target:8}{'' if met else '  missed'}", flush=True)
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
