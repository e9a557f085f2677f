// Products, quotients, powers and roots of units, and the checks of units that must agree.
#include "util/uniteker.h"
#include "util/uniteker_composee.h"
#include "util/uniteker_conversion.h"
#include "util/uniteker_interne.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using namespace uniteker_interne;

namespace {

// Power and exponents of a result, computed wide and stored only when every one of them fits
// the 8-bit fields: a result out of range is an incorrect unit, never a wrapped-around one.
struct Exposants {
    int p = 0;
    std::array<int, 7> d{};
    std::array<int, 7> part{};
};

Exposants exposantsDe(const Tunite& u)
{
    Exposants e;
    e.p = u.puissance;
    for (int k = 0; k < 7; ++k) {
        e.d[k] = u.Dimension[k];
        e.part[k] = u.DimensionPart[k];
    }
    return e;
}

bool stocke(Tunite& u, const Exposants& e)
{
    bool ok = dansPlage(e.p);
    for (int k = 0; k < 7; ++k)
        ok = ok && dansPlage(e.d[k]) && dansPlage(e.part[k]);
    if (!ok) {
        u.Correct = false;
        return false;
    }
    u.puissance = static_cast<int8_t>(e.p);
    for (int k = 0; k < 7; ++k) {
        u.Dimension[k] = static_cast<int8_t>(e.d[k]);
        u.DimensionPart[k] = static_cast<int8_t>(e.part[k]);
    }
    u.coeffSI = coeffPuissance(u.puissance);
    return true;
}

Exposants combine(const Tunite& a, const Tunite& b, int signe)
{
    Exposants e;
    e.p = a.puissance + signe * b.puissance;
    for (int k = 0; k < 7; ++k) {
        e.d[k] = a.Dimension[k] + signe * b.Dimension[k];
        e.part[k] = a.DimensionPart[k] + signe * b.DimensionPart[k];
    }
    return e;
}

// With values held in SI, a power of ten goes to the nearest multiple of 3.
int arrondiMultipleDe3(int p)
{
    const int reste = p % 3;
    if (reste == 1 || reste == -1)
        return p - reste;
    if (reste == 2)
        return p + 1;
    if (reste == -2)
        return p - 1;
    return p;
}

bool egaleEntreeSI(const Tunite& u, bool sansBarre)
{
    for (const Tunite& e : tabUnitesSI)
        if (u.UniteEgale(e) && !(sansBarre && e.FnomUnite.contains(u'/')))
            return true;
    return false;
}

bool estSymboleSpecial(const QString& texte)
{
    for (const Tunite& e : tabUnitesSpeciales)
        if (e.FnomUnite == texte)
            return true;
    return false;
}

// Raises the exponents to the power puiss ('*') or takes their root of index puiss ('/').
// False when a root does not divide every exponent: a part exponent that does not divide would
// otherwise silently vanish (the root of h/min).
bool appliquePuissance(Exposants& e, char op, int8_t puiss)
{
    if (op == '*') {
        e.p *= puiss;
        for (int k = 0; k < 7; ++k) {
            e.d[k] *= puiss;
            e.part[k] *= puiss;
        }
        return true;
    }
    if (puiss == 0)
        return false;
    // With the unit coefficients the values are held in SI, so a power of ten the root does not
    // divide (the root of km times m) leaves the coherent SI unit, not a fault.
    if (e.p % puiss != 0) {
        if (!uniteSIActive)
            return false;
        e.p = 0;
    }
    for (int k = 0; k < 7; ++k)
        if (e.d[k] % puiss != 0 || e.part[k] % puiss != 0)
            return false;
    e.p /= puiss;
    for (int k = 0; k < 7; ++k) {
        e.d[k] /= puiss;
        e.part[k] /= puiss;
    }
    return true;
}

} // namespace

void Tunite::InverseUnite()
{
    if (!Correct)
        return;
    Exposants e = exposantsDe(*this);
    e.p = -e.p;
    for (int k = 0; k < 7; ++k) {
        e.d[k] = -e.d[k];
        e.part[k] = -e.part[k];
    }
    sansDim = tuVide;
    stocke(*this, e);
}

