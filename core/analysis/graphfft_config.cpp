/*
 * Converts a TreglagesBlocFourier to and from its two stored forms: counted sections of text
 * lines, and child elements in XML. The text readers share the state of the line reader,
 * ligneCourante and finFichier, so a read starts with a section head already current and each
 * section must use up its counted lines. Options are recognised by position in the text form and
 * by name in XML. Both readers update only the fields they meet, so the values already in the
 * structure stand for the rest, and both pass the precision and the calculation step through the
 * same limiting helpers.
 */
#include "analysis/graphfft_config.h"

#include "util/tavutil_fichier.h"
#include "util/tavutil_texte.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

int MilliemesPrecision(double p)
{
    // 0.0254 gives 25. NaN, infinities and anything from 1e9 thousandths up become 10, which also
    // keeps the cast within the range of int.
    const double m = std::nearbyint(p * 1000);
    return std::isfinite(m) && std::abs(m) < 1e9 ? static_cast<int>(m) : 10;
}

// The sonogram's window covers one to three slices.
int PasSonCalculLu(double n)
{
    // NaN must be caught here: it would pass both comparisons below and reach the cast to int.
    if (!std::isfinite(n) || n <= 0)
        return 1;
    // The upper bound is tested before the cast, so a huge value never reaches it. 0.2 rounds to 0
    // and is raised to 1; 7 gives 3.
    return n > 3 ? 3 : std::max(1, static_cast<int>(std::nearbyint(n)));
}

void SauteLignes(int n)
{
    // A negative n reads nothing, which lets callers pass a plain difference: with 12 option
    // lines, n - 18 is -6 and no line is skipped.
    for (int i = 1; i <= n && !finFichier; ++i)
        LitLigne();
}

void LitOptions(TreglagesBlocFourier& r, int n)
{
    // The first four lines are there in every version of the block.
    r.superposePage = LitBooleenLigne();
    r.graduation = LitEntierLigne();
    // The third line holds no setting: the writer puts 0 there, and it is read only to keep the
    // positions right.
    LitLigne();
    LitReelLigne(r.MinidB);
    // Line k exists only when the head announced at least k lines. A shorter block therefore
    // leaves the later settings as they were.
    auto suivante = [n](int k) { return n >= k && !finFichier; };
    // The fifth line is nbreLignes, which is written but not taken back.
    if (suivante(5))
        LitLigne();
    if (suivante(6)) {
        double p = NAN;
        LitReelLigne(p);
        // The line is in thousandths: 25 gives 0.025, and 2000 gives 2, which is then limited to
        // 1. Below 3, or when p is still NaN, the precision is 0.01.
        r.precisionFFT = PrecisionFFTLue(p >= 3 ? std::nearbyint(p) / 1000 : 0.01);
    }
    if (suivante(7))
        r.enveloppeSpectre = LitBooleenLigne();
    if (suivante(8))
        r.sonagramme = LitBooleenLigne();
    if (suivante(9))
        r.nbreHarmOpt = LitBooleenLigne();
    // Limited to the three ordinate types, 0 to 2, since the number comes straight from the
    // document.
    if (suivante(10))
        r.ordonnee = std::clamp(LitEntierLigne(), 0, 2);
    if (suivante(11))
        r.ContinuInclus = LitBooleenLigne();
    if (suivante(12))
        r.temps = LitBooleenLigne();
    if (suivante(13))
        r.hauteurTemps = LitEntierLigne();
    if (suivante(14))
        r.decadeDB = LitEntierLigne();
    if (suivante(15))
        r.nbreHarmAff = LitEntierLigne();
    if (suivante(16))
        LitReelLigne(r.pasSonagrammeAff);
    if (suivante(17)) {
        double pas = NAN;
        LitReelLigne(pas);
        r.pasSonCalcul = PasSonCalculLu(pas);
    }
    if (suivante(18))
        LitReelLigne(r.freqMaxSonagramme);
    SauteLignes(n - 18);
}

} // namespace

double PrecisionFFTLue(double p)
{
    // Written as a negation so that NaN also takes the default; p <= 0 would let it through.
    if (!(p > 0))
        return 0.01;
    return std::min(p, 1.0);
}

