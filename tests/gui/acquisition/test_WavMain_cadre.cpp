// The sound window reached from the main frame: its commands, the open of a sound file, the
// document it makes and the new page it adds, saved and read back.
#include "../shell/cadre_test.h"
#include "audio_factice.h"
#include "controles_son.h"

#include "acquisition/WavMain.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "reglages/options.h"
#include "shell/tavmain_pages.h"
#include "shell/valeurs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <cmath>

namespace {

class SonCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        QDir().mkpath(repertoireTemp);
        modifConfig = true; // the settings stay those of the test
        Cree();
        CableSon(*cadre);
        cadre->resize(1000, 700);
        cadre->show();
    }
    void TearDown() override
    {
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    QString Wav(const QString& nom, int n, bool stereo)
    {
        TvecteurSon son;
        son.freqAudio = 44100;
        son.FNbrePoints = n;
        for (int i = 0; i < n; ++i) {
            son.valeur.push_back(float(std::sin(i / 10.0) / 2));
            if (stereo)
                son.valeurBis.push_back(0.25f);
        }
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(son.ecrit(chemin, stereo, f16));
        return chemin;
    }

    SystemeFactice systeme;
};

TEST_F(SonCadre, NouveauSonOuvreSaFenetreHorsDesEnfants)
{
    QAction* item = Commande("SonItem");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_TRUE(WaveForm->isVisible());
    EXPECT_TRUE(WaveForm->isWindow());
    EXPECT_TRUE(WaveForm->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(WaveForm->parentWidget(), cadre.get());
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::son), WaveForm);
    for (QMdiSubWindow* enfant : cadre->ZoneClient()->subWindowList())
        EXPECT_NE(enfant->widget(), WaveForm);
    EXPECT_EQ(modeAcquisition, acqSon);
    EXPECT_EQ(WaveForm->windowTitle(), "Reading an audio file");

    // Closing only hides it: Window > Sound shows the same window again.
    TWaveForm* fenetre = WaveForm;
    fenetre->close();
    Commande("AcquisitionItem")->trigger();
    EXPECT_EQ(WaveForm, fenetre);
    EXPECT_TRUE(fenetre->isVisible());
}

TEST_F(SonCadre, AfterAHandOverNewSoundShowsAWindowThatStays)
{
    EXPECT_FALSE(cadre->LitFichier(Wav(QStringLiteral("stereo.wav"), 100000, true), true, false));
    ASSERT_NE(WaveForm, nullptr);
    QTest::mouseClick(Controle<QAbstractButton>(WaveForm, "TavinexoBtn"), Qt::LeftButton);
    ASSERT_EQ(NbrePages, 1);
    // The new document replaces the one the sound made: not saved.
    ASSERT_TRUE(modifDonnees);
    NeSauvePas();
    Commande("SonItem")->trigger();
    // The windows the new document let go are freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_TRUE(WaveForm->isVisible());
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::son), WaveForm);
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(SonCadre, DocumentPuisNouvellePageEnregistresEtRelus)
{
    const QString stereo = Wav(QStringLiteral("stereo.wav"), 100000, true);
    EXPECT_FALSE(cadre->LitFichier(stereo, true, false));
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_EQ(WaveForm->NomFichier, stereo);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    QTest::mouseClick(Controle<QAbstractButton>(WaveForm, "TavinexoBtn"), Qt::LeftButton);
    ASSERT_EQ(NbrePages, 1);
    // The caption names no document: the page handed over has no file yet.
    EXPECT_TRUE(cadre->windowTitle().startsWith("Tavinexo"));
    EXPECT_FALSE(cadre->windowTitle().contains(u'['));
    EXPECT_EQ(modeAcquisition, acqSon);
    EXPECT_TRUE(modifDonnees);
    EXPECT_FALSE(WaveForm->isVisible());
    ASSERT_NE(FgrapheVariab, nullptr);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_EQ(G.coordonnee[1].nomX, "t");
    EXPECT_EQ(G.coordonnee[1].nomY, "sG");
    EXPECT_EQ(G.coordonnee[2].nomY, "sD");
    EXPECT_TRUE(G.coordonnee[2].Trace.contient(trLigne));
    // The sound is shown in the variables graph.
    ASSERT_NE(cadre->ZoneClient()->activeSubWindow(), nullptr);
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow()->widget(), FgrapheVariab);

    // "New page" of a sound document brings the sound window back.
    cadre->PanneauPages->PageAddBtn->click();
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_TRUE(WaveForm->isVisible());
    WaveForm->OuvreFichier(Wav(QStringLiteral("mono.wav"), 60000, false));
    QTest::mouseClick(Controle<QAbstractButton>(WaveForm, "TavinexoBtn"), Qt::LeftButton);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "Sampled at 44100 Hz");
    const double valeur = tabPages[2]->ValeurVar[1][100];
    EXPECT_NEAR(valeur, std::sin(10.0) / 2, 1e-4);

    // The pages made from sound are saved with the document and read back.
    const QString document = dossier.filePath(QStringLiteral("son.tw3"));
    ASSERT_TRUE(EcritFichierTw3(document));
    modifDonnees = false;
    EXPECT_TRUE(cadre->LitFichier(document, true, false));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaveForm == nullptr; }));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[1]->nmes(), 100000);
    EXPECT_EQ(tabPages[2]->nmes(), 60000);
    EXPECT_NEAR(tabPages[2]->ValeurVar[1][100], valeur, 1e-6);
    EXPECT_TRUE(std::isnan(tabPages[2]->ValeurVar[2][100]));
    EXPECT_EQ(tabPages[1]->CommentaireP, "Sampled at 44100 Hz");
}


