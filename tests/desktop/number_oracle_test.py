# SPDX-License-Identifier: GPL-3.0-or-later
"""The number oracle command through its Python wrapper, on what the desktop
walk never types: texts beyond ASCII, line breaks, the empty text, the
special values, long input, and questions it cannot read."""

import unittest

from number_oracle import NumberOracle, OracleError


class NumberOracleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.oracle = NumberOracle()

    @classmethod
    def tearDownClass(cls):
        cls.oracle.close()

    def test_rewriting_of_a_dimension_box(self):
        # text typed or pasted, what leaving the box must leave in it
        cases = [
            ("", ""),
            ("0", ""),
            ("-0", ""),
            ("007.50", "7.5"),
            (" \t12abc", "12"),
            ("0.1", "0.1"),
            ("1234567890123456", "1.234567890123e+015"),
            ("-0.000012345", "-1.2345e-005"),
            ("2.5d3", "2500"),
            ("1e999", "1.#INF"),
            ("-1.#INF", "-1.#INF"),
            ("1" * 100_000, "1.#INF"),
            # Beyond ASCII the number ends: full-width digits are not
            # folded, a character GBK lacks and an invisible one end it too.
            ("１２", ""),
            ("12３", "12"),
            ("1😀2", "1"),
            ("1\u00ad2", "1"),
            # A pasted line break crosses the pipe inside the text.
            ("5\n6", "5"),
            ("5\r\n", "5"),
        ]
        for text, expected in cases:
            with self.subTest(text=text[:20]):
                self.assertEqual(self.oracle.rewritten(text), expected)

    def test_number_text_style_of_a_result_box(self):
        cases = [
            ("31.4", True),
            ("31.40", False),
            ("3.14159", True),
            ("3.141593", False),  # seven significant digits
            ("999999", True),
            ("1000000", False),
            ("1e+006", True),
            ("0.0001", True),
            ("0.00001", False),
            ("1e-005", True),
            ("1e-5", False),
            ("0", True),
            ("-0", False),
            ("", False),
            ("1.#INF", True),
            ("-1.#INF", True),
            ("1.#QNAN", True),
            ("1.#QNAN0", False),
            ("３１.４", False),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(self.oracle.in_number_text_style(text), expected)

    def test_a_question_it_cannot_read_is_answered_and_the_next_one_too(self):
        for verb, data in (("rewrite", "3"), ("rewrite", "zz"), ("guess", "00")):
            with self.subTest(question=f"{verb} {data}"):
                self.oracle.process.stdin.write(f"{verb} {data}\n".encode("ascii"))
                self.oracle.process.stdin.flush()
                self.assertTrue(self.oracle.process.stdout.readline().startswith(b"error "))
        with self.assertRaises(OracleError):
            self.oracle.ask("guess", b"1")
        # Upper-case hexadecimal, and the command still answers after errors.
        self.assertEqual(self.oracle.ask("rewrite", b"").strip(), "")
        self.oracle.process.stdin.write(b"rewrite 3130\n")
        self.oracle.process.stdin.flush()
        self.assertEqual(self.oracle.process.stdout.readline(), b"10\n")
        self.oracle.process.stdin.write(b"style 3331ABCD\n")
        self.oracle.process.stdin.flush()
        self.assertEqual(self.oracle.process.stdout.readline(), b"no\n")


if __name__ == "__main__":
    unittest.main()