void EcritBlocFourier(const TreglagesBlocFourier& r, const std::function<void()>& ecritDessins)
{
    if (r.ListeY.isEmpty())
        return;
    // The count in the head and the loop must use the same n, or a reader would take the next head
    // for a name.
    const int n = std::min<int>(static_cast<int>(r.ListeY.size()), maxListeYFourier);
    EcritEnTete(MarqueurSection, n, QStringLiteral("Y"));
    for (int i = 0; i < n; ++i)
        EcritLigne(r.ListeY[i]);
    EcritEnTete(MarqueurSection, 1, QStringLiteral("F"));
    EcritLigne(r.nomFrequence);
    // The 18 must equal the number of lines written below, placeholders included. LitOptions knows
    // them by position alone, so a new setting can only go at the end, with the count raised.
    EcritEnTete(MarqueurSection, 18, QStringLiteral("OPTIONS"));
    EcritBooleenLigne(r.superposePage);
    EcritEntierLigne(r.graduation);
    EcritEntierLigne(0);
    EcritReelLigne(r.MinidB);
    EcritEntierLigne(r.nbreLignes);
    EcritEntierLigne(MilliemesPrecision(r.precisionFFT));
    EcritBooleenLigne(r.enveloppeSpectre);
    EcritBooleenLigne(r.sonagramme);
    EcritBooleenLigne(r.nbreHarmOpt);
    EcritEntierLigne(r.ordonnee);
    EcritBooleenLigne(r.ContinuInclus);
    EcritBooleenLigne(r.temps);
    EcritEntierLigne(r.hauteurTemps);
    EcritEntierLigne(r.decadeDB);
    EcritEntierLigne(r.nbreHarmAff);
    EcritReelLigne(r.pasSonagrammeAff);
    EcritEntierLigne(r.pasSonCalcul);
    EcritReelLigne(r.freqMaxSonagramme);
    if (ecritDessins)
        ecritDessins();
    if (r.fenetre) {
        EcritEnTete(MarqueurSection, 5, QStringLiteral("FENETRE"));
        for (int v : *r.fenetre)
            EcritEntierLigne(v);
    }
}

void LitBlocFourier(TreglagesBlocFourier& r, const std::function<void(int n)>& litDessin)
{
    // Each turn starts on a section head. The branch taken must finish on the last line of its
    // section, because the LitLigne at the end of the loop moves on to the next head.
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection)) {
        // A negative count is treated as an empty section.
        const int n = std::max(0, NombreEnTete(ligneCourante));
        // The keyword follows the count and the blank; it is recognised by what it contains, in
        // this order, as older versions named the sections.
        const QString motCle = ligneCourante.section(QLatin1Char(' '), 1);
        auto contient = [&motCle](const char* s) { return motCle.contains(QLatin1String(s)); };
        if (contient("Y")) {
            // Names beyond the sixth are still read, though not kept, so that the following head
            // is found in its place.
            for (int i = 0; i < n && !finFichier; ++i) {
                const QString nom = LitLigneOctets();
                if (r.ListeY.size() < maxListeYFourier)
                    r.ListeY.append(nom);
            }
        } else if (contient("OPTIONS")) {
            LitOptions(r, n);
        } else if (contient("FENETRE")) {
            // This test has to come before the one for "F", a letter that "FENETRE" contains too.
            std::array<int, 5> f{};
            for (int& v : f)
                v = LitEntierLigne();
            r.fenetre = f;
            SauteLignes(n - 5);
        } else if (contient("F")) {
            // Written as a name, read as one: the program's own characters come back.
            r.nomFrequence = LitLigneOctets();
            SauteLignes(n - 1);
        } else if (contient("DESSIN") && litDessin) {
            // Without a callback the section falls to the last branch and its n lines are skipped.
            litDessin(n);
        } else {
            // "MEMO" of older documents, and whatever this version does not know.
            SauteLignes(n);
        }
        LitLigne();
    }
}

QString JointNomsFourier(const QStringList& noms)
{
    QStringList morceaux;
    for (const QString& nom : noms)
        morceaux.append(nom.contains(QLatin1Char(' ')) ? QLatin1Char('"') + nom + QLatin1Char('"') : nom);
    return morceaux.join(QLatin1Char(' '));
}

QStringList SepareNomsFourier(const QString& texte)
{
    QStringList noms;
    QString courant;
    bool entreGuillemets = false;
    // Tells a name that has begun from a run of blanks: two blanks in a row add no empty name,
    // whereas a pair of quotes with nothing inside does.
    bool enCours = false;
    for (const QChar c : texte) {
        if (c == QLatin1Char('"')) {
            entreGuillemets = !entreGuillemets;
            enCours = true;
        } else if (c == QLatin1Char(' ') && !entreGuillemets) {
            if (enCours)
                noms.append(courant);
            courant.clear();
            enCours = false;
        } else {
            courant.append(c);
            enCours = true;
        }
    }
    // The last name has no blank after it to end it; one whose closing quote is absent is also
    // kept here.
    if (enCours)
        noms.append(courant);
    return noms;
}