void Tunite::PlusUnite(const Tunite& U0)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    const Exposants e = combine(*this, U0, 1);
    if (estPorte(U0.sansDim))
        sansDim = sansDim == tuVide ? U0.sansDim : tuVide;
    Adaptable = Adaptable || U0.Adaptable;
    stocke(*this, e);
}

void Tunite::MoinsUnite(const Tunite& U0)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    const Exposants e = combine(*this, U0, -1);
    if (U0.sansDim != tuVide)
        sansDim = tuVide;
    Adaptable = Adaptable || U0.Adaptable;
    stocke(*this, e);
}

void Tunite::AdUnite(char op, const Tunite& Ug, const Tunite& Ud)
{
    // Self may be one of the operands: everything is read before anything is written.
    const bool correct = Ug.Correct && Ud.Correct;
    const TuniteSansDim kg = Ug.sansDim;
    const TuniteSansDim kd = Ud.sansDim;
    const bool adaptable = Ug.Adaptable || Ud.Adaptable;
    Exposants e = exposantsDe(*this);
    if (op == '+')
        e = combine(Ug, Ud, 1);
    else if (op == '-')
        e = combine(Ug, Ud, -1);

    Correct = correct;
    coeffSI = 1;
    if (!correct)
        return;
    sansDim = tuVide;
    if (op == '+') {
        if (estPorte(kg) && kd == tuVide)
            sansDim = kg;
        if (estPorte(kd) && kg == tuVide)
            sansDim = kd;
    } else if (op == '-') {
        if (kd == tuVide && estPorte(kg))
            sansDim = kg;
    }
    Adaptable = adaptable;
    UniteImposee = false;
    if (uniteSIActive)
        e.p = arrondiMultipleDe3(e.p);
    stocke(*this, e);
}

void Tunite::PuissUnite(char op, int8_t puiss)
{
    if (!Correct)
        return;
    if (puiss != 1)
        sansDim = tuVide;
    Exposants e = exposantsDe(*this);
    if ((op == '*' || op == '/') && !appliquePuissance(e, op, puiss))
        setErreurUnite();
    stocke(*this, e);
}

void Tunite::MulUnite(char op, const Tunite& U0, int8_t puiss)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    if (puiss != 1)
        sansDim = tuVide;
    Exposants e = exposantsDe(U0);
    if (op == '*' || op == '/') {
        if (!appliquePuissance(e, op, puiss))
            setErreurUnite();
    } else {
        e = exposantsDe(*this);
    }
    Adaptable = Adaptable || U0.Adaptable;
    stocke(*this, e);
}

bool Tunite::UniteEgale(const Tunite& U) const
{
    return sansDim == U.sansDim && Dimension == U.Dimension;
}

bool Tunite::MemeDimension(const Tunite& U) const
{
    return Correct && U.Correct && puissance == U.puissance && Dimension == U.Dimension;
}

namespace {

// The value of one unit in coherent SI (a radian for angles), with its Celsius offset.
struct TvaleurSI {
    double facteur = 1;
    double decalage = 0;
};

TvaleurSI ValeurSI(const Tunite& u)
{
    // Day, hour, minute, turn, degree, astronomical unit and Julian year, in SI.
    static const double parts[7] = {86400, 3600, 60, 1, 1, 149597870700.0, 31557600};
    TvaleurSI v;
    v.facteur = u.coeffSI;
    for (int k = 0; k < 7; ++k)
        v.facteur *= std::pow(parts[k], u.DimensionPart[k]);
    switch (u.sansDim) {
    case tuDegre:
        v.facteur *= std::numbers::pi / 180;
        break;
    case tuTour:
        v.facteur *= 2 * std::numbers::pi;
        break;
    default:
        break;
    }
    if (u.isCelsius)
        v.decalage = 273.15;
    return v;
}

bool EstAngle(TuniteSansDim k)
{
    return k == tuDegre || k == tuRadian || k == tuTour;
}

} // namespace

