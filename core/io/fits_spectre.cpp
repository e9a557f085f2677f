#include "io/fits_spectre.h"

#include "fits/LumevantClasses_header.h"
#include "fits/LumevantCommon.h"
#include "fits/LumevantGraphics.h"
#include "fits/filestream.h"
#include "io/fusion_unites.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/uniteker.h"

#include <memory>
#include <new>

namespace {

// The code of the library's refusal of a stream that ends before the data its header gives.
constexpr int codeFluxCourt = 3008;

const QString texteAjoutImpossible = QStringLiteral("Unable to add the file");

bool EstAngstrom(const QString& unite)
{
    return unite.contains(QLatin1String("ANG")) || unite.contains(QLatin1String("Ang"));
}

// The quantity of the first axis, by its type: a wavelength, or another quantity of the
// standard's linear spectral axes, with the unit the standard gives it where the header names
// none. An axis of a type it does not know keeps its type as meaning.
struct TgenreAxe {
    QString nom, sens, uniteParDefaut;
    bool longueurOnde = false;
};

TgenreAxe GenreAxe(const QString& type)
{
    const QString t = type.toUpper();
    if (t.isEmpty() || t.startsWith(QLatin1String("WAVE")) || t.startsWith(QLatin1String("AWAV")) ||
        t.startsWith(QLatin1String("LINEAR")) || t.startsWith(QLatin1String("LAMBDA")))
        return {QStringLiteral("λ"), QStringLiteral("Wavelength"), QString(), true};
    struct Genre {
        const char* prefixe;
        const char* nom;
        const char* sens;
        const char* unite;
    };
    static const Genre genres[] = {
        {"FREQ", "f", "Frequency", "Hz"},         {"ENER", "E", "Energy", "J"},
        {"WAVN", "σ", "Wavenumber", "m^-1"},      {"VRAD", "v", "Radio velocity", "m/s"},
        {"VOPT", "v", "Optical velocity", "m/s"}, {"VELO", "v", "Velocity", "m/s"},
        {"FELO", "v", "Optical velocity", "m/s"}, {"ZOPT", "z", "Redshift", ""},
        {"BETA", "β", "Velocity ratio", ""},
    };
    for (const Genre& g : genres)
        if (t.startsWith(QLatin1String(g.prefixe)))
            return {QString::fromUtf8(g.nom), QString::fromUtf8(g.sens), QString::fromUtf8(g.unite)};
    return {QStringLiteral("x"), type, QString()};
}

// A FITS file whose header the library reads, but with no unit of one or two axes (a cube):
// another kind of data, not a damaged spectrum.
bool EstFitsSansImage(const QString& NomFichier)
{
    try {
        Lumevant::TFileStream flux(NomFichier, 64);
        Lumevant::TFitsHeader::CreateJoin(&flux);
        return true;
    } catch (const EErreur&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

// The unit of the intensities: YUNITS as written, else BUNIT when it is a unit the program knows.
QString UniteIntensite(const Lumevant::THduCore& coeur)
{
    if (!coeur.uniteY.isEmpty() || coeur.uniteBUnit.isEmpty())
        return coeur.uniteY;
    Tunite unite;
    unite.AffecteNomUnite(coeur.uniteBUnit);
    return unite.Correct ? coeur.uniteBUnit : QString();
}

// The factor that takes a wavelength written in that unit to the nanometres an open shows: a
// wavelength without a unit is in angströms.
double FacteurNanometre(const QString& unite)
{
    if (EstAngstrom(unite) || unite.isEmpty())
        return 0.1;
    return unite == QLatin1String("um") ? 1000 : 1;
}

// The unit the first axis is written in: for a wavelength the angström where the header names
// none, the micrometre written "um"; for the other kinds the standard's unit where the header
// names none; no unit for pixels.
QString UniteAxeFits(const Lumevant::THduCore& coeur, const TgenreAxe& genre)
{
    const QString unite = coeur.uniteX.trimmed();
    if (!coeur.Dispersion)
        return QString();
    if (!genre.longueurOnde)
        return unite.isEmpty() ? genre.uniteParDefaut : unite;
    if (EstAngstrom(unite) || unite.isEmpty())
        return QStringLiteral("\u00C5");
    if (unite == QLatin1String("um"))
        return QStringLiteral("\u00B5m");
    return unite;
}

// Reads the spectrum and puts it on a new page; nouveau also makes the two quantities. A reading
// fault raises; False when the file is no spectrum or no page can be added.
bool LitSpectre(const QString& NomFichier, bool nouveau)
{
    // Reading, shared with other programs.
    std::unique_ptr<Lumevant::TFitsFileBitmap> fits;
    try {
        fits = Lumevant::TFitsFileBitmap::CreateJoin(NomFichier, 64);
    } catch (const EErreur& e) {
        // A header read whole over data that stop short: a file cut in its copy.
        const auto* refus = dynamic_cast<const Lumevant::EFitsException*>(&e);
        if (refus != nullptr && refus->Code() == codeFluxCourt) {
            erreurFichier = texteFitsTronque;
            return false;
        }
        if (!EstFitsSansImage(NomFichier))
            throw;
        AfficheMessage(texteSansSpectre);
        return false;
    }
    const Lumevant::THduCore& coeur = fits->HduCore();
    if (!coeur.isSpectre) {
        AfficheMessage(texteSansSpectre);
        return false;
    }
    // A page holds at most NbreLignesMax rows: a longer spectrum is refused before it is read.
    if (coeur.NAxisn.empty() || coeur.NAxisn[0] > static_cast<std::uint32_t>(NbreLignesMax))
        throw EErreur(texteAjoutImpossible);
    Lumevant::TSpectre lambda, intensite;
    fits->SpectreRead(lambda, intensite);
    const std::size_t n = intensite.size();
    // A page holds at most NbreLignesMax rows: a longer spectrum would be cut without a word.
    if (n > static_cast<std::size_t>(NbreLignesMax) || lambda.size() < n)
        throw EErreur(texteAjoutImpossible);
    double k = 1;
    TconversionFusion axeFusion, intensiteFusion;
    const TgenreAxe genre = GenreAxe(coeur.TypeAxe1);
    // The factor to nanometres concerns wavelengths alone.
    const bool longueurOnde = coeur.Dispersion && genre.longueurOnde;
    if (nouveau) {
        // Without a dispersion the pixels have no value: they are numbered, without unit.
        const TcodeGrandeur l =
            AjouteGrandeurExp(coeur.Dispersion ? genre.nom : QStringLiteral("index"), Variable);
        if (l == grandeurInconnue)
            throw EErreur(texteAjoutImpossible);
        Tgrandeur& g = *tabGrandeurs[l];
        if (longueurOnde) {
            g.fonct->expression = genre.sens;
            g.AffecteNomUnite(coeur.uniteX);
            if (EstAngstrom(g.nomUnite()) || g.nomUnite().isEmpty()) {
                g.AffecteNomUnite(QStringLiteral("nm"));
                k = 0.1;
            }
            if (g.nomUnite() == QLatin1String("um")) {
                g.AffecteNomUnite(QStringLiteral("nm"));
                k = 1000;
            }
        } else if (coeur.Dispersion) {
            g.fonct->expression = genre.sens;
            g.AffecteNomUnite(coeur.uniteX.trimmed().isEmpty() ? genre.uniteParDefaut : coeur.uniteX);
        } else {
            g.fonct->expression = QStringLiteral("Pixel");
        }
        const TcodeGrandeur i = AjouteGrandeurExp(QStringLiteral("I"), Variable);
        if (i == grandeurInconnue)
            throw EErreur(texteAjoutImpossible);
        tabGrandeurs[i]->fonct->expression = QStringLiteral("Intensity");
        tabGrandeurs[i]->AffecteNomUnite(UniteIntensite(coeur));
        MajListesGrandeurs();
    } else {
        if (NbreGrandeurs < 2 || tabGrandeurs[0]->genreG != Variable || tabGrandeurs[1]->genreG != Variable)
            throw EErreur(texteAjoutImpossible);
        const Tgrandeur& axe = *tabGrandeurs[0];
        // A document whose axis has no unit takes the values the open of the file would show.
        if (axe.nomUnite().isEmpty())
            k = longueurOnde ? FacteurNanometre(coeur.uniteX) : 1;
        else
            axeFusion =
                ConversionFusion(coeur.Dispersion ? genre.sens.toLower() : QStringLiteral("pixel number"),
                                 UniteAxeFits(coeur, genre), axe.nom, axe, true);
        intensiteFusion = ConversionFusion(QStringLiteral("intensity"), UniteIntensite(coeur),
                                           tabGrandeurs[1]->nom, *tabGrandeurs[1], false);
        for (const TconversionFusion* c : {&axeFusion, &intensiteFusion})
            if (!c->possible) {
                erreurFichier = c->refus;
                return false;
            }
    }
    if (!AjoutePage())
        return false;
    Tpage& page = *tabPages[pageCourante];
    const int lignes = static_cast<int>(n);
    page.EcritNmes(lignes);
    if (page.nmes() != lignes)
        throw std::bad_alloc();
    TVecteur& x = page.ValeurVar[0];
    TVecteur& y = page.ValeurVar[1];
    for (std::size_t r = 0; r < n; ++r) {
        x[r] = axeFusion.Convertit(coeur.Dispersion ? lambda[r] * k : double(r + 1));
        y[r] = intensiteFusion.Convertit(intensite[r]);
    }
    return true;
}

bool Importe(const QString& NomFichier, bool nouveau)
{
    try {
        return LitSpectre(NomFichier, nouveau);
    } catch (const EErreur&) {
    } catch (const std::bad_alloc&) {
    }
    erreurFichier = texteAjoutImpossible;
    return false;
}

} // namespace

bool ImporteFichierFits(const QString& NomFichier)
{
    modeAcquisition = acqFichier;
    return Importe(NomFichier, true);
}

bool AjouteFichierFits(const QString& NomFichier)
{
    return Importe(NomFichier, false);
}
