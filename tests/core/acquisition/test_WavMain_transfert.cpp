#include "../shell/pages_test.h"

#include "acquisition/WavMain_transfert.h"
#include "model/compile_document.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain_cadre.h"
#include "util/fft.h"

#include <cmath>

namespace {

// The main frame as far as a new document goes: its end of open and its autosave.
class CadreSon : public TcadreDocument {
public:
    QStringList etapes;
    TreponseSauve QuestionSauve(const QString&) override { return TreponseSauve::non; }
    bool EnregistreSous() override { return false; }
    void OuvreFenetresDocument() override {}
    void FermeFenetresDependantes() override {}
    void Attente(bool) override {}
    void AjouteFichierRecent(const QString&) override {}
    void RetireFichierRecent(const QString&) override {}
    void FixeTitre(const QString& titre) override { etapes << "titre " + titre; }
    QString Titre() const override { return {}; }
    bool GrandeursDevant() const override { return false; }
    void MinimiseFenetres() override {}
    void MontreFenetreDocument(bool) override { etapes << "fenetre"; }
    void SauveEtatCourant() override { etapes << "autosave"; }
    void MajPanelPage() override {}
    void UpdateMenuItems() override {}
};

class TransfertSon : public DocumentPages {
protected:
    void SetUp() override
    {
        DocumentPages::SetUp();
        modeAcquisition = acqClavier;
        NomFichierData = QStringLiteral("ancien.tw3");
    }
    void TearDown() override
    {
        NomFichierData.clear();
        modeAcquisition = acqClavier;
        DocumentPages::TearDown();
    }

    // A sound of n samples per channel: sample i is i/1000 on the left, -i/1000 on the right.
    static TvecteurSon Son(int n, bool stereo, std::uint32_t freq = 8000)
    {
        TvecteurSon son;
        son.freqAudio = freq;
        son.stereo = stereo;
        son.FNbrePoints = n;
        for (int i = 0; i < n; ++i) {
            son.valeur.push_back(float(i) / 1000);
            if (stereo)
                son.valeurBis.push_back(-float(i) / 1000);
        }
        return son;
    }

    static QStringList Noms()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms;
    }
    static double Valeur(int page, const char* nom, int ligne)
    {
        return tabPages[page]->ValeurVar[IndexNom(QString::fromLatin1(nom))][ligne];
    }

    CadreSon cadre;
};

TEST_F(TransfertSon, NouveauDocumentMonoOuStereo)
{
    for (bool stereo : {false, true}) {
        SCOPED_TRACE(stereo);
        RazDocument();
        cadre.etapes.clear();
        modifDonnees = false;
        triDonnees = true;
        sansTri = false;
        const TvecteurSon son = Son(100, stereo);
        // Samples 10..40 every third: 11 rows.
        const auto resultat = TransfereSon(son, 10, 40, 3, 8000, [&] {
            cadre.etapes << QStringLiteral("courbes %1").arg(NbrePages);
        });
        EXPECT_EQ(resultat, TresultatTransfert::nouveauDocument);
        EXPECT_EQ(Noms(), stereo ? QStringList({"t", "sG", "sD"}) : QStringList({"t", "s"}));
        EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "s");
        EXPECT_TRUE(tabGrandeurs[1]->nomUnite().isEmpty());
        ASSERT_EQ(NbrePages, 1);
        EXPECT_EQ(pageCourante, 1);
        EXPECT_EQ(tabPages[1]->nmes(), 11);
        EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("Sampled at 2667 Hz"));
        EXPECT_DOUBLE_EQ(Valeur(1, "t", 10), 30.0 / 8000);
        EXPECT_FLOAT_EQ(Valeur(1, stereo ? "sG" : "s", 10), 0.040f);
        if (stereo) {
            EXPECT_FLOAT_EQ(Valeur(1, "sD", 1), -0.013f);
        }
        EXPECT_TRUE(sansTri);
        EXPECT_EQ(modeAcquisition, acqSon);
        EXPECT_TRUE(NomFichierData.isEmpty());
        // The graph's curves are set before the end of the open, the autosave comes after it.
        ASSERT_GE(cadre.etapes.size(), 3);
        EXPECT_EQ(cadre.etapes.front(), "courbes 1");
        EXPECT_EQ(cadre.etapes.back(), "autosave");
        EXPECT_TRUE(cadre.etapes.contains("titre Tavinexo"));
        EXPECT_FALSE(cadre.etapes.contains("titre Tavinexo []"));
        EXPECT_TRUE(modifDonnees);
    }
}