bool ConversionUnite(const Tunite& de, const Tunite& cible, double& facteur, double& decalage)
{
    facteur = 1;
    decalage = 0;
    if (de.FnomUnite == cible.FnomUnite)
        return true;
    if (!de.Correct || !cible.Correct || de.Dimension != cible.Dimension)
        return false;
    // An angle is no plain number, nor is a level in decibels.
    if (EstAngle(de.sansDim) != EstAngle(cible.sansDim) ||
        (de.sansDim == tuDecibel) != (cible.sansDim == tuDecibel))
        return false;
    const TvaleurSI depuis = ValeurSI(de);
    const TvaleurSI vers = ValeurSI(cible);
    facteur = depuis.facteur / vers.facteur;
    decalage = (depuis.decalage - vers.decalage) / vers.facteur;
    return std::isfinite(facteur) && facteur != 0 && std::isfinite(decalage);
}

namespace {

bool EstLettreUnite(QChar c)
{
    const char16_t u = c.unicode();
    return estLettre(c) || u == microLatin || u == microGrec || u == omega || u == degre || u == angstrom ||
           u == u'%';
}

struct FacteurTexte {
    QString nom;
    int exposant;
};

// A unit text as a product of names each with its exponent ("N⋅m", "s⁻¹", "m²"); false for a
// text with a quotient or anything else.
bool LitProduit(const QString& texte, int puissance, std::vector<FacteurTexte>& facteurs)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n) {
        const qsizetype debut = i;
        while (i < n && EstLettreUnite(texte[i]))
            ++i;
        if (i == debut)
            return false;
        const QString nom = texte.mid(debut, i - debut);
        int signe = 1;
        if (i < n && texte[i] == QChar(exposantMoins)) {
            signe = -1;
            ++i;
        }
        int exposant = 0;
        bool chiffre = false;
        while (i < n && valeurExposant(texte[i]) >= 0) {
            exposant = 10 * exposant + valeurExposant(texte[i]);
            chiffre = true;
            ++i;
        }
        if (!chiffre) {
            if (signe < 0)
                return false;
            exposant = 1;
        }
        if (i < n) {
            if (texte[i] != QChar(pointMultiplie))
                return false;
            ++i;
        }
        const int total = signe * exposant * puissance;
        auto meme = std::find_if(facteurs.begin(), facteurs.end(),
                                 [&nom](const FacteurTexte& f) { return f.nom == nom; });
        if (meme != facteurs.end())
            meme->exposant += total;
        else
            facteurs.push_back({nom, total});
    }
    return true;
}

} // namespace

bool UniteDesTextes(Tunite& resultat, std::initializer_list<std::pair<const Tunite*, int>> facteurs)
{
    if (uniteSIActive || !resultat.Correct)
        return false;
    std::vector<FacteurTexte> produit;
    // A text that is no product of names ("m/s", "mol/L") goes as it is, alone above the bar.
    QString seul;
    int nonVides = 0;
    for (const auto& [u, e] : facteurs) {
        if (!u->Correct)
            return false;
        const QString& texte = u->FnomUnite;
        if (texte.isEmpty() || texte == QLatin1String("1") || e == 0) {
            const auto nul = [](int8_t x) { return x == 0; };
            if (e != 0 &&
                (!std::all_of(u->Dimension.begin(), u->Dimension.end(), nul) ||
                 !std::all_of(u->DimensionPart.begin(), u->DimensionPart.end(), nul) || u->puissance != 0))
                return false;
            continue;
        }
        ++nonVides;
        if (!LitProduit(texte, e, produit)) {
            if (e != 1)
                return false;
            seul = texte;
        }
    }
    QString texte;
    if (!seul.isEmpty()) {
        if (nonVides > 1)
            return false;
        texte = seul;
    } else {
        QString haut, bas;
        int nbreBas = 0;
        for (const FacteurTexte& f : produit) {
            if (f.exposant > 0) {
                if (!haut.isEmpty())
                    haut += QChar(pointMultiplie);
                haut += f.nom + TexteExposant(f.exposant > 1 ? f.exposant : 0);
            } else if (f.exposant < 0) {
                ++nbreBas;
            }
        }
        for (const FacteurTexte& f : produit) {
            if (f.exposant >= 0)
                continue;
            if (!haut.isEmpty() && nbreBas == 1) {
                bas = f.nom + TexteExposant(f.exposant < -1 ? -f.exposant : 0);
            } else {
                if (!bas.isEmpty())
                    bas += QChar(pointMultiplie);
                bas += f.nom + TexteExposant(f.exposant);
            }
        }
        if (haut.isEmpty())
            texte = bas;
        else if (bas.isEmpty())
            texte = haut;
        else
            texte = haut + (nbreBas == 1 ? QStringLiteral("/") : QString(QChar(pointMultiplie))) + bas;
    }
    if (texte.isEmpty())
        return false;
    Tunite lue;
    lue.AffecteNomUnite(texte);
    if (!lue.Correct || lue.Dimension != resultat.Dimension || lue.DimensionPart != resultat.DimensionPart ||
        lue.puissance != resultat.puissance || lue.sansDim != resultat.sansDim)
        return false;
    resultat.FnomUnite = lue.FnomUnite;
    resultat.FUniteLatex.clear();
    resultat.UniteImposee = true;
    return true;
}

