#!/usr/bin/env python3
"""Writes the year groups of the automatic's tests: choices drawn by subject popularity and
the usual combination rules of an upper school (not along any blocking), courses by demand,
some fixed in their blocks, advanced courses over two blocks, teachers with several courses
and, in one of them, students with more choices than blocks.

    tools/jahrgaenge/erzeuge.py <folder>
    tools/jahrgaenge/erzeuge.py --reihe <count> <folder>   many more, of every shape
    tools/jahrgaenge/erzeuge.py --formen <folder>          the year groups of unusual shapes

The series draws each year group from its own seed: EF, Q1 or Q2, 60-200 students, 10-16
blocks, with or without teachers with several courses, fixed courses, a few students with
more choices than blocks and subjects whose demand is shifted up or down.

The bounds of each year group are written beside it: the spread lower bound from the
numbers alone; the students with a clash from the witness blocking that a file may carry
(the bench of the automatic writes one with TESSERA_ZEUGEN set)."""
import math
import random
import sys


def ziehe(rng, gewichte, ausser=()):
    kand = [(f, w) for f, w in gewichte if f not in ausser]
    summe = sum(w for _, w in kand)
    x = rng.random() * summe
    for f, w in kand:
        x -= w
        if x <= 0:
            return f
    return kand[-1][0]


def ef_wahlen(rng, extra=0):
    """An EF student: German, maths, English, Sport; a second foreign language; an arts
    subject; religion or philosophy; two or three sciences; two or three social sciences."""
    w = ["D", "M", "E", "SP"]
    w.append(ziehe(rng, [("F", 4), ("L", 3), ("S", 5)]))
    w.append(ziehe(rng, [("KU", 5), ("MU", 3), ("LI", 1)]))
    w.append(ziehe(rng, [("KR", 4), ("ER", 3), ("PL", 4)]))
    nat = [("BI", 8), ("CH", 4), ("PH", 4), ("IF", 2)]
    w.append(ziehe(rng, nat[:3], w))
    for _ in range(1 + (1 if rng.random() < 0.35 else 0)):
        w.append(ziehe(rng, nat, w))
    ges = [("GE", 6), ("EK", 4), ("SW", 5), ("PA", 3)]
    # Twelve at most: one more social science only beside two sciences.
    for _ in range(2 + (1 if len(w) < 10 and rng.random() < 0.4 else 0)):
        w.append(ziehe(rng, ges, w))
    alle = [("F", 1), ("L", 1), ("S", 1), ("KU", 1), ("MU", 1), ("BI", 2), ("CH", 2), ("PH", 2),
            ("IF", 2), ("GE", 2), ("EK", 2), ("SW", 2), ("PA", 2)]
    for _ in range(extra):
        w.append(ziehe(rng, alle, w))
    return w


LK_FAECHER = [("D", 8), ("E", 8), ("M", 7), ("BI", 8), ("GE", 4), ("SW", 3), ("EK", 3),
              ("CH", 2), ("PH", 2), ("KU", 2), ("S", 2), ("F", 1)]


def q1_wahlen(rng):
    """A Q1 student: two advanced courses (one of them German, maths, a foreign language or a
    science), German, maths, a foreign language, Sport, religion or philosophy, a science, a
    social science and an arts subject among the basic courses."""
    while True:
        lk1 = ziehe(rng, LK_FAECHER)
        lk2 = ziehe(rng, LK_FAECHER, [lk1])
        if {lk1, lk2} & {"D", "M", "E", "F", "S", "BI", "CH", "PH"}:
            break
    w = [lk1 + "L", lk2 + "L"]
    lks = {lk1, lk2}
    for f in ["D", "M", "SP"]:
        if f not in lks:
            w.append(f)
    if not lks & {"E", "F", "S"}:
        w.append(ziehe(rng, [("E", 12), ("F", 1), ("S", 2)]))
    w.append(ziehe(rng, [("KR", 4), ("ER", 3), ("PL", 4)]))
    nat = [("BI", 6), ("CH", 3), ("PH", 3), ("IF", 2)]
    if not lks & {"BI", "CH", "PH"}:
        w.append(ziehe(rng, nat, lks))
    ges = [("GE", 5), ("EK", 3), ("SW", 4), ("PA", 3)]
    if not lks & {"GE", "SW", "EK"}:
        w.append(ziehe(rng, ges, lks))
    if "KU" not in lks:
        w.append(ziehe(rng, [("KU", 5), ("MU", 3), ("LI", 2)]))
    # Up to ten courses: 34 hours with two advanced courses.
    while len(w) < 10:
        w.append(ziehe(rng, nat + ges + [("E", 1)], [x.rstrip("L") for x in w] + w))
    return w


