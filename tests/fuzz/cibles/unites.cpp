// Unit texts: the first two lines of the input are read as units, combined by the whole unit
// algebra, and every unit met is written by every display text, plain and in LaTeX. The third
// line, when present, gives the value shown.
#include "fuzz_outils.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::size_t tailleMax = 2048;

const Tgraduation graduations[] = {gLin, gLog, gInv, gdB, gBits};

void Affiche(Tunite u, double x)
{
    fuzz::Appelle("display texts of a unit", [&] {
        u.LitUniteLatex();
        for (int8_t p : {int8_t(-9), int8_t(0), int8_t(3), int8_t(120)})
            u.NomAff(p);
        u.UniteAxe(0, 1);
        u.UniteAxe(3, 0.001);
        u.formatNombre(x);
        u.formatValeurEtUnite(x);
        u.formatNomEtUnite(x, false);
        u.formatNomEtUnite(x, true);
        u.formatIncert(x);
        u.formatNomPrecisionUnite(x, std::abs(x) / 300);
        u.formatNomPrecisionUnite(x, std::numeric_limits<double>::quiet_NaN());
        u.nomIncertitude();
        u.FormatNomPente(x);
        u.FormatValeurPente(x);
        u.FormatNomPenteUnite(x);
        u.isAngle();
        u.PbUnite();
        u.setRadianDegre();
        PrefixePuissance10(u.FnomUnite, u.puissance);
        ExposantsVersLatex(u.FnomUnite);
    });
}

// A unit read from a text reads the same from the text it keeps.
void Relit(const Tunite& u)
{
    if (!u.Correct)
        return;
    Tunite v;
    v.AffecteNomUnite(u.FnomUnite);
    fuzz::Exige(v.Correct && v.UniteEgale(u) && v.puissance == u.puissance, "AffecteNomUnite",
                QStringLiteral("'%1' does not read back as itself").arg(u.FnomUnite));
}

void Algebre(const Tunite& a, const Tunite& b, double x)
{
    // Each result is shown; the second operand only where the operation may change it.
    auto essaie = [&](const char* lieu, auto operation, bool afficheS = false) {
        Tunite r = a;
        Tunite s = b;
        if (fuzz::Appelle<EUniteError>(lieu, [&] { operation(r, s); })) {
            Affiche(r, x);
            if (afficheS)
                Affiche(s, x);
        }
    };
    essaie("InverseUnite", [](Tunite& r, Tunite&) { r.InverseUnite(); });
    essaie("PlusUnite", [](Tunite& r, Tunite& s) { r.PlusUnite(s); });
    essaie("MoinsUnite", [](Tunite& r, Tunite& s) { r.MoinsUnite(s); });
    essaie("AdUnite +", [&](Tunite& r, Tunite& s) { r.AdUnite('+', a, s); });
    essaie("AdUnite -", [&](Tunite& r, Tunite& s) { r.AdUnite('-', s, a); });
    for (int8_t p : {int8_t(2), int8_t(-1), int8_t(100)}) {
        essaie("PuissUnite *", [p](Tunite& r, Tunite&) { r.PuissUnite('*', p); });
        essaie("PuissUnite /", [p](Tunite& r, Tunite&) { r.PuissUnite('/', p); });
        essaie("MulUnite", [p](Tunite& r, Tunite& s) { r.MulUnite('*', s, p); });
    }
    essaie("UniteEgale", [](Tunite& r, Tunite& s) { r.UniteEgale(s) && r.MemeDimension(s); });
    essaie(
        "VerifUniteEgale",
        [](Tunite& r, Tunite& s) {
            Tunite t;
            t.VerifUniteEgale(r, s);
        },
        true);
    essaie("VerifUniteDonnee", [](Tunite& r, Tunite& s) { r.VerifUniteDonnee(s); });
    essaie("VerifTaux", [](Tunite& r, Tunite& s) {
        Tunite taux;
        taux.AdUnite('-', r, s);
        taux.VerifTaux(r, s);
    });
    // The graduation of each axis in turn, against a linear or a logarithmic other axis.
    for (Tgraduation g : graduations)
        for (Tgraduation autre : {gLin, gLog})
            fuzz::Appelle("UniteDerivee", [&] {
                Tunite ux = b;
                Tunite uy = a;
                Tunite pente;
                pente.UniteDerivee(ux, uy, g, autre);
                Affiche(pente, x);
            });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QStringList lignes = fuzz::Lignes(data, size);
    const QString texteA = lignes.value(0);
    const QString texteB = lignes.value(1);
    double x = lignes.size() > 2 ? TexteVersReel(lignes[2]) : 1234.5678;
    if (std::isnan(x) && lignes.size() > 2 && lignes[2].isEmpty())
        x = 0.00123;

    // The settings that change how units combine and show, taken from the input's length so
    // that every input keeps its meaning.
    angleEnDegre = size & 1;
    uniteSIActive = size & 2;
    avecUnitePar = size & 4;
    precisionGlobale = 1 + int(size / 16 % 15);

    // Plain or LaTeX texts, by the input's length too: doing both doubles the time of a run.
    {
        modeLatex = size & 8;
        Tunite a, b;
        fuzz::Appelle("AffecteNomUnite", [&] {
            a.AffecteNomUnite(texteA);
            b.AffecteNomUnite(texteB);
        });
        a.nom = QStringLiteral("x");
        b.nom = QStringLiteral("t");
        a.FormatU = TnombreFormat(size % 10);
        a.PrecisionU = 1 + int(size % 15);
        Relit(a);
        Relit(b);
        Affiche(a, x);
        Affiche(b, x);
        Algebre(a, b, x);
        for (int n : {0, 1, -2, 10, -128, 127})
            TexteExposant(n);
    }
    modeLatex = false;
    angleEnDegre = false;
    uniteSIActive = false;
    avecUnitePar = false;
    precisionGlobale = 4;
    return 0;
}
