#!/usr/bin/env python3
"""Checks the project's documents against the tree they describe.

    tools/check_docs.py [--links-only] [--root DIR] [--include DIR] [FILE.md...]

Without FILE arguments it checks README.md, docs/*.md, examples/README.md
and examples/*/README.md of the tree, or of DIR with --root: an unpacked
package's documents folder, checked as the tree is.

1. Links: every relative link and image (Markdown or HTML) names a file or
   folder that exists inside the tree (or DIR), and every #anchor names a
   heading of the target document, spelt as GitHub spells heading anchors.
2. C++ blocks: every ```cpp block is either a whole program (it defines
   `int main`) or is marked as a fragment by the line `<!-- fragment -->`
   just before its fence. Each whole program is compiled with
   $CXX (default c++) -std=c++17 -Wall -Wextra -Wpedantic -Werror against
   the tree's headers (or those in the folder --include names), and run;
   it must exit with status 0.
3. Copies: a block whose fence is preceded by `<!-- file: PATH -->` must be
   the file PATH (relative to the document) byte for byte, so an example
   shown in a document is the one that the tests build.

Exits with status 1 and one line per fault when anything fails.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# The tree, or the folder --root names; headers from INCLUDE.
ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
INCLUDE = ROOT
ROOT_OF_TREE = ROOT
FENCE = re.compile(r"^(```+|~~~+)\s*([\w+-]*)")
MARKER = re.compile(r"^<!--\s*(fragment|file:\s*(\S+))\s*-->\s*$")
MD_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REF_DEF = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*\"([^\"]+)\"",
                       re.IGNORECASE)
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
HTML_ID = re.compile(r"<a\b[^>]*\b(?:id|name)\s*=\s*\"([^\"]+)\"", re.IGNORECASE)
CODE_SPAN = re.compile(r"(`+)(.+?)\1")


def default_documents():
    docs = [os.path.join(ROOT, "README.md")]
    if os.path.isfile(os.path.join(ROOT, "examples", "README.md")):
        docs.append(os.path.join(ROOT, "examples", "README.md"))
    docs_dir = os.path.join(ROOT, "docs")
    if os.path.isdir(docs_dir):
        docs += sorted(os.path.join(docs_dir, f) for f in os.listdir(docs_dir)
                       if f.endswith(".md"))
    examples = os.path.join(ROOT, "examples")
    if os.path.isdir(examples):
        for name in sorted(os.listdir(examples)):
            readme = os.path.join(examples, name, "README.md")
            if os.path.isfile(readme):
                docs.append(readme)
    return docs


def parse(path):
    """Returns (prose lines with their numbers, code blocks).

    A code block is a dict: language, first line number, text, marker."""
    prose, blocks = [], []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    block = None
    marker = None
    for number, line in enumerate(lines, 1):
        if block is not None:
            if line.startswith(block["fence"]) and not line.strip(
                    block["fence"][0]).strip():
                blocks.append(block)
                block = None
            else:
                block["lines"].append(line)
            continue
        fence = FENCE.match(line)
        if fence:
            block = {"fence": fence.group(1), "language": fence.group(2),
                     "line": number, "lines": [], "marker": marker}
            marker = None
            continue
        found = MARKER.match(line.strip())
        if found:
            marker = ("fragment", None) if found.group(1) == "fragment" else (
                "file", found.group(2))
        elif line.strip():
            marker = None
        # Indented code blocks hold no links.
        if not line.startswith("    "):
            prose.append((number, line))
    if block is not None:
        raise SystemExit(f"{path}:{block['line']}: code block never closed")
    return prose, blocks


def github_slug(text):
    """The anchor GitHub gives a heading: the text without markup, lower
    case, punctuation other than '-' and '_' removed, blanks as '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # links: text only
    text = re.sub(r"<[^>]+>", "", text)  # HTML tags
    text = text.replace("`", "").lower()
    text = "".join(c for c in text if c.isalnum() or c in "-_ ")
    return text.replace(" ", "-")


anchor_cache = {}


def anchors(path):
    if path not in anchor_cache:
        seen = {}
        result = set()
        prose, _ = parse(path)
        for _, line in prose:
            for found in HTML_ID.finditer(line):
                result.add(found.group(1))
            heading = HEADING.match(line)
            if not heading:
                continue
            slug = github_slug(heading.group(2))
            count = seen.get(slug, 0)
            seen[slug] = count + 1
            result.add(slug if count == 0 else f"{slug}-{count}")
        anchor_cache[path] = result
    return anchor_cache[path]