def schreibe(pfad, titel, bloecke, schueler, ziel, fest, zweiBloecke, lehrer, rng, rahmen,
             jahrgang=None):
    nachfrage = {}
    for w in schueler:
        for f in w:
            nachfrage[f] = nachfrage.get(f, 0) + 1
    kurse = []  # (subject, number, elements)
    for f in sorted(nachfrage):
        z = ziel * (1.1 if f in zweiBloecke else 1.0)
        k = max(1, round(nachfrage[f] / z))
        for n in range(1, k + 1):
            kurse.append((f, n, 2 if f in zweiBloecke else 1))
    # Spread bound: a subject whose students do not divide evenly among its courses.
    mehrere = [f for f in nachfrage if sum(1 for k in kurse if k[0] == f) > 1]
    ungleich = [f for f in mehrere if nachfrage[f] % sum(1 for k in kurse if k[0] == f) != 0]
    zeilen = [f"# {titel}",
              f"Jahrgang {jahrgang or ('EF' if 'EF' in titel else 'Q1')} Kursmodus 1",
              f"Rahmen {rahmen[0]} {rahmen[1]}",
              f"Bloecke 0 {bloecke}"]
    # Teachers: two or three courses each, mostly of one subject.
    lehrerVon = {}
    if lehrer == "lk":
        # Each advanced subject's parallel courses with one teacher, who also has basic courses.
        nr = 0
        for f, n, e in kurse:
            if e == 2 and n == 2 and (f, 1) in lehrerVon:
                lehrerVon[(f, n)] = lehrerVon[(f, 1)]
                continue
            nr += 1
            lehrerVon[(f, n)] = f"L{nr:02d}"
        lehrerLk = sorted({lehrerVon[(f, n)] for f, n, e in kurse if e == 2})
        for f, n, e in kurse:
            if e == 1 and rng.random() < 0.5:
                lehrerVon[(f, n)] = rng.choice(lehrerLk)
    elif lehrer:
        frei = []
        nr = 0
        for f, n, e in kurse:
            if frei and rng.random() < 0.3:
                lehrerVon[(f, n)] = frei.pop(rng.randrange(len(frei)))
                continue
            nr += 1
            name = f"L{nr:02d}"
            lehrerVon[(f, n)] = name
            for _ in range(rng.choice([1, 1, 2])):
                frei.append(name)
    festBlock = {}
    for (f, n), b in fest.items():
        festBlock[(f, n)] = b
    for f, n, e in kurse:
        for teil in range(e):
            z = f"Kurs {f} 0 {n}"
            if (f, n) in lehrerVon:
                z += f" L={lehrerVon[(f, n)]}"
            if (f, n) in festBlock and teil == 0:
                z += f" B={festBlock[(f, n)]}"
            zeilen.append(z)
    for w in schueler:
        zeilen.append("Schueler " + " ".join(f"{f}:0" for f in w))
    mehr = sum(1 for w in schueler if sum(2 if f in zweiBloecke else 1 for f in w) > bloecke)
    zeilen.append(f"Schranke Konflikte {mehr} SpreizungMax {1 if ungleich else 0} "
                  f"SpreizungMittel {len(ungleich) / max(1, len(mehrere)):.4f}")
    with open(pfad, "w") as out:
        out.write("\n".join(zeilen) + "\n")
    print(pfad, len(schueler), "Schüler,", len(kurse), "Kurse in",
          sum(k[2] for k in kurse), "Elementen,", bloecke, "Blöcke; zu viele Wahlen:", mehr)


def q2_wahlen(rng):
    """A Q2 student: as in Q1, with up to two basic courses fewer, eight at least."""
    w = q1_wahlen(rng)
    for _ in range(2):
        frei = [f for f in w[2:] if f not in ("D", "M", "SP", "E", "F", "S", "KR", "ER", "PL")]
        if len(w) > 8 and frei and rng.random() < 0.6:
            w.remove(rng.choice(frei))
    return w