void EcritElementFourier(QXmlStreamWriter& w, const TreglagesBlocFourier& r)
{
    AjouteNoeudTexte(w, QStringLiteral("Y"), JointNomsFourier(r.ListeY));
    AjouteNoeudTexte(w, QStringLiteral("X"), r.nomFrequence);
    AjouteNoeudBooleen(w, QStringLiteral("SuperPage"), r.superposePage);
    AjouteNoeudEntier(w, QStringLiteral("Graduation"), r.graduation);
    // Here "FENETRE" is the window type of the transform, unlike the text section of that name,
    // which holds the five layout values of r.fenetre.
    AjouteNoeudEntier(w, QStringLiteral("FENETRE"), r.typeFenetre);
    AjouteNoeudReel(w, QStringLiteral("MinidB"), r.MinidB);
    // Older readers take the precision in thousandths; the second element carries it exactly.
    AjouteNoeudEntier(w, QStringLiteral("PrecisionFFT"), MilliemesPrecision(r.precisionFFT));
    AjouteNoeudBooleen(w, QStringLiteral("EnveloppeSpectre"), r.enveloppeSpectre);
    AjouteNoeudReel(w, QStringLiteral("PrecisionFFT"), r.precisionFFT);
    AjouteNoeudBooleen(w, QStringLiteral("SonagrammeBtn"), r.sonagramme);
    AjouteNoeudBooleen(w, QStringLiteral("NbreHarmOpt"), r.nbreHarmOpt);
    AjouteNoeudEntier(w, QStringLiteral("TypeOrdonnee"), r.ordonnee);
    AjouteNoeudBooleen(w, QStringLiteral("ContinuInclus"), r.ContinuInclus);
    AjouteNoeudBooleen(w, QStringLiteral("TempsBtn"), r.temps);
    AjouteNoeudEntier(w, QStringLiteral("DecadedB"), r.decadeDB);
    AjouteNoeudEntier(w, QStringLiteral("NbreHarmAff"), r.nbreHarmAff);
    AjouteNoeudReel(w, QStringLiteral("PasSonagrammeAff"), r.pasSonagrammeAff);
    AjouteNoeudEntier(w, QStringLiteral("PasSonCalcul"), r.pasSonCalcul);
    AjouteNoeudEntier(w, QStringLiteral("HauteurTemps"), r.hauteurTemps);
    AjouteNoeudReel(w, QStringLiteral("FreqMaxSonagramme"), r.freqMaxSonagramme);
}

void LitElementFourier(QXmlStreamReader& x, TreglagesBlocFourier& r)
{
    // Each branch must consume its element up to the end tag, or the loop would lose its level. It
    // stops at the parent's end or on a reader error, and fields already read keep their new
    // values.
    while (x.readNextStartElement()) {
        const QStringView nom = x.name();
        auto est = [&nom](const char* s) { return nom == QLatin1String(s); };
        if (est("Y")) {
            r.ListeY = SepareNomsFourier(x.readElementText()).mid(0, maxListeYFourier);
        } else if (est("X")) {
            r.nomFrequence = x.readElementText();
        } else if (est("SuperPage")) {
            r.superposePage = LitNoeudBooleen(x);
        } else if (est("EnveloppeSpectre")) {
            r.enveloppeSpectre = LitNoeudBooleen(x);
        } else if (est("SonagrammeBtn")) {
            r.sonagramme = LitNoeudBooleen(x);
        } else if (est("NbreHarmOpt")) {
            r.nbreHarmOpt = LitNoeudBooleen(x);
        } else if (est("ContinuInclus")) {
            r.ContinuInclus = LitNoeudBooleen(x);
        } else if (est("TempsBtn")) {
            r.temps = LitNoeudBooleen(x);
        } else if (est("Graduation")) {
            r.graduation = LitNoeudEntier(x);
        } else if (est("TypeOrdonnee")) {
            r.ordonnee = std::clamp(LitNoeudEntier(x), 0, 2);
        } else if (est("HauteurTemps")) {
            r.hauteurTemps = LitNoeudEntier(x);
        } else if (est("FENETRE")) {
            r.typeFenetre = std::clamp(LitNoeudEntier(x), 0, 4);
        } else if (est("DecadedB")) {
            r.decadeDB = LitNoeudEntier(x);
        } else if (est("NbreHarmAff")) {
            r.nbreHarmAff = LitNoeudEntier(x);
        } else if (est("PasSonCalcul")) {
            r.pasSonCalcul = PasSonCalculLu(LitNoeudEntier(x));
        } else if (est("MinidB")) {
            r.MinidB = LitNoeudReel(x);
        } else if (est("PrecisionFFT")) {
            // Runs for both elements of this name, and the last one wins. For 0.01 the thousandths
            // element gives 10, limited to 1, then the exact element puts 0.01 back; the writer's
            // order matters.
            r.precisionFFT = PrecisionFFTLue(LitNoeudReel(x));
        } else if (est("PasSonagrammeAff")) {
            r.pasSonagrammeAff = LitNoeudReel(x);
        } else if (est("FreqMaxSonagramme")) {
            r.freqMaxSonagramme = LitNoeudReel(x);
        } else {
            // Unknown elements are passed over with all their children, so a nested element cannot
            // be mistaken for a setting.
            x.skipCurrentElement();
        }
    }
}