def check_links(path, faults):
    prose, _ = parse(path)
    checked = 0
    for number, line in prose:
        text = CODE_SPAN.sub("", line)
        targets = [m.group(1) for m in MD_LINK.finditer(text)]
        targets += [m.group(1) for m in HTML_LINK.finditer(text)]
        ref = REF_DEF.match(text)
        if ref:
            targets.append(ref.group(1))
        for target in targets:
            if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
                continue  # an absolute URL: not this tree's to check
            checked += 1
            where = f"{os.path.relpath(path, ROOT)}:{number}"
            file_part, _, anchor = target.partition("#")
            linked = (os.path.normpath(os.path.join(os.path.dirname(path),
                                                    file_part))
                      if file_part else path)
            if os.path.commonpath([linked, ROOT]) != ROOT:
                faults.append(f"{where}: link to {target}: outside "
                              f"{ROOT}")
                continue
            if not os.path.exists(linked):
                faults.append(f"{where}: link to {target}: no such file")
                continue
            if anchor:
                if not linked.endswith(".md") or os.path.isdir(linked):
                    faults.append(f"{where}: link to {target}: an anchor "
                                  "in a file that is no Markdown document")
                elif anchor not in anchors(linked):
                    faults.append(f"{where}: link to {target}: "
                                  f"{os.path.relpath(linked, ROOT)} has no "
                                  f"heading with the anchor #{anchor}")
    return checked


def check_blocks(path, work, faults, compile_programs):
    _, blocks = parse(path)
    programs = copies = 0
    cxx = os.environ.get("CXX", "c++")
    for index, block in enumerate(blocks):
        where = f"{os.path.relpath(path, ROOT)}:{block['line']}"
        text = "\n".join(block["lines"]) + "\n"
        kind, copied = block["marker"] or (None, None)
        if kind == "file":
            copies += 1
            source = os.path.normpath(os.path.join(os.path.dirname(path),
                                                   copied))
            try:
                with open(source, encoding="utf-8") as f:
                    if f.read() != text:
                        faults.append(f"{where}: the block differs from "
                                      f"{copied}")
            except OSError as error:
                faults.append(f"{where}: {copied}: {error.strerror}")
        if block["language"] not in ("cpp", "c++"):
            continue
        if kind == "fragment":
            continue
        if not re.search(r"\bint\s+main\s*\(", text):
            faults.append(f"{where}: a C++ block that is no whole program "
                          "(no int main) and not marked <!-- fragment -->")
            continue
        programs += 1
        if not compile_programs:
            continue
        source = os.path.join(work, f"block{index}.cpp")
        program = os.path.join(work, f"block{index}")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        build = subprocess.run(
            [cxx, "-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
             "-I", INCLUDE, source, "-o", program],
            capture_output=True, text=True)
        if build.returncode != 0:
            faults.append(f"{where}: the program does not compile:\n"
                          + build.stderr.rstrip())
            continue
        try:
            run = subprocess.run([program], capture_output=True, text=True,
                                 timeout=60, cwd=work)
        except subprocess.TimeoutExpired:
            faults.append(f"{where}: the program did not end within 60 s")
            continue
        if run.returncode != 0:
            faults.append(f"{where}: the program exits with status "
                          f"{run.returncode}:\n{run.stdout}{run.stderr}".rstrip())
    return programs, copies


def main(argv):
    global ROOT, INCLUDE
    compile_programs = "--links-only" not in argv
    paths = []
    arguments = iter(argv)
    for argument in arguments:
        if argument in ("--root", "--include"):
            folder = next(arguments, None)
            if folder is None or not os.path.isdir(folder):
                raise SystemExit(f"{argument} needs a folder, not {folder}")
            if argument == "--root":
                ROOT = os.path.realpath(folder)
                INCLUDE = ROOT if INCLUDE == ROOT_OF_TREE else INCLUDE
            else:
                INCLUDE = os.path.realpath(folder)
        elif argument == "--links-only":
            continue
        elif argument.startswith("--"):
            raise SystemExit(f"unknown option {argument}")
        else:
            paths.append(os.path.realpath(argument))
    paths = paths or default_documents()
    faults = []
    links = programs = copies = 0
    work = tempfile.mkdtemp(prefix="zarnik-docs.")
    try:
        for path in paths:
            links += check_links(path, faults)
            found_programs, found_copies = check_blocks(path, work, faults,
                                                        compile_programs)
            programs += found_programs
            copies += found_copies
    finally:
        shutil.rmtree(work)
    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    print(f"docs: {len(paths)} documents, {links} relative links, "
          f"{programs} whole programs "
          f"{'compiled and run' if compile_programs else 'found'}, "
          f"{copies} copies of files compared; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
