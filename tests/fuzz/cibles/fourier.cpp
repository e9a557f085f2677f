// The spectrum window's settings in the documents: the input is read as its block of the native
// document (from its first section head on, as the document reader hands the block to the
// window) and as its element "FOURIER" of the XML document. Only the read error the native
// reader's lines announce may leave it, and it returns on the first line after its sections; the
// XML reader raises nothing and returns on the element's end. What either read is written, reads
// again to the same settings and is written to the same bytes.
#include "analysis/graphfft_config.h"
#include "fuzz_blocs.h"
#include "fuzz_document.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t tailleMax = 1 << 12;

// The native document writes reals to fifteen digits: a real read back is the one written, not
// the one the settings held. The XML document writes them whole.
bool texteNatif = false;

bool MemeReel(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (!texteNatif)
        return a == b;
    char ta[largeurReelFichier], tb[largeurReelFichier];
    FormatReelFichier(a, ta);
    FormatReelFichier(b, tb);
    return std::equal(ta, ta + largeurReelFichier, tb);
}

bool MemesReglages(const TreglagesBlocFourier& a, const TreglagesBlocFourier& b)
{
    return a.ListeY == b.ListeY && a.nomFrequence == b.nomFrequence && a.superposePage == b.superposePage &&
           a.graduation == b.graduation && MemeReel(a.MinidB, b.MinidB) && a.nbreLignes == b.nbreLignes &&
           MemeReel(a.precisionFFT, b.precisionFFT) && a.enveloppeSpectre == b.enveloppeSpectre &&
           a.sonagramme == b.sonagramme && a.nbreHarmOpt == b.nbreHarmOpt && a.ordonnee == b.ordonnee &&
           a.ContinuInclus == b.ContinuInclus && a.temps == b.temps && a.hauteurTemps == b.hauteurTemps &&
           a.decadeDB == b.decadeDB && a.nbreHarmAff == b.nbreHarmAff &&
           MemeReel(a.pasSonagrammeAff, b.pasSonagrammeAff) && a.pasSonCalcul == b.pasSonCalcul &&
           MemeReel(a.freqMaxSonagramme, b.freqMaxSonagramme) && a.typeFenetre == b.typeFenetre &&
           a.fenetre == b.fenetre;
}

void ExigeSains(const TreglagesBlocFourier& r, const char* lieu)
{
    fuzz::Exige(r.ListeY.size() <= maxListeYFourier, lieu,
                QStringLiteral("more names than the window lists"));
    fuzz::Exige(r.precisionFFT > 0 && r.precisionFFT <= 1, lieu, QStringLiteral("a precision out of (0, 1]"));
    fuzz::Exige(r.pasSonCalcul >= 1 && r.pasSonCalcul <= 3, lieu,
                QStringLiteral("a sonogram window out of 1..3"));
    fuzz::Exige(r.ordonnee >= 0 && r.ordonnee <= 2, lieu, QStringLiteral("an unknown ordinate"));
}

bool LitBloc(const QByteArray& octets, TreglagesBlocFourier& r)
{
    fuzz::OuvreBlocOctets(octets, QStringLiteral("fourier.tw3"));
    const bool lu = fuzz::Appelle<EInOutError>("LitBlocFourier", [&] { LitBlocFourier(r); });
    if (lu) {
        fuzz::ExigeFinBloc("LitBlocFourier");
        ExigeSains(r, "LitBlocFourier");
    }
    fuzz::FermeBloc();
    return lu;
}

QByteArray EcritBloc(const TreglagesBlocFourier& r)
{
    return fuzz::EcritBloc("EcritBlocFourier", [&] { EcritBlocFourier(r); });
}

bool LitXML(const QByteArray& octets, TreglagesBlocFourier& r)
{
    const bool lu =
        fuzz::LitElement("LitElementFourier", octets, [&](QXmlStreamReader& x) { LitElementFourier(x, r); });
    if (lu)
        ExigeSains(r, "LitElementFourier");
    return lu;
}

QByteArray EcritXML(const TreglagesBlocFourier& r)
{
    return fuzz::EcritElement("EcritElementFourier", QStringLiteral("FOURIER"),
                              [&](QXmlStreamWriter& w) { EcritElementFourier(w, r); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QByteArray entree = fuzz::Octets(data, size);

    TreglagesBlocFourier r;
    texteNatif = true;
    if (LitBloc(entree, r)) {
        const QByteArray ecrit = EcritBloc(r);
        TreglagesBlocFourier relu;
        fuzz::Exige(LitBloc(ecrit, relu), "LitBlocFourier",
                    QStringLiteral("a block written does not read again:\n") + fuzz::Montre(ecrit));
        // Without a name the window writes no block: the settings are the defaults again.
        fuzz::Exige(r.ListeY.isEmpty() || MemesReglages(r, relu), "LitBlocFourier",
                    QStringLiteral("a block written reads again to other settings:\n") + fuzz::Montre(ecrit));
        fuzz::ExigeMemesOctets(ecrit, EcritBloc(relu), "EcritBlocFourier",
                               QStringLiteral("settings read again are not written to the same bytes"));
    }

    TreglagesBlocFourier x;
    texteNatif = false;
    if (LitXML(entree, x)) {
        const QByteArray ecrit = EcritXML(x);
        TreglagesBlocFourier relu;
        fuzz::Exige(LitXML(ecrit, relu), "LitElementFourier",
                    QStringLiteral("an element written does not read again:\n") + fuzz::Montre(ecrit));
        fuzz::Exige(MemesReglages(x, relu), "LitElementFourier",
                    QStringLiteral("an element written reads again to other settings:\n") +
                        fuzz::Montre(ecrit));
        fuzz::ExigeMemesOctets(ecrit, EcritXML(relu), "EcritElementFourier",
                               QStringLiteral("settings read again are not written to the same bytes"));
    }
    return 0;
}
