#!/usr/bin/env python3
"""The text check finds operator texts outside the catalogues, and only those."""
import pathlib
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parents[1] / "tools" / "check_texts.py"


def run(*folders):
    result = subprocess.run([sys.executable, str(CHECK), str(HERE / "fixture"), *folders],
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout.splitlines()


class CheckTexts(unittest.TestCase):
    def test_a_widget_with_its_own_chinese_and_english_texts_fails(self):
        status, lines = run("widget")
        self.assertEqual(status, 1)
        findings = [line for line in lines if line.startswith("widget/")]
        self.assertEqual(findings, [
            'widget/StrayWindow.cpp:6: Chinese text outside a catalogue: "開始新的一局"',
            "widget/StrayWindow.cpp:7: tr() outside a catalogue",
            'widget/StrayWindow.cpp:7: English sentence shown to the operator: '
            '"Start a new game"',
            'widget/StrayWindow.cpp:9: English sentence shown to the operator: '
            '"the game could not be started"',
        ])

    def test_texts_from_a_catalogue_comments_names_and_faults_pass(self):
        status, lines = run("clean")
        self.assertEqual((status, lines), (0, ["every operator text is in a catalogue"]))


if __name__ == "__main__":
    unittest.main()
