#!/usr/bin/env python3
"""Writes the table of tests/core/fit/cas_modeles_predefinis.h: noisy data of every predefined
model kind in each of its forms, and the least-squares values of its parameters computed here
with scipy, independently of the program. The data are made the same way by the C++ side
(abscissas, curve, noise), so only the table's numbers come from this script.

Run by hand (python3 with scipy): python3 modeles_predefinis_reference.py > table.inc
"""
import math
import cmath

import numpy as np
from scipy.optimize import least_squares

MASQUE = (1 << 64) - 1


def bruits(graine, n):
    """Approximately normal values of unit variance: four uniforms of a 64-bit linear
    congruential generator, centred and scaled."""
    etat = graine & MASQUE
    valeurs = []
    for _ in range(n):
        s = 0.0
        for _ in range(4):
            etat = (etat * 6364136223846793005 + 1442695040888963407) & MASQUE
            s += (etat >> 11) * 2.0 ** -53
        valeurs.append((s - 2.0) * math.sqrt(3.0))
    return valeurs


def courbe(genre, r, p, x):
    """The model text of each kind, as the program writes it, with its settings r."""
    tour = 360.0 if r["degre"] else 2 * math.pi
    angle = (lambda a: math.radians(a)) if r["degre"] else (lambda a: a)
    trig = math.cos if r["cosinus"] else math.sin
    db = r["decibel"]
    log = math.log10
    if genre == "mgAffine":
        return p[0] * x + p[1]
    if genre == "mgParabolique":
        return p[0] + p[1] * x + p[2] * x * x
    if genre == "mgSinus":
        return p[0] + p[1] * trig(angle(tour * x / p[2] + p[3]))
    if genre == "mgSinusAmorti":
        return p[0] + p[1] * trig(angle(tour * x / p[2] + p[3])) * math.exp(-x / p[4])
    if genre == "mgSinusDiverge":
        return p[0] + p[1] * trig(angle(tour * x / p[2] + p[3])) * math.exp(x / p[4])
    if genre == "mgQualite":
        return p[0] + p[1] * trig(p[2] * x * math.sqrt(1 - p[3] ** 2) + p[4]) * math.exp(-p[3] * p[2] * x)
    if genre == "mgEchelon":
        # A third value of 0 marks the form starting at zero, y = a(1 - exp(-x/τ)).
        if p[2] == 0:
            return p[0] * (1 - math.exp(-x / p[1]))
        return p[0] + p[1] * math.exp(-x / p[2])
    if genre == "mgPuissance":
        return p[0] * x ** p[1] if x != 0 else 0.0
    if genre == "mgRadio":
        return p[0] * math.exp(-x / p[1])
    if genre == "mgLineaire":
        return p[0] * x
    if genre == "mgHyperbolique":
        return p[0] * x / (p[1] + x)
    if genre in ("mgPasseBas1", "mgPasseHaut1"):
        d = abs(1 + 1j * x / p[1])
        if genre == "mgPasseBas1":
            return p[0] - 20 * log(d) if db else p[0] / d
        return p[0] + 20 * log(x / p[1]) - 20 * log(d) if db else p[0] * x / p[1] / d
    if genre == "mgPasseBande":
        e = x / p[1] - p[1] / x
        d = abs(1 + 1j * e * p[2]) if r["qualite"] else abs(1 + 1j * e / 2 / p[2])
        return p[0] - 20 * log(d) if db else p[0] / d
    if genre in ("mgPasseBas2", "mgPasseHaut2"):
        s2 = (x / p[1]) ** 2
        if r["qualite"]:
            d = abs(1 + 1j * x / p[1] / p[2] - s2)
        else:
            d = abs(1 + 2j * p[2] * x / p[1] - s2)
        if genre == "mgPasseBas2":
            return p[0] - 20 * log(d) if db else p[0] / d
        return p[0] + 40 * log(x / p[1]) - 20 * log(d) if db else p[0] * s2 / d
    if genre == "mgSigmoide":
        return p[0] + (p[1] - p[0]) / (1 + (x / p[2]) ** p[3])
    if genre == "mgGauss":
        return p[0] * math.exp(-(((x - p[1]) / p[2]) ** 2) / 2)
    if genre == "mgLorentz":
        return p[0] / ((x - p[1]) ** 2 + (p[2] / 2) ** 2)
    if genre == "mgLogistique":
        return p[0] / (1 + math.exp((p[1] - x) / p[2]))
    if genre == "mgDoubleExponentielle":
        return p[0] * (1 + math.exp(-x / p[1]) * p[1] / (p[2] - p[1]) + math.exp(-x / p[2]) * p[2] / (p[1] - p[2]))
    raise ValueError(genre)


FILTRES = ("mgPasseBas1", "mgPasseHaut1", "mgPasseBande", "mgPasseBas2", "mgPasseHaut2")


def mesure(genre, r, y, e, absolu=False):
    """A value measured with the error e: gains as ratios over decades are measured to a
    relative precision unless the case says absolute, everything else to an absolute one."""
    return y * (1 + e) if genre in FILTRES and not r["decibel"] and not absolu else y + e