def verschobene(rng, wahl, n, extra=0):
    """Students of a year group in which one or two subjects are more or less popular than
    usual: a drawn choice of such a subject is drawn again (less) or another choice gives way
    to it (more)."""
    alle = ["F", "L", "S", "KU", "MU", "LI", "BI", "CH", "PH", "IF", "GE", "EK", "SW", "PA", "PL"]
    weniger = set(rng.sample(alle, rng.randint(0, 2)))
    mehr = set(rng.sample([f for f in alle if f not in weniger], rng.randint(0, 2)))
    out = []
    for _ in range(n):
        w = wahl(rng)
        for _ in range(3):
            if not weniger & set(w):
                break
            w = wahl(rng)
        for f in mehr:
            ersetzbar = [x for x in w if x in alle and x not in mehr and not x.endswith("L")]
            if f not in w and ersetzbar and rng.random() < 0.3:
                w[w.index(rng.choice(ersetzbar))] = f
        out.append(w)
    return out, sorted(weniger), sorted(mehr)


def reihe(anzahl, ordner):
    for nr in range(anzahl):
        rng = random.Random(68000 + nr)
        art = ["EF", "Q1", "Q2"][nr % 3]
        n = rng.randint(60, 200)
        wahl = {"EF": ef_wahlen, "Q1": q1_wahlen, "Q2": q2_wahlen}[art]
        schueler, weniger, mehr = verschobene(rng, wahl, n)
        lks = {f for w in schueler for f in w if f.endswith("L") and f != "L"}
        zwei = lks if art != "EF" else set()
        breite = sorted(sum(2 if f in zwei else 1 for f in w) for w in schueler)
        # Blocks for all but the widest few, 10 to 16.
        anteil = rng.choice([0.9, 0.97, 1.0])
        bloecke = max(10, min(16, breite[int(anteil * (len(breite) - 1))] + rng.randint(0, 3)))
        viele = rng.choice([0, 0, 1, 2, 3, 5])
        extra = 0
        for _ in range(viele):
            w = ef_wahlen(rng, extra=3) if art == "EF" else wahl(rng)
            while sum(2 if f in zwei else 1 for f in w) <= bloecke:
                zusatz = [f for f in ["BI", "CH", "PH", "IF", "GE", "EK", "SW", "PA", "KU", "MU"] if f not in w]
                w.append(rng.choice(zusatz))
            schueler.append(w)
            extra += 1
        fest = {}
        kandidaten = [("SP", 1), ("SP", 2), ("PL", 1), ("KR", 1), ("ER", 1), ("SP", 3)]
        freieBloecke = list(range(1, bloecke + 1))
        rng.shuffle(freieBloecke)
        for k in rng.sample(kandidaten, rng.randint(0, 3)):
            if any(k[0] == f[0] for f in fest):
                continue
            fest[k] = freieBloecke.pop()
        lehrer = rng.random() < 0.5
        ziel = rng.randint(17, 25)
        rahmen = (rng.choice([6, 8, 10]), rng.choice([26, 28, 30, 32]))
        titel = (f"{art} Reihe {nr}: {len(schueler)} Schüler, {bloecke} Blöcke, {extra} mit zu vielen Wahlen, "
                 f"{'Lehrer, ' if lehrer else ''}fest {sorted(fest.items())}, weniger {weniger}, mehr {mehr}")
        schreibe(f"{ordner}/reihe_{nr:03d}_{art.lower()}.txt", titel, bloecke, schueler, ziel,
                 fest, zwei, lehrer, rng, rahmen, jahrgang=art)