void Tunite::VerifUniteEgale(Tunite& u1, Tunite& u2)
{
    if (!u1.Correct || !u2.Correct)
        setErreurUnite();
    if (!u1.Adaptable && !u2.Adaptable) {
        if (u1.puissance != u2.puissance && !uniteSIActive)
            setErreurUnite();
        for (int k = 0; k < 7; ++k)
            if (u1.Dimension[k] != u2.Dimension[k])
                setErreurUnite();
        RecopieUnite(u1);
        return;
    }
    // From here a names the adaptable operand and b the other one.
    Tunite* a = &u1;
    Tunite* b = &u2;
    if (!u1.Adaptable)
        std::swap(a, b);
    RecopieUnite(*b);
    if (!Adaptable)
        a->RecopieUnite(*b);
}

void Tunite::VerifUniteDonnee(const Tunite& grandeurY)
{
    // The same exponents with another power of ten (a slope over a quantity in %) or other part
    // units are another unit: y's text would misstate the value by that factor.
    if (grandeurY.Correct && Correct && !uniteSIActive && grandeurY.UniteDonnee &&
        Dimension == grandeurY.Dimension && puissance == grandeurY.puissance &&
        DimensionPart == grandeurY.DimensionPart) {
        const QString texte = grandeurY.FnomUnite;
        AffecteNomUnite(texte);
    }
}

void Tunite::VerifTaux(Tunite& grandeurY, const Tunite& grandeurX)
{
    if (!grandeurY.Correct || !grandeurX.Correct || !Correct || grandeurY.UniteEgale(grandeurX))
        return;
    if (UniteEgale(tabUnitesSI[18]) || UniteEgale(tabUnitesSI[10]) || grandeurY.FnomUnite.contains(u'/'))
        return;

    // x must be a single base dimension: length (to the power 1, 2 or 3) or exactly one of mass,
    // time, temperature and amount; electric current is excluded.
    const TexposantsUnite& dx = grandeurX.Dimension;
    if (dx[3] != 0)
        return;
    int choisie = -1;
    int a = 0;
    if (dx[0] >= 1 && dx[0] <= 3) {
        if (dx[1] != 0 || dx[2] != 0 || dx[4] != 0 || dx[5] != 0)
            return;
        choisie = 0;
        a = dx[0];
    } else {
        int nbreUn = 0;
        for (int k = 1; k <= 5; ++k) {
            if (dx[k] == 1) {
                ++nbreUn;
                choisie = k;
            } else if (dx[k] != 0) {
                return;
            }
        }
        if (nbreUn != 1)
            return;
        a = 1;
    }
    bool autreDimension = false;
    for (int k = 0; k < 7; ++k) {
        const int attendu = grandeurY.Dimension[k] - (k == choisie ? a : 0);
        if (Dimension[k] != attendu)
            return;
        if (k != choisie && grandeurY.Dimension[k] != 0)
            autreDimension = true;
    }
    if (!autreDimension || puissance == -128)
        return;

    QString denominateur;
    int puissanceDenominateur = 0;
    if (!uniteSIActive && grandeurX.UniteDonnee) {
        denominateur = grandeurX.FnomUnite;
        puissanceDenominateur = grandeurX.puissance;
    } else {
        denominateur = nomsBase[choisie];
        if (a == 2 || a == 3)
            denominateur += chiffreEnExposant(a);
    }
    // The numerator carries the rate's power of ten less the denominator's: a rate of millivolts
    // over milliseconds held in SI units is in V/s, not mV/s.
    const int puissanceNumerateur = std::clamp(puissance + puissanceDenominateur - grandeurY.puissance, -127, 127);
    const QString numerateur = !uniteSIActive && grandeurY.UniteDonnee
                                   ? grandeurY.FnomUnite
                                   : grandeurY.NomAff(static_cast<int8_t>(puissanceNumerateur));
    AffecteNomUnite(numerateur + u'/' + denominateur);
}