TEST_F(TransfertSon, PagesAjouteesParNom)
{
    // A document made from one channel, where another quantity sits in slot 2.
    const TvecteurSon mono = Son(50, false);
    ASSERT_EQ(TransfereSon(mono, 0, 49, 1, 8000, {}), TresultatTransfert::nouveauDocument);
    Ajoute(QStringLiteral("e"));
    modifDonnees = false;
    bus.codes.clear();

    // Two channels: "sD" is added, the left one goes into "s", "e" is left alone.
    const TvecteurSon stereo = Son(50, true);
    ASSERT_EQ(TransfereSon(stereo, 5, 25, 2, 8000, {}), TresultatTransfert::nouvellePage);
    EXPECT_EQ(Noms(), QStringList({"t", "s", "e", "sD"}));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(tabPages[2]->nmes(), 11);
    EXPECT_FLOAT_EQ(Valeur(2, "s", 1), 0.007f);
    EXPECT_FLOAT_EQ(Valeur(2, "sD", 1), -0.007f);
    EXPECT_EQ(tabPages[2]->CommentaireP, QStringLiteral("Sampled at 4000 Hz"));
    EXPECT_EQ(bus.codes, std::vector<int>{MajAjoutPage});
    EXPECT_TRUE(modifDonnees);

    // A time in ms gets the excerpt's times in ms: row 5 of every second sample at 8000 Hz is
    // 10/8000 s, 1.25 ms.
    tabGrandeurs[IndexNom(QStringLiteral("t"))]->AffecteNomUnite(QStringLiteral("ms"));
    ASSERT_EQ(TransfereSon(mono, 0, 20, 2, 8000, {}), TresultatTransfert::nouvellePage);
    EXPECT_DOUBLE_EQ(Valeur(3, "t", 5), 1.25);
    EXPECT_FLOAT_EQ(Valeur(3, "s", 5), 0.010f);

    // One channel into a document made from two: "sD" of the new page stays empty.
    RazDocument();
    ASSERT_EQ(TransfereSon(stereo, 0, 49, 1, 8000, {}), TresultatTransfert::nouveauDocument);
    ASSERT_EQ(TransfereSon(mono, 0, 9, 1, 8000, {}), TresultatTransfert::nouvellePage);
    EXPECT_EQ(Noms(), QStringList({"t", "sG", "sD"}));
    EXPECT_FLOAT_EQ(Valeur(2, "sG", 9), 0.009f);
    EXPECT_TRUE(std::isnan(Valeur(2, "sD", 9)));
}

TEST_F(TransfertSon, DocumentPleinRefuse)
{
    Variables({"t", "s"});
    for (int p = 0; p < NbreMaxPages; ++p)
        PageDe(3, [](int, int i) { return i; });
    pageCourante = 5;
    bus.codes.clear();
    EXPECT_EQ(TransfereSon(Son(10, true), 0, 9, 1, 8000, {}), TresultatTransfert::refuse);
    EXPECT_EQ(utilisateur.messages, QStringList{"The document already holds 32 pages: the excerpt was not added."});
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_EQ(pageCourante, 5);
    EXPECT_EQ(tabPages[5]->nmes(), 3);
    EXPECT_EQ(Noms(), QStringList({"t", "s"}));
    EXPECT_TRUE(bus.codes.empty());
    EXPECT_FALSE(modifDonnees);
}

} // namespace