def formen(ordner):
    """Year groups of shapes a school makes by hand: a Q1 that lost a block and whose three
    fixed Sport courses share one, so most students must use it; a Q1 whose teachers hold
    parallel advanced courses; an EF with a fifth of its students gone; an EF with two courses
    fixed in chosen blocks; an EF of 300 students; an EF with three students who chose one
    subject more than there are blocks."""
    rng = random.Random(7613)
    q1 = [q1_wahlen(rng) for _ in range(137)]
    lks = {f for w in q1 for f in w if f.endswith("L") and f != "L"}
    schreibe(f"{ordner}/jahrgang_q1_sportblock.txt",
             "Q1: 137 Schüler, 13 Blöcke (einer gestrichen), drei Sportkurse fest in einem Block",
             13, q1, 22, {("SP", 1): 5, ("SP", 2): 5, ("SP", 3): 5}, lks, False, random.Random(3),
             (8, 30))
    rng = random.Random(7614)
    q1 = [q1_wahlen(rng) for _ in range(142)]
    lks = {f for w in q1 for f in w if f.endswith("L") and f != "L"}
    schreibe(f"{ordner}/jahrgang_q1_lehrer_lk.txt",
             "Q1: 142 Schüler, 14 Blöcke, Lehrer mit parallelen Leistungskursen",
             14, q1, 22, {("SP", 1): 3}, lks, "lk", random.Random(4), (8, 30))
    rng = random.Random(7615)
    ef = [ef_wahlen(rng) for _ in range(150)]
    fest = {("SP", 1): 2, ("SP", 2): 6, ("PL", 1): 9}
    weg = set(random.Random(7616).sample(range(len(ef)), len(ef) // 5))
    schreibe(f"{ordner}/jahrgang_ef_fuenftel_weg.txt",
             "EF: 150 Schüler, 12 Blöcke, ein Fünftel der Schüler gestrichen",
             12, [w for i, w in enumerate(ef) if i not in weg], 21, fest, set(), False, rng, (8, 28))
    schreibe(f"{ordner}/jahrgang_ef_fest.txt",
             "EF: 150 Schüler, 12 Blöcke, zwei Kurse fest in gewählten Blöcken",
             12, ef, 21, {**fest, ("BI", 2): 6, ("E", 1): 11}, set(), False, rng, (8, 28))
    gross = ef + [ef_wahlen(rng) for _ in range(150)]
    # Courses of 24 on average: no subject needs more courses than there are blocks.
    schreibe(f"{ordner}/jahrgang_ef_300.txt", "EF: 300 Schüler, 12 Blöcke",
             12, gross, 24, fest, set(), False, rng, (8, 30))
    drei = list(ef)
    for _ in range(3):
        w = ef_wahlen(rng, extra=1)
        while len(w) < 13:
            w.append(ziehe(rng, [("BI", 2), ("CH", 2), ("PH", 2), ("IF", 2), ("GE", 2), ("EK", 2),
                                 ("SW", 2), ("PA", 2), ("KU", 1), ("MU", 1)], w))
        drei.append(w[:13])
    schreibe(f"{ordner}/jahrgang_ef_drei_zuviel.txt",
             "EF: dieselben 150 und 3 Schüler mit 13 Wahlen für 12 Blöcke",
             12, drei, 21, fest, set(), False, rng, (8, 28))


def main():
    if sys.argv[1] == "--reihe":
        reihe(int(sys.argv[2]), sys.argv[3])
        return
    if sys.argv[1] == "--formen":
        formen(sys.argv[2])
        return
    ordner = sys.argv[1]
    rng = random.Random(6812)
    ef = [ef_wahlen(rng) for _ in range(148)]
    fest = {("SP", 1): 1, ("SP", 2): 4, ("PL", 1): 7}
    schreibe(f"{ordner}/jahrgang_ef.txt", "EF: 148 Schüler, 12 Blöcke, Sport und Philosophie teils fest",
             12, ef, 21, fest, set(), False, rng, (8, 28))
    viele = ef + [ef_wahlen(rng, extra=3) for _ in range(5)]
    schreibe(f"{ordner}/jahrgang_ef_viele.txt",
             "EF: dieselben und 5 Schüler mit 14 Wahlen für 12 Blöcke", 12, viele, 21, fest, set(),
             False, rng, (8, 28))
    rng = random.Random(6813)
    q1 = [q1_wahlen(rng) for _ in range(146)]
    lks = {f for w in q1 for f in w if f.endswith("L") and f != "L"}
    fest = {("SP", 1): 2, ("KR", 1): 9}
    schreibe(f"{ordner}/jahrgang_q1.txt",
             "Q1: 146 Schüler, 14 Blöcke, Leistungskurse über zwei Blöcke, Sport und Religion teils fest",
             14, q1, 22, fest, lks, False, random.Random(1), (8, 30))
    schreibe(f"{ordner}/jahrgang_q1_lehrer.txt",
             "Q1: dieselben mit Lehrern, die mehrere Kurse haben", 14, q1, 22, fest, lks, True,
             random.Random(2), (8, 30))


if __name__ == "__main__":
    main()
