# SPDX-License-Identifier: GPL-3.0-or-later
"""The exported program tables hold what the tests rely on: every control
the tests address can be found by its group, name and role alone, Tab visits
each of them once, each group has its button and result box, and every text
decoded (nothing lost to a wrong byte on the way)."""

import collections
import unittest

import main_window as mw
import program_tables as pt


class ProgramTablesTest(unittest.TestCase):
    def test_every_addressed_control_is_found_by_group_name_and_role_alone(self):
        seen = collections.Counter(mw.CONTROLS.values())
        twice = [k for k, v in mw.CONTROLS.items() if seen[v] > 1]
        self.assertEqual(twice, [], "controls that AT-SPI cannot tell apart")
        self.assertEqual(len({c["id"] for c in pt.controls()}), len(pt.controls()))
        for identifier, (group, name, role, _) in mw.CONTROLS.items():
            with self.subTest(control=identifier):
                self.assertTrue(group and name and role)

    def test_tab_visits_every_box_and_button_once(self):
        stops = pt.tab_sequence()
        self.assertEqual(sorted(stops), sorted(mw.CONTROLS))

    def test_each_group_has_one_button_and_one_result_box(self):
        for group in pt.groups():
            members = [c for c in pt.controls() if c["group"] == group["id"]]
            with self.subTest(group=group["title"]):
                self.assertEqual(len([c for c in members if c["kind"] == "push button"]), 1)
                self.assertEqual(len([c for c in members if c["rule"] == mw.RESULT]), 1)

    def test_every_text_is_there_and_decoded(self):
        for text in pt.displayed_texts():
            with self.subTest(text=text):
                self.assertNotIn("\ufffd", text)
        # Texts a screen reader or a test looks up may not be empty.
        required = [pt.title(w) for w in ("MainWindow", "FormulaWindow", "AboutWindow")]
        required += list(pt.messages().values()) + pt.captions()
        required += [pt.ok_button(), pt.startup_error()["caption"], pt.startup_error()["text"]]
        required += [line for lines in pt.tooltips().values() for line in lines]
        self.assertTrue(all(required), required)
        self.assertTrue(pt.tooltips())
        self.assertLessEqual(set(pt.tooltips()), set(mw.CONTROLS))
        self.assertIn(pt.message("kResultTitle"), pt.captions())

    def test_the_ok_word_is_qts_chinese_one_when_its_catalogue_is_there(self):
        # The exporter loads Qt's catalogue as the program does; without it
        # Qt keeps its English word.
        english = pt.ok_button() in ("OK", "&OK")
        self.assertEqual(english, not pt.load()["qt"]["chinese_catalogue"], pt.ok_button())


if __name__ == "__main__":
    unittest.main()