def reglages(cosinus=True, degre=False, qualite=True, decibel=False):
    return {"cosinus": cosinus, "degre": degre, "qualite": qualite, "decibel": decibel}


# name, kind, settings, rows, first abscissa, step, logarithmic sweep, true values, noise
R = reglages
CAS = [
    ("affine", "mgAffine", R(), 30, 0, 0.5, False, [2.5, -1.3], 0.2),
    ("parabole", "mgParabolique", R(), 30, -3, 0.2, False, [1.2, -2.1, 0.7], 0.1),
    ("sinusCosRad", "mgSinus", R(), 121, 0, 0.05, False, [1.5, 2, 2, 0.6], 0.05),
    ("sinusSinRad", "mgSinus", R(cosinus=False), 121, 0, 0.05, False, [1.5, 2, 2, 0.6], 0.05),
    ("sinusCosDeg", "mgSinus", R(degre=True), 121, 0, 0.05, False, [1.5, 2, 2, 35], 0.05),
    ("sinusSinDeg", "mgSinus", R(cosinus=False, degre=True), 121, 0, 0.05, False, [1.5, 2, 2, 35], 0.05),
    ("amortiCosRad", "mgSinusAmorti", R(), 251, 0, 0.02, False, [0.5, 3, 1, 0.4, 2], 0.03),
    ("amortiSinRad", "mgSinusAmorti", R(cosinus=False), 251, 0, 0.02, False, [0.5, 3, 1, 0.4, 2], 0.03),
    ("amortiCosDeg", "mgSinusAmorti", R(degre=True), 251, 0, 0.02, False, [0.5, 3, 1, 25, 2], 0.03),
    ("amortiSinDeg", "mgSinusAmorti", R(cosinus=False, degre=True), 251, 0, 0.02, False, [0.5, 3, 1, 25, 2], 0.03),
    ("divergentCosRad", "mgSinusDiverge", R(), 241, 0, 0.05, False, [0.1, 0.5, 2, 0.3, 6], 0.02),
    ("divergentSinRad", "mgSinusDiverge", R(cosinus=False), 241, 0, 0.05, False, [0.1, 0.5, 2, 0.3, 6], 0.02),
    ("divergentCosDeg", "mgSinusDiverge", R(degre=True), 241, 0, 0.05, False, [0.1, 0.5, 2, 20, 6], 0.02),
    ("divergentSinDeg", "mgSinusDiverge", R(cosinus=False, degre=True), 241, 0, 0.05, False, [0.1, 0.5, 2, 20, 6], 0.02),
    ("pulsationCos", "mgQualite", R(), 251, 0, 0.02, False, [0.5, 3, 2 * math.pi, 0.08, 0.4], 0.03),
    ("pulsationSin", "mgQualite", R(cosinus=False), 251, 0, 0.02, False, [0.5, 3, 2 * math.pi, 0.08, 0.4], 0.03),
    ("pulsationDepuisDegres", "mgQualite", R(cosinus=False, degre=True), 251, 0, 0.02, False,
     [0.5, 3, 2 * math.pi, 0.08, 0.4], 0.03),
    ("echelonMontantDeZero", "mgEchelon", R(), 101, 0, 0.1, False, [5, 2, 0], 0.05),
    ("echelonDescendantDeZero", "mgEchelon", R(), 101, 0, 0.1, False, [-4, 1.2, 0], 0.05),
    ("echelonDescendantDecale", "mgEchelon", R(), 101, 0, 0.1, False, [2, 3, 1.5], 0.03),
    ("echelonMontantDecale", "mgEchelon", R(), 101, 0, 0.05, False, [5, -3, 0.8], 0.03),
    ("puissanceCroissanteDepuisZero", "mgPuissance", R(), 30, 0, 0.25, False, [3, 1.5], 0.1),
    ("puissanceDecroissante", "mgPuissance", R(), 30, 0.5, 0.25, False, [2, -0.7], 0.01),
    ("puissanceNegativeDepuisZero", "mgPuissance", R(), 30, 0, 0.25, False, [-2, 1.3], 0.05),
    ("decroissancePositive", "mgRadio", R(), 60, 0, 0.1, False, [4, 0.8], 0.03),
    ("decroissanceNegative", "mgRadio", R(), 60, 0, 0.1, False, [-3, 1.5], 0.03),
    ("passeBas1Lin", "mgPasseBas1", R(), 401, 0, 0.01, True, [2, 100], 0.01),
    ("passeBas1dB", "mgPasseBas1", R(decibel=True), 401, 0, 0.01, True, [6, 100], 0.1),
    ("passeHaut1Lin", "mgPasseHaut1", R(), 401, 0, 0.01, True, [2, 100], 0.01),
    ("passeHaut1dB", "mgPasseHaut1", R(decibel=True), 401, 0, 0.01, True, [6, 100], 0.1),
    ("passeBandeLinQ", "mgPasseBande", R(), 401, 1, 0.01, True, [2, 1000, 2], 0.01),
    ("passeBandeLinM", "mgPasseBande", R(qualite=False), 401, 1, 0.01, True, [2, 1000, 0.25], 0.01),
    ("passeBandeDbQ", "mgPasseBande", R(decibel=True), 401, 1, 0.01, True, [6, 1000, 2], 0.1),
    ("passeBandeDbM", "mgPasseBande", R(qualite=False, decibel=True), 401, 1, 0.01, True, [6, 1000, 0.25], 0.1),
    ("passeBas2LinQ", "mgPasseBas2", R(), 601, 0, 0.005, True, [1.5, 50, 4], 0.01),
    ("passeBas2DbQ", "mgPasseBas2", R(decibel=True), 601, 0, 0.005, True, [3.5, 50, 0.5], 0.1),
    ("passeBas2LinM", "mgPasseBas2", R(qualite=False), 601, 0, 0.005, True, [1.5, 50, 1], 0.01),
    ("passeBas2DbM", "mgPasseBas2", R(qualite=False, decibel=True), 601, 0, 0.005, True, [3.5, 50, 0.125], 0.1),
    ("passeHaut2LinQ", "mgPasseHaut2", R(), 601, 0, 0.005, True, [1.5, 50, 4], 0.01),
    ("passeHaut2DbQ", "mgPasseHaut2", R(decibel=True), 601, 0, 0.005, True, [3.5, 50, 0.5], 0.1),
    ("passeHaut2LinM", "mgPasseHaut2", R(qualite=False), 601, 0, 0.005, True, [1.5, 50, 1], 0.01),
    ("passeHaut2DbM", "mgPasseHaut2", R(qualite=False, decibel=True), 601, 0, 0.005, True, [3.5, 50, 0.125], 0.1),
    ("michaelisDepuisZero", "mgHyperbolique", R(), 30, 0, 0.25, False, [4, 2], 0.02),
    ("lineaire", "mgLineaire", R(), 30, 0, 0.25, False, [2.5], 0.05),
    ("sigmoideMontante", "mgSigmoide", R(), 201, 0.05, 0.05, False, [1, 5, 3, -5], 0.03),
    ("sigmoideDescendante", "mgSigmoide", R(), 201, 0.05, 0.05, False, [5, 1, 3, -4], 0.03),
    ("gauss", "mgGauss", R(), 201, -5, 0.05, False, [3, 1, 0.7], 0.03),
    ("lorentz", "mgLorentz", R(), 501, -5, 0.02, False, [2, 1, 1], 0.03),
    ("logistiqueMontante", "mgLogistique", R(), 161, 0, 0.05, False, [6, 4, 0.5], 0.05),
    ("logistiqueDescendante", "mgLogistique", R(), 161, 0, 0.05, False, [6, 4, -0.5], 0.05),
    ("doubleExpMontante", "mgDoubleExponentielle", R(), 201, 0, 0.1, False, [3, 1, 4], 0.02),
    ("doubleExpDescendante", "mgDoubleExponentielle", R(), 201, 0, 0.1, False, [-2, 0.5, 3], 0.02),
]
# A band-pass swept over four decades in linear gains with a noise of constant size, which
# buries both tails: twenty draws in each form.
for forme, r, facteur in (("Q", R(), 2), ("M", R(qualite=False), 0.25)):
    for tirage in range(1, 21):
        CAS.append((f"passeBandeBruitAbsolu{forme}{tirage:02d}", "mgPasseBande", r, 81, 1, 0.05, True,
                    [1, 1000, facteur], 0.005, True))