void Tunite::UniteDerivee(const Tunite& axeX, const Tunite& axeY, Tgraduation gx, Tgraduation gy)
{
    // The graduation changes the unit of each side: that is done on copies.
    Tunite ux(axeX);
    Tunite uy(axeY);
    // Name of one side of the slope; the graduation changes its unit in place.
    auto partie = [](Tunite& u, Tgraduation g) -> QString {
        switch (g) {
        case gLog:
            u.RecopieUnite(uniteVide);
            return QStringLiteral("dlog(") + u.nom + u')';
        case gInv:
            u.InverseUnite();
            return QStringLiteral("d(1/") + u.nom + u')';
        case gdB:
            u.AffecteNomUnite(QStringLiteral("dB"));
            return QStringLiteral("d(") + u.nom + u')';
        case gLin:
        case gBits: // a binary scale shows the quantity itself
            break;
        }
        return QStringLiteral("d") + u.nom;
    };
    try {
        // Nothing of the slope of another graph or axis stays: its text would be shown for this one.
        RecopieUnite(uniteVide);
        nom.clear();
        nom = partie(uy, gy);
        nom += u'/';
        nom += partie(ux, gx);
        if (gx == gLog && gy == gdB) {
            AffecteNomUnite(QStringLiteral("dB/decade"));
            return;
        }
        AdUnite('-', uy, ux);
        // A ratio of two values of one unit, or of two logarithms, is a number: no "m/m".
        const auto nul = [](int8_t e) { return e == 0; };
        if (Correct && sansDim == tuVide && puissance == 0 && std::all_of(Dimension.begin(), Dimension.end(), nul) &&
            std::all_of(DimensionPart.begin(), DimensionPart.end(), nul)) {
            RecopieUnite(uniteVide);
            return;
        }
        // Written with the axes' own units where they combine: a slope of a logarithm against
        // seconds is in s⁻¹, not Hz; against an inverse scale of seconds, volts give V⋅s.
        const auto exposant = [](Tgraduation g) {
            switch (g) {
            case gLog:
                return 0;
            case gInv:
                return -1;
            default:
                return 1;
            }
        };
        if (gy != gdB && gx != gdB && UniteDesTextes(*this, {{&axeY, exposant(gy)}, {&axeX, -exposant(gx)}}))
            return;
        if (gx == gLin && gy == gLin) {
            if (ux.puissance != 0) {
                VerifTaux(uy, ux);
            } else if ((egaleEntreeSI(ux, false) || estSymboleSpecial(ux.FnomUnite)) &&
                       (egaleEntreeSI(uy, true) || estSymboleSpecial(uy.FnomUnite))) {
                QString texte = uy.FnomUnite.isEmpty() ? QStringLiteral("1") : uy.FnomUnite;
                if (!ux.FnomUnite.isEmpty() && ux.FnomUnite != QLatin1String("1"))
                    texte += u'/' + ux.FnomUnite;
                AffecteNomUnite(texte);
                UniteImposee = true;
            }
        }
    } catch (const std::exception&) {
        RecopieUnite(uniteVide);
        nom.clear();
    }
}
