#!/usr/bin/env python3
"""Finds texts the operator reads that sit outside the message catalogues.

Every text the programs show is written in a catalogue: a source file named *Messages.cpp or
*Texts.cpp, the main window's .ui form or the report's band description. This check reads the
C++ sources of the given folders (comments stripped) and reports, with file and line:
  - a string literal holding Traditional Chinese outside a catalogue;
  - a tr() call outside a catalogue (its text would escape the catalogue);
  - an English sentence (two or more words) in a string literal given to an exception, a
    message box, a widget's text, title, tool tip or status line, anywhere. A std::logic_error
    or std::out_of_range names a fault of the program, not something the operator can act on:
    the shell shows its own sentence for it, with the fault's text only as a detail.
Exit status 1 when it finds any, 0 otherwise.

Usage: check_texts.py ROOT [FOLDER ...]   (default folders: the programs' libraries)
"""
import pathlib
import re
import sys

DEFAULT_FOLDERS = ["app", "shell", "cards", "store", "report", "preview", "caller"]
CATALOGUE = re.compile(r"(Messages|Texts)\.cpp$")
CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
ENGLISH_SENTENCE = re.compile(r"[A-Za-z]{2,}[,;:]? +[A-Za-z]{2,}")
# Calls whose string argument reaches the operator.
SHOWN = re.compile(
    r"(throw\s+(?!std::logic_error|std::out_of_range)[\w:]+|Error|\bsetText|setWindowTitle|setToolTip|setStatusTip|setPlaceholderText"
    r"|showMessage|setLabelText|setInformativeText|addAction|addMenu|QMessageBox::\w+|QLabel"
    r"|QPushButton|QAction|tr)\s*\(\s*(?:QStringLiteral\s*\(\s*|QString::fromUtf8\s*\(\s*)?"
    r"(u8|u|L)?\"((?:[^\"\\\n]|\\.)*)\"")
# A font's family name is data, whatever its script.
FONT_NAME = re.compile(r"(insertSubstitutions|QFont|setFamily)\s*\(\s*(QStringLiteral\s*\(\s*)?$")
LITERAL = re.compile(r"(?:u8|u|U|L)?\"((?:[^\"\\\n]|\\.)*)\"")


def strip_comments(text):
    """The source with comments blanked out, keeping line breaks and string literals."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check_file(path, shown_name):
    findings = []
    text = strip_comments(path.read_text(encoding="utf-8"))
    catalogue = CATALOGUE.search(path.name) is not None
    if not catalogue:
        for m in LITERAL.finditer(text):
            if CJK.search(m.group(1)) and not FONT_NAME.search(text, max(0, m.start() - 60), m.start()):
                findings.append(f"{shown_name}:{line_of(text, m.start())}: Chinese text outside "
                                f"a catalogue: \"{m.group(1)}\"")
        for m in re.finditer(r"(?<![\w:.>])tr\s*\(", text):
            findings.append(f"{shown_name}:{line_of(text, m.start())}: tr() outside a catalogue")
    for m in SHOWN.finditer(text):
        if ENGLISH_SENTENCE.search(m.group(3)) and not CJK.search(m.group(3)):
            findings.append(f"{shown_name}:{line_of(text, m.start())}: English sentence shown to "
                            f"the operator: \"{m.group(3)}\"")
    return findings


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    folders = argv[2:] or DEFAULT_FOLDERS
    findings = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                findings += check_file(path, str(path.relative_to(root)))
    for finding in findings:
        print(finding)
    print(f"{len(findings)} text(s) outside the catalogues" if findings
          else "every operator text is in a catalogue")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
