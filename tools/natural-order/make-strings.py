#!/usr/bin/env python3
"""Writes the realistic texts that the natural-order fixture sorts, one per line, in
UTF-8. The same seed gives the same list.

The shell's compare under Wine reads a digit run into a 32-bit integer, so that a run
beyond 2147483647 sorts by a wrapped value; texts with such runs are left out. Long runs
within that range (leading zeros, ten digits) are in."""
import random
import re
import sys

rng = random.Random(20261213)

LETTERS = "ABCDEFGHKMPQSTUVWXYZ"
WORDS = [
    "Kabel", "kabel", "KABEL", "Klemme", "klemmerække", "Motor", "motorværn", "Relæ", "relæ",
    "Sikring", "Kontaktor", "Kondensator", "Modstand", "Temperaturføler", "Øvre", "øvre", "Ærø",
    "ærø", "Åbenrå", "åben", "Aalborg", "Ändring", "ändring", "Österreich", "Übergang", "über",
    "Straße", "Größe", "Måler", "Mätare", "Löd", "Åsa", "Öl", "Łódź", "łącznik", "Żarówka",
    "Źródło", "Gdańsk", "Ściana", "Étiquette", "étiquette", "Crème", "Façade", "naïve", "Noël",
    "Cable", "cable", "Relay", "Switch", "switch", "Fuse", "Terminal", "Lamp", "Motor's",
    "don't", "PE", "pe", "N", "L1", "Ø-kabel", "zone", "Zone", "ZONE", "Ý", "Ÿ", "æble", "Æble",
    "øl", "Øl", "Yngve", "Zebra", "Ålborg", "Ærlig", "Østergade", "Ægte",
]
UNITS = ["mm²", "mm2", "µF", "uF", "nF", "kΩ", "Ω", "°C", "°F", "V", "kW", "A", "mA", "%", "€", "Hz", "m", "mm"]
PUNCT = list(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") + ["€", "°", "±", "µ", "§", "½", "²", "·", "×", "–", "—", "…"]


def number(low=0, high=99):
    return str(rng.randint(low, high))


def zero_padded():
    value = number(0, 999)
    return "0" * rng.randint(0, 3) + value


def designation_part():
    prefix = rng.choice("=+-")
    letters = "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, 3)))
    text = prefix + letters + (number(0, 120) if rng.random() < 0.9 else zero_padded())
    if rng.random() < 0.2:
        text += rng.choice(":.") + number(1, 24)
    return text


def designation():
    parts = [designation_part() for _ in range(rng.randint(1, 3))]
    text = "".join(parts)
    if rng.random() < 0.1:
        text = text.lower()
    if rng.random() < 0.05:
        text = text.replace("-", " -", 1)
    return text


def part_number():
    shapes = [
        lambda: "PT" + rng.choice(["", " ", "-", "_", "."]) + number(1, 16) + rng.choice([",5", ",25", "", ".5"]),
        lambda: "4NV" + number(1000, 2099) + "-" + number(1, 9) + rng.choice(LETTERS) + rng.choice(LETTERS) + number(10, 49),
        lambda: "7KX2 " + number(100, 999) + "-" + number(1, 9) + rng.choice(LETTERS) + rng.choice(LETTERS) + zero_padded() + "-0" + rng.choice(LETTERS) + "A0",
        lambda: rng.choice(["NORDVOLT ", "Nordvolt ", "nordvolt-", "ELKRAFT ", "Elkraft", "VTX ", "vtx "]) + zero_padded() + rng.choice(["", "-", " "]) + number(0, 9999),
        lambda: "X" + "0" * rng.randint(0, 20) + rng.choice(["0", "1", "7", "2147483647", "2147483646", "1000000000", "999999999"]),
        lambda: rng.choice(LETTERS) + number(0, 9) * rng.randint(5, 10) + rng.choice(["", "-", "a", " "]),
        lambda: zero_padded() + rng.choice(["", "A", "a", "-", " ", ".", ",", "_"]) + number(0, 99),
        lambda: number(1, 9) + rng.choice(["", " ", "-", "/", "x", "X"]) + number(1, 300) + rng.choice(["", " ", "-"]) + rng.choice(UNITS),
    ]
    return rng.choice(shapes)()


def description():
    words = [rng.choice(WORDS) for _ in range(rng.randint(1, 3))]
    text = " ".join(words)
    if rng.random() < 0.6:
        text += rng.choice([" ", ", ", "-", "/", " (", ""]) + rng.choice([
            number(1, 50) + "x" + number(1, 10) + "," + rng.choice("05") + " " + rng.choice(UNITS),
            number(1, 470) + " " + rng.choice(UNITS),
            number(1, 470) + rng.choice(UNITS),
            "±" + number(1, 20) + " %",
            rng.choice(["-", "+", "±"]) + number(0, 40) + rng.choice(["°C", " °C"]),
            number(1, 999) + "," + number(0, 99) + " €",
            "€ " + number(1, 999),
            number(0, 9),
        ])
        if "(" in text:
            text += ")"
    return text


def punctuation_probe():
    # One character against another at the same position, with a digit among them.
    stem = rng.choice(["A", "K", "x", "PT", "Ø", "ab"])
    return stem + rng.choice(PUNCT + list("0123456789") + ["a", "Z", "æ", "ø", "å", "ä", "ö", "é", "ł"]) + rng.choice(["", number(0, 20), "b"])


def fits_32_bits(text):
    return all(int(run) <= 2147483647 for run in re.findall("[0-9]+", text))


def main():
    makers = [(designation, 35), (part_number, 25), (description, 25), (punctuation_probe, 15)]
    texts = set()
    while len(texts) < int(sys.argv[1] if len(sys.argv) > 1 else 3000):
        maker = rng.choices([m for m, _ in makers], weights=[w for _, w in makers])[0]
        text = maker()
        if text and "\t" not in text and fits_32_bits(text):
            texts.add(text)
    for text in sorted(texts):
        print(text)


main()
