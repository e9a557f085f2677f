// FITS spectra as a new document and as an added page: the wavelength unit decides the factor
// that brings the wavelengths to nanometres.
#include "io/fits_spectre.h"

#include "../fits/unite_essai.h"
#include "model/compile_pages.h"
#include "texte_outils.h"

#include <QFile>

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
                       {"um", "nm", 1000}, {"nm", "nm", 1}, {"m", "m", 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite ? c.unite : "sans unité");
        RazDocument();
        ASSERT_TRUE(ImporteFichierFits(Spectre(c.unite)));
        EXPECT_EQ(Noms(), QStringList({"λ", "I"}));
        EXPECT_EQ(G("λ").nomUnite(), c.lue);
        EXPECT_EQ(G("λ").fonct->expression, "Longueur d'onde");
        EXPECT_EQ(G("I").nomUnite(), "ADU");
        ASSERT_EQ(tabPages[1]->nmes(), 5);
        EXPECT_DOUBLE_EQ(V("λ", 0), 4000 * c.facteur);
        EXPECT_DOUBLE_EQ(V("λ", 4), 4008 * c.facteur);
        EXPECT_DOUBLE_EQ(V("I", 4), 4.5);
    }
    EXPECT_EQ(modeAcquisition, acqFichier);
}

TEST_F(SpectreFits, AjoutSelonLUniteDuFichierEtDuDocument)
{
    struct Cas {
        const char* uniteDocument;
        const char* uniteFichier;
        double facteur;
    };
    const Cas cas[] = {{"", "nm", 0.1}, {"", "um", 1000}, {"nm", "nm", 1}, {"nm", "Angstrom", 0.1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.uniteDocument) + "/" + c.uniteFichier);
        RazDocument();
        ASSERT_TRUE(ImporteFichierFits(Spectre("nm", 3)));
        G("λ").AffecteNomUnite(QString::fromUtf8(c.uniteDocument));
        ASSERT_TRUE(AjouteFichierFits(Spectre(c.uniteFichier, 4, "ajout.fits")));
        ASSERT_EQ(NbrePages, 2);
        EXPECT_EQ(pageCourante, 2);
        EXPECT_EQ(G("λ").nomUnite(), c.uniteDocument);
        ASSERT_EQ(tabPages[2]->nmes(), 4);
        EXPECT_DOUBLE_EQ(V("λ", 3, 2), 4006 * c.facteur);
    }
}

TEST_F(SpectreFits, FichiersRefuses)
{
    // Two axes whose second holds a sixteenth of the first: an image.
    const QString image = Spectre("nm", 0, "image.fits", {32, 2});
    utilisateur.messages.clear();
    erreurFichier.clear();
    EXPECT_FALSE(ImporteFichierFits(image));
    EXPECT_EQ(utilisateur.messages, QStringList("N'est pas un fichier de spectre"));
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