TEST_F(SonCadre, LeGrapheMontreLeSonAvecLaFenetreDesGrandeurs)
{
    // The quantities window of the program, which compiles the new document.
    CableGrandeurs(*cadre);
    EXPECT_FALSE(cadre->LitFichier(Wav(QStringLiteral("stereo.wav"), 100000, true), true, false));
    ASSERT_NE(WaveForm, nullptr);
    QTest::mouseClick(Controle<QAbstractButton>(WaveForm, "TavinexoBtn"), Qt::LeftButton);
    ASSERT_EQ(NbrePages, 1);
    QCoreApplication::processEvents();
    ASSERT_NE(cadre->ZoneClient()->activeSubWindow(), nullptr);
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow()->widget(), FgrapheVariab);
}

// A fast mono recording is read as its samples are: nothing is written beside the user's file and
// the spectrum settings are left alone.
TEST_F(SonCadre, EnregistrementRapideLuTelQuel)
{
    TvecteurSon son;
    son.freqAudio = 192000;
    son.FNbrePoints = 50000;
    son.valeur.assign(50000, 1 / 32768.0f);
    const QString chemin = dossier.filePath(QStringLiteral("rapide.wav"));
    ASSERT_TRUE(son.ecrit(chemin));
    const QStringList avant = QDir(dossier.path()).entryList(QDir::Files);
    fftPeriodique = true;
    EXPECT_FALSE(cadre->LitFichier(chemin, true, false));
    ASSERT_NE(WaveForm, nullptr);
    QTest::mouseClick(Controle<QAbstractButton>(WaveForm, "TavinexoBtn"), Qt::LeftButton);
    ASSERT_EQ(NbrePages, 1);
    const TVecteur& s = tabPages[1]->ValeurVar[1];
    ASSERT_EQ(tabPages[1]->nmes(), 50000);
    EXPECT_DOUBLE_EQ(s[1499], 1 / 32768.0);
    EXPECT_DOUBLE_EQ(s[1500], 1 / 32768.0);
    EXPECT_DOUBLE_EQ(s[49999], 1 / 32768.0);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), avant);
    EXPECT_TRUE(fftPeriodique);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

// File › Open of a fast mono recording keeps its samples as written. The 64 Hz square wave at
// 192 kHz jumps by the whole of ±0.5 every 1500 samples and asks nothing; a file that jumps only
// at sample 1500, by what flipping the sign bit back undoes, asks the user, whose No keeps the
// samples and whose Yes flips them back from 1500 on.
TEST_F(SonCadre, EnregistrementRapideGardeSesEchantillonsSaufChoixDeLUtilisateur)
{
    struct Cas {
        const char* nom;
        bool sautUnique;
        bool question, retablit;
    };
    const Cas cas[] = {
        {"carre64Hz.wav", false, false, false},
        {"sautGarde.wav", true, true, false},
        {"sautRetabli.wav", true, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TvecteurSon son;
        son.freqAudio = 192000;
        son.FNbrePoints = 19200;
        for (int i = 0; i < 19200; ++i) {
            if (c.sautUnique)
                son.valeur.push_back(i < 1500 ? 100 / 32768.0f : qint16(100 ^ 0x8000) / 32768.0f);
            else
                son.valeur.push_back((i / 1500) % 2 == 0 ? -0.5f : 0.5f);
        }
        const QString chemin = dossier.filePath(QString::fromLatin1(c.nom));
        ASSERT_TRUE(son.ecrit(chemin));
        if (modifDonnees)
            NeSauvePas();
        utilisateur.questions.clear();
        utilisateur.reponses = {c.retablit};
        // Shorter than a second of sound, the recording goes into the document at once.
        EXPECT_TRUE(cadre->LitFichier(chemin, true, false));
        ASSERT_EQ(utilisateur.questions.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_TRUE(utilisateur.questions[0].texte.contains(QString::fromLatin1(c.nom)));
        }
        ASSERT_EQ(NbrePages, 1);
        ASSERT_EQ(tabPages[1]->nmes(), 19200);
        const TVecteur& s = tabPages[1]->ValeurVar[1];
        int differents = 0;
        for (int i = 0; i < 19200; ++i) {
            const float attendu =
                c.retablit && i >= 1500 ? 100 / 32768.0f : son.valeur[static_cast<std::size_t>(i)];
            differents += s[static_cast<std::size_t>(i)] != attendu;
        }
        EXPECT_EQ(differents, 0);
        EXPECT_TRUE(utilisateur.erreurs.empty());
    }
}

} // namespace