def abscisse(x0, pas, balayage, i):
    return 10.0 ** (x0 + i * pas) if balayage else x0 + i * pas


def main():
    for k, (nom, genre, r, n, x0, pas, balayage, vrais, bruit, *absolu) in enumerate(CAS):
        absolu = bool(absolu and absolu[0])
        graine = k + 1
        xs = [abscisse(x0, pas, balayage, i) for i in range(n)]
        b = bruits(graine, n)
        ys = np.array([mesure(genre, r, courbe(genre, r, vrais, x), bruit * b[i], absolu) for i, x in enumerate(xs)])
        # The step's form starting at zero has two values; the marker 0 stays out of the fit.
        libres = [v for v in vrais if not (genre == "mgEchelon" and v == 0)]

        def residus(q):
            p = list(q) + [0.0] * (len(vrais) - len(q))
            return np.array([courbe(genre, r, p, x) for x in xs]) - ys

        fin = least_squares(residus, libres, method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=100000)
        ajustes = list(fin.x) + [0.0] * (len(vrais) - len(fin.x))
        regl = ", ".join(f".{c} = {'true' if v else 'false'}" for c, v in r.items())
        fmt = lambda v: ", ".join(repr(float(z)) for z in v)
        print(f'    {{"{nom}", {genre}, {{{regl}}}, {n}, {x0!r}, {pas!r}, {"true" if balayage else "false"}, '
              f"{bruit!r}, {graine}, {{{fmt(vrais)}}}, {{{fmt(ajustes)}}}{', true' if absolu else ''}}},")


if __name__ == "__main__":
    main()
