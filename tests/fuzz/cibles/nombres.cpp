// The readers of numbers, durations, dates, times and angles, and the number-field expression
// reader, under a point and a comma locale; each value read is then shown by the writers.
#include "fuzz_outils.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr std::size_t tailleMax = 4096;

const TnombreFormat formats[] = {fDefaut, fExponent, fFixed,       fLongueDuree, fDateTime,
                                 fDate,   fTime,     fDegreMinute, fBinary,      fHexa};

// Every writer of a value read from outside.
void Affiche(double x)
{
    // The texts are dropped: what counts is that no writer raises, so no exception type is named
    // here. NaN comes through too, from a text that TexteNombreVersReel refuses.
    fuzz::Appelle("writers of a value read", [&] {
        ReelVersTextePoint(x);
        ReelVersTexteLatex(x);
        ReelFixeVersTextePoint(x, 4, 2);
        FormatReelSignificatif(x, 3);
        FormatReelComplete(x, 4);
        FormatReelPrecision(x);
        FormatReel3(x);
        FormatPourCentage(x);
        FormatAnglePi(x);
        FormatDureeAxe(x);
        for (TnombreFormat f : formats)
            FormatNombreU(x, f, 4);
    });
}

// A finite number written with the point reads back as itself, to the 15 digits written.
void RelitTextePoint(double x)
{
    // Tiny values are left out because a relative tolerance fails there: for 1e-310 it would be
    // 1e-324, which rounds to zero and would demand an exact match.
    if (!std::isfinite(x) || (x != 0 && std::abs(x) < 1e-290))
        return;
    const QString texte = ReelVersTextePoint(x);
    double relu = 0;
    fuzz::Appelle<EGetFloatError>("GetFloatExpression of a written number",
                                  [&] { relu = GetFloatExpression(texte); });
    // Rounding to 15 digits shifts a value by at most 5e-15 of itself, so 1e-14 leaves a factor of
    // two. Zero must read back as exactly zero. If the reader raised, relu is still 0 and any
    // other x fails here.
    fuzz::Exige(
        std::abs(relu - x) <= 1e-14 * std::abs(x), "ReelVersTextePoint",
        QStringLiteral("%1 written %2 reads back %3").arg(x, 0, 'g', 17).arg(texte).arg(relu, 0, 'g', 17));
}

void LitTout(const QString& texte, const QStringList& lignes)
{
    const double lu = TexteVersReel(texte);
    Affiche(lu);

    double x = 0;
    const bool ok = TexteNombreVersReel(texte, x);
    // Since x starts at 0 and not NaN, a refusal that left it untouched would fail this check.
    fuzz::Exige(ok || std::isnan(x), "TexteNombreVersReel", QStringLiteral("false with a number"));
    Affiche(x);

    double valeur = std::nan("");
    // Appelle's result guards valeur, so it is shown and read back only when the expression was
    // read without EGetFloatError.
    if (fuzz::Appelle<EGetFloatError>("GetFloatExpression", [&] { valeur = GetFloatExpression(texte); })) {
        Affiche(valeur);
        RelitTextePoint(valeur);
    }

    QString prefixe = texte;
    PrefixeSIVersExposant(prefixe);
    // The prefix routines change the text in place, so the second one starts from a new copy.
    prefixe = texte;
    PrefixeSIApresChiffre(prefixe);

    fuzz::Appelle<EConversionError, EGetFloatError>("DMSTexteVersDegre",
                                                    [&] { Affiche(DMSTexteVersDegre(texte)); });
    fuzz::Appelle<EConversionError>("DureeVersSecondes", [&] { Affiche(DureeVersSecondes(texte)); });
    for (TnombreFormat f : formats)
        fuzz::Appelle<EConversionError, EGetFloatError>("TexteVersValeur",
                                                        [&] { Affiche(TexteVersValeur(texte, f)); });
    Affiche(LitReelTexteIni(texte, 1.5));

    // The first three lines serve as three separate fields; with fewer, indexing the list would go
    // out of range.
    if (lignes.size() >= 3)
        fuzz::Appelle<EConversionError>("DMSVersDegre",
                                        [&] { Affiche(DMSVersDegre(lignes[0], lignes[1], lignes[2])); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString texte = fuzz::Texte(data, size);
    const QStringList lignes = fuzz::Lignes(data, size);
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France)}) {
        // The locale is shared state that outlives the call, so it is set before each pass;
        // otherwise an input would start under the one left by the previous input.
        setLocaleUtilisateur(locale);
        LitTout(texte, lignes);
    }
    return 0;
}
