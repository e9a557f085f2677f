// FITS spectra as a new document and as an added page: the wavelength unit decides the factor
// that brings the wavelengths to nanometres.
#include "io/fits_spectre.h"

#include "../fits/unite_essai.h"
#include "model/compile_pages.h"
#include "texte_outils.h"

#include "util/uniteker.h"

#include <QFile>
#include <cmath>
#include <iterator>
#include <limits>

// Inside the helpers' namespace: their names win over those of other test helpers.
namespace uniteessai {
namespace {

class SpectreFits : public DocumentTexte {
protected:
    // A spectrum of n single-precision points from CRVAL1 4000 by 2, intensity i + 0.5 at i;
    // the header's unit card is left out when unite is null.
    QString Spectre(const char* unite, int n = 5, const QString& nom = QStringLiteral("spectre.fits"),
                    std::vector<int> axes = {})
    {
        if (axes.empty())
            axes = {n};
        QStringList cartes = {Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2"), Valeur("YUNITS", "'ADU'")};
        if (unite)
            cartes << Valeur("CUNIT1", QStringLiteral("'%1'").arg(QString::fromUtf8(unite)));
        std::vector<float> valeurs;
        std::size_t total = 1;
        for (const int a : axes)
            total *= static_cast<std::size_t>(a);
        for (std::size_t i = 0; i < total; ++i)
            valeurs.push_back(static_cast<float>(i) + 0.5f);
        return Ecrit(nom, Bourre(EntetePrimaire(-32, axes, cartes) + GrosBout(valeurs)));
    }
    QString Ecrit(const QString& nom, const std::vector<std::uint8_t>& octets)
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(octets.data()), static_cast<qint64>(octets.size()));
        return f.fileName();
    }
};

TEST_F(SpectreFits, UniteDeLongueurDOndeEtFacteur)
{
    struct Cas {
        const char* unite;
        const char* lue;
        double facteur;
    };
    const Cas cas[] = {{"Angstrom", "nm", 0.1}, {"ANGSTROM", "nm", 0.1}, {nullptr, "nm", 0.1},
                       {"um", "nm", 1000},      {"nm", "nm", 1},         {"m", "m", 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite ? c.unite : "sans unité");
        RazDocument();
        ASSERT_TRUE(ImporteFichierFits(Spectre(c.unite)));
        EXPECT_EQ(Noms(), QStringList({"λ", "I"}));
        EXPECT_EQ(G("λ").nomUnite(), c.lue);
        EXPECT_EQ(G("λ").fonct->expression, "Wavelength");
        EXPECT_EQ(G("I").nomUnite(), "ADU");
        ASSERT_EQ(tabPages[1]->nmes(), 5);
        EXPECT_DOUBLE_EQ(V("λ", 0), 4000 * c.facteur);
        EXPECT_DOUBLE_EQ(V("λ", 4), 4008 * c.facteur);
        EXPECT_DOUBLE_EQ(V("I", 4), 4.5);
    }
    EXPECT_EQ(modeAcquisition, acqFichier);
}

// A spectrum of more than 65535 points is read whole: every row, up to the last wavelength.
TEST_F(SpectreFits, UnSpectreDePlusDe65535PointsEstLuEntier)
{
    ASSERT_TRUE(ImporteFichierFits(Spectre("nm", 70000)));
    ASSERT_EQ(tabPages[1]->nmes(), 70000);
    EXPECT_DOUBLE_EQ(V("λ", 65536), 4000 + 2 * 65536.0);
    EXPECT_DOUBLE_EQ(V("λ", 69999), 4000 + 2 * 69999.0);
    EXPECT_DOUBLE_EQ(V("I", 69999), 69999.5);
}

// A spectrum added to a document converts its axis and its intensities to the document's units,
// and is refused where they do not convert. Every pair of axis kinds: wavelengths with and
// without a unit, frequencies, velocities, redshifts and pixels, into a document of each.
TEST_F(SpectreFits, AjoutDeChaqueGenreDAxeDansChaqueDocument)
{
    // The file's first axis from 4000 by 2.5 (five points): its cards and its unit as a merge
    // reads it.
    struct Axe {
        const char* nom;
        QStringList cartes;
    };
    const auto axe = [](std::initializer_list<std::pair<const char*, const char*>> cartes) {
        QStringList l = {Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2.5")};
        for (const auto& [cle, valeur] : cartes)
            l << Valeur(cle, valeur);
        return l;
    };
    const Axe fichiers[] = {
        {"λ sans unité", axe({})},
        {"λ Angstrom", axe({{"CUNIT1", "'Angstrom'"}})},
        {"λ um", axe({{"CUNIT1", "'um'"}})},
        {"λ nm", axe({{"CUNIT1", "'nm'"}})},
        {"λ m", axe({{"CTYPE1", "'WAVE'"}, {"CUNIT1", "'m'"}})},
        {"f GHz", axe({{"CTYPE1", "'FREQ'"}, {"CUNIT1", "'GHz'"}})},
        {"v km/s", axe({{"CTYPE1", "'VRAD'"}, {"CUNIT1", "'km/s'"}})},
        {"v sans unité", axe({{"CTYPE1", "'VELO-LSR'"}})},
        {"z", axe({{"CTYPE1", "'ZOPT'"}})},
        {"pixels", {Valeur("BUNIT", "'counts'")}},
    };
    // The document opened from one of these files: its axis quantity and unit.
    struct Document {
        int fichier;
        const char* axe;
        const char* unite;
    };
    const Document documents[] = {{3, "λ", "nm"},  {5, "f", "GHz"}, {6, "v", "km/s"},
                                  {7, "v", "m/s"}, {8, "z", ""},    {9, "index", ""}};
    // Row 4 of the added page, or NaN where the merge is refused; one line per document, one
    // column per file. A document axis without a unit takes the values an open shows.
    constexpr double non = std::numeric_limits<double>::quiet_NaN();
    const double attendus[6][10] = {
        {401, 401, 4010000, 4010, 4010e9, non, non, non, non, non},
        {non, non, non, non, non, 4010, non, non, non, non},
        {non, non, non, non, non, non, 4010, 4.010, non, non},
        {non, non, non, non, non, non, 4010e3, 4010, non, non},
        {401, 401, 4010000, 4010, 4010, 4010, 4010, 4010, 4010, 5},
        {401, 401, 4010000, 4010, 4010, 4010, 4010, 4010, 4010, 5},
    };
    const std::vector<float> intensites{0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
    auto ecrit = [&](int f, const QString& nom) {
        return Ecrit(nom, Bourre(EntetePrimaire(-32, {5}, fichiers[f].cartes) + GrosBout(intensites)));
    };
    for (std::size_t d = 0; d < std::size(documents); ++d) {
        const Document& doc = documents[d];
        for (int f = 0; f < static_cast<int>(std::size(fichiers)); ++f) {
            SCOPED_TRACE(std::string(fichiers[f].nom) + " into " + doc.axe + " " + doc.unite);
            RazDocument();
            ASSERT_TRUE(ImporteFichierFits(ecrit(doc.fichier, QStringLiteral("document.fits"))));
            ASSERT_EQ(G(doc.axe).nomUnite(), QString::fromUtf8(doc.unite));
            erreurFichier.clear();
            const bool ajoute = AjouteFichierFits(ecrit(f, QStringLiteral("ajout.fits")));
            const double attendu = attendus[d][f];
            if (std::isnan(attendu)) {
                EXPECT_FALSE(ajoute);
                EXPECT_EQ(NbrePages, 1);
                // The message names the document's quantity and both units.
                EXPECT_TRUE(erreurFichier.contains(QString::fromUtf8(doc.axe) + " (" +
                                                   QString::fromUtf8(doc.unite) + ")") ||
                            erreurFichier.contains(QString::fromUtf8(doc.axe) + " is in " +
                                                   QString::fromUtf8(doc.unite)))
                    << erreurFichier.toStdString();
                continue;
            }
            ASSERT_TRUE(ajoute) << erreurFichier.toStdString();
            ASSERT_EQ(NbrePages, 2);
            EXPECT_EQ(G(doc.axe).nomUnite(), QString::fromUtf8(doc.unite));
            EXPECT_NEAR(V(doc.axe, 4, 2), attendu, 1e-12 * attendu);
            EXPECT_DOUBLE_EQ(V("I", 4, 2), 4.5);
        }
    }
}

// The issue of a user: a velocity spectrum offered to a wavelength document is refused with the
// quantity and both units named, and the document keeps its one page.
TEST_F(SpectreFits, UnAxeDeVitesseNEntrePasDansDesLongueursDOnde)
{
    RazDocument();
    ASSERT_TRUE(ImporteFichierFits(Spectre("nm", 3)));
    const QString vitesse =
        Ecrit(QStringLiteral("vitesse.fits"),
              Bourre(EntetePrimaire(-32, {5},
                                    {Valeur("CTYPE1", "'VRAD'"), Valeur("CUNIT1", "'km/s'"),
                                     Valeur("CRVAL1", "7.5"), Valeur("CDELT1", "-0.25")}) +
                     GrosBout(std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f})));
    EXPECT_FALSE(AjouteFichierFits(vitesse));
    EXPECT_EQ(erreurFichier,
              QString::fromUtf8("The added radio velocity is in km/s, which does not convert to "
                                "the unit of λ (nm): nothing is added."));
    EXPECT_EQ(NbrePages, 1);

    // Intensities of another kind are refused in the same words.
    const QString watts = Ecrit(QStringLiteral("watts.fits"),
                                Bourre(EntetePrimaire(-32, {5},
                                                      {Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2"),
                                                       Valeur("CUNIT1", "'nm'"), Valeur("BUNIT", "'W'")}) +
                                       GrosBout(std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f})));
    G("I").AffecteNomUnite(QStringLiteral("V"));
    EXPECT_FALSE(AjouteFichierFits(watts));
    EXPECT_EQ(erreurFichier,
              QString::fromUtf8("The added intensity is in W, which does not convert to the unit "
                                "of I (V): nothing is added."));
    G("I").AffecteNomUnite(QStringLiteral("mW"));
    ASSERT_TRUE(AjouteFichierFits(watts));
    EXPECT_DOUBLE_EQ(V("I", 4, 2), 4500);
}

// The first axis as the header describes it: log-linear, by the matrix's CD1_1, from a reference
// pixel, of another quantity than a wavelength, or absent; the intensities take BUNIT when it is
// a unit the program knows.
TEST_F(SpectreFits, AxeDesLongueursDOnde)
{
    struct Cas {
        const char* nom;
        QStringList cartes;
        const char* x;
        const char* uniteX;
        double premier, dernier; // x at rows 0 and 4
        const char* uniteI;
    };
    const Cas cas[] = {
        {"log-lineaire",
         {Valeur("CRVAL1", "3.5812"), Valeur("CDELT1", "0.1"), Valeur("DC-FLAG", "1")},
         "λ",
         "nm",
         std::pow(10, 3.5812) * 0.1,
         std::pow(10, 3.9812) * 0.1,
         ""},
        {"CD1_1", {Valeur("CRVAL1", "4000"), Valeur("CD1_1", "2")}, "λ", "nm", 400, 400.8, ""},
        {"CRPIX1",
         {Valeur("CRVAL1", "500"), Valeur("CDELT1", "0.5"), Valeur("CRPIX1", "3"), Valeur("CUNIT1", "'nm'"),
          Valeur("BUNIT", "'W/m2'")},
         "λ",
         "nm",
         499,
         501,
         "W/m2"},
        // The step is 1 where the header gives none.
        {"CRVAL1 seul",
         {Valeur("CRVAL1", "4000"), Valeur("BUNIT", "'counts/pixel'")},
         "λ",
         "nm",
         400,
         400.4,
         ""},
        {"sans axe", {Valeur("BUNIT", "'counts/pixel'")}, "index", "", 1, 5, ""},
        {"type longueur d'onde",
         {Valeur("CTYPE1", "'WAVE'"), Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2")},
         "λ",
         "nm",
         400,
         400.8,
         ""},
        // Each aperture of a multispec file has its dispersion in other cards: pixels, not
        // wavelengths, whatever CRVAL1 and CDELT1 say; so for any axis of another type.
        {"multispec",
         {Valeur("CTYPE1", "'MULTISPE'"), Valeur("CRVAL1", "1"), Valeur("CDELT1", "1"), Valeur("CD1_1", "1"),
          Valeur("WAT0_001", "'system=multispec'")},
         "index",
         "",
         1,
         5,
         ""},
        // A linear axis of another quantity is read as that quantity, in the unit the header
        // gives or else in the standard's; only a non-linear axis falls back to the pixels.
        {"frequence",
         {Valeur("CTYPE1", "'FREQ'"), Valeur("CRVAL1", "1E9"), Valeur("CDELT1", "1E6")},
         "f",
         "Hz",
         1E9,
         1.004E9,
         ""},
        {"vitesse radio",
         {Valeur("CTYPE1", "'VRAD'"), Valeur("CUNIT1", "'km/s'"), Valeur("CRVAL1", "7.5"),
          Valeur("CDELT1", "-0.25"), Valeur("CRPIX1", "3")},
         "v",
         "km/s",
         8,
         7,
         ""},
        {"vitesse sans unite",
         {Valeur("CTYPE1", "'VELO-LSR'"), Valeur("CRVAL1", "1000"), Valeur("CDELT1", "10")},
         "v",
         "m/s",
         1000,
         1040,
         ""},
        {"non lineaire",
         {Valeur("CTYPE1", "'WAVE-LOG'"), Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2")},
         "index",
         "",
         1,
         5,
         ""},
        {"vitesse non lineaire",
         {Valeur("CTYPE1", "'VRAD-F2V'"), Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2")},
         "index",
         "",
         1,
         5,
         ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        std::vector<float> valeurs{0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
        const QString nom =
            Ecrit(QStringLiteral("axe.fits"), Bourre(EntetePrimaire(-32, {5}, c.cartes) + GrosBout(valeurs)));
        ASSERT_TRUE(ImporteFichierFits(nom));
        EXPECT_EQ(Noms(), QStringList({QString::fromUtf8(c.x), "I"}));
        EXPECT_EQ(G(c.x).nomUnite(), QString::fromUtf8(c.uniteX));
        Tunite uniteI;
        uniteI.AffecteNomUnite(QString::fromUtf8(c.uniteI));
        EXPECT_EQ(G("I").nomUnite(), uniteI.nomUnite());
        EXPECT_NEAR(V(c.x, 0), c.premier, 1E-9 * std::abs(c.premier));
        EXPECT_NEAR(V(c.x, 4), c.dernier, 1E-9 * std::abs(c.dernier));
        EXPECT_DOUBLE_EQ(V("I", 4), 4.5);
    }
}

TEST_F(SpectreFits, FichiersRefuses)
{
    // Two axes whose second holds a sixteenth of the first: an image.
    const QString image = Spectre("nm", 0, "image.fits", {32, 2});
    utilisateur.messages.clear();
    erreurFichier.clear();
    EXPECT_FALSE(ImporteFichierFits(image));
    EXPECT_EQ(utilisateur.messages, QStringList(texteSansSpectre));
    EXPECT_TRUE(erreurFichier.isEmpty());
    EXPECT_EQ(NbrePages, 0);

    // A cube of three axes is no spectrum either.
    utilisateur.messages.clear();
    EXPECT_FALSE(ImporteFichierFits(Spectre("nm", 0, "cube.fits", {32, 4, 3})));
    EXPECT_EQ(utilisateur.messages, QStringList(texteSansSpectre));
    EXPECT_TRUE(erreurFichier.isEmpty());
    EXPECT_EQ(NbrePages, 0);

    EXPECT_FALSE(ImporteFichierFits(chemin("absent.fits")));
    EXPECT_EQ(erreurFichier, "Unable to add the file");

    RazDocument();
    erreurFichier.clear();
    const QString spectre = Spectre("nm", 3);
    ASSERT_TRUE(ImporteFichierFits(spectre));
    // An empty last page is taken again: each page gets a row.
    while (NbrePages < NbreMaxPages) {
        ASSERT_TRUE(AjoutePage());
        tabPages[NbrePages]->EcritNmes(1);
    }
    EXPECT_FALSE(AjouteFichierFits(spectre));
    EXPECT_TRUE(erreurFichier.isEmpty());
    EXPECT_EQ(NbrePages, NbreMaxPages);
}

} // namespace

} // namespace uniteessai
