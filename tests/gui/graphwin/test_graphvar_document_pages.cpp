// A document of several pages in the running frame: what its graph shows right after it is
// opened, and what it writes back when saved.
#include "../quand_modal.h"
#include "../shell/cadre_ouvert_test.h"

#include "graph/dessin.h"
#include "io/txml.h"
#include "model/compile_grandeur.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace {

class DocumentPages : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        cadre->services.EcritFichierTw3 = [](const QString& nom, TmodeEcritureTw3 mode) {
            return EcritFichierTw3(nom, mode);
        };
    }

    // Three pages of x = (2 + p)·t + 1 (± 0.1) over ten rows, with the constant k = 2.5, 4 and
    // 5.5 s, read as from a file.
    void OuvreSerie()
    {
        OuvreDocument([] {
            auto k = std::make_unique<Tgrandeur>();
            k->init(QStringLiteral("k"), QStringLiteral("s"), QString(), Constante);
            const TcodeGrandeur indexK = AjouteGrandeur(k);
            MajListesGrandeurs();
            for (int p = 1; p <= 3; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->Numero = static_cast<TCodePage>(p);
                tabPages[p]->EcritNmes(10);
                for (int i = 0; i < 10; ++i) {
                    tabPages[p]->ValeurVar[0][i] = i;
                    tabPages[p]->ValeurVar[1][i] = (2 + p) * i + 1 + (i % 2 == 0 ? 0.1 : -0.1);
                }
                tabPages[p]->ValeurConst[static_cast<std::size_t>(indexK)] = 1 + 1.5 * p;
            }
            NbrePages = 3;
        });
    }
    static void AttendGraphe()
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 5000));
    }
    QString Enregistre(const char* nom) const
    {
        const QString chemin = dossier.filePath(QString::fromLatin1(nom));
        EXPECT_TRUE(EcritFichierTw3(chemin));
        return chemin;
    }
    void Rouvre(const QString& chemin)
    {
        modifDonnees = false;
        ASSERT_TRUE(cadre->LitFichier(chemin, false, false));
        AttendGraphe();
    }
    static QString Contenu(const QString& chemin)
    {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
    // x = a·t + b fitted on the current page, with the modelling panel open.
    static void Ajuste()
    {
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[pageCourante]->ModeleCalcule);
    }
    static Tdessin* LigneSur(const QString& constante)
    {
        TgrapheTav& G = *FgrapheVariab->Graphes[1];
        for (int i = 0; i < G.Dessins.Count(); ++i)
            if (G.Dessins[i]->nomX == constante)
                return G.Dessins[i];
        return nullptr;
    }
};

// Right after the open, a line tied to a constant stands at the shown page's value.
TEST_F(DocumentPages, UneLigneLieeAUneConstanteSuitLaPageMontreeDesLOuverture)
{
    OuvreSerie();
    ASSERT_EQ(pageCourante, 1);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    auto nouvelle = std::make_unique<Tdessin>(&G);
    Tdessin& ligne = *nouvelle;
    ligne.isTexte = false;
    ligne.nomX = QStringLiteral("k");
    ligne.x1 = ligne.x2 = 1;
    ligne.y1 = 0;
    ligne.y2 = 30;
    G.Dessins.Add(std::move(nouvelle));
    G.modif.fixe(gmEchelle, true);
    FgrapheVariab->RepaintGraphe(1);
    ASSERT_TRUE(QTest::qWaitFor([&G] { return G.modif.vide(); }, 5000));
    EXPECT_DOUBLE_EQ(ligne.x1, 2.5);

    Commande("PageSuivItem")->trigger();
    ASSERT_EQ(pageCourante, 2);
    ASSERT_TRUE(QTest::qWaitFor([&G] { return G.modif.vide() && G.grapheOK; }, 5000));
    EXPECT_DOUBLE_EQ(ligne.x1, 4);
}

// A document fitted on every page, opened and saved unchanged, keeps its bytes: the pages not
// visited since the open are still written as fitted, in either of the program's formats.
TEST_F(DocumentPages, EnregistreSansChangementGardeLesPagesAjustees)
{
    OuvreSerie();
    Ajuste();
    // Each page fitted with Adjust, or, in a document read, shown with the fit it stores.
    const auto visiteLesPages = [this](bool ajuste) {
        for (int p : {2, 3, 1}) {
            Commande(p == 1 ? "PagePrecItem" : "PageSuivItem")->trigger();
            if (p == 1)
                Commande("PagePrecItem")->trigger();
            ASSERT_EQ(pageCourante, p);
            if (ajuste && !tabPages[p]->ModeleCalcule)
                Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
            ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[pageCourante]->ModeleCalcule; }, 5000));
        }
    };
    visiteLesPages(true);
    for (const char* extension : {".tw3", ".txml"}) {
        SCOPED_TRACE(extension);
        const auto enregistre = [&](const char* nom) {
            const QString chemin = dossier.filePath(QString::fromLatin1(nom) + QLatin1String(extension));
            if (QLatin1String(extension) == QLatin1String(".tw3"))
                EXPECT_TRUE(EcritFichierTw3(chemin));
            else
                EcritDocumentXML(chemin);
            return chemin;
        };
        // The date of the save aside.
        const auto sansDate = [](const QString& chemin) {
            return Contenu(chemin).replace(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")),
                                           QString());
        };
        // Once opened, fitted again from its own values on every page and saved: the document
        // as the program writes it after an open.
        Rouvre(enregistre("ajuste"));
        // The open fits the shown page once the frame is idle.
        ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule; }, 5000));
        visiteLesPages(false);
        const QString premier = enregistre("rouvert");
        ASSERT_EQ(sansDate(premier).count(QStringLiteral("MODELECALC")),
                  QLatin1String(extension) == QLatin1String(".tw3") ? 1 : 6);

        Rouvre(premier);
        ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule; }, 5000));
        const QString second = enregistre("rouvert2");
        EXPECT_EQ(sansDate(second), sansDate(premier));
    }
}

// A document opened shows the fit it stores, curve included: its model is drawn with the
// parameters written rather than fitted again, even where they are not the best ones (typed by
// the user, or from a run of the fit stopped early).
TEST_F(DocumentPages, UnDocumentOuvertMontreLAjustementQuIlGarde)
{
    OuvreSerie();
    Ajuste();
    const auto parametre = [](const char* nom) -> double& {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == QLatin1String(nom))
                return tabPages[1]->ValeurParam[ParamNormal][k];
        ADD_FAILURE() << nom;
        static double rien = 0;
        return rien;
    };
    parametre("a") = 2.5;
    parametre("b") = 1.25;
    Rouvre(Enregistre("ecrits.tw3"));
    ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule; }, 5000));
    EXPECT_EQ(parametre("a"), 2.5);
    EXPECT_EQ(parametre("b"), 1.25);
    const Tpage& page = *tabPages[1];
    for (int i = 0; i < page.nmes(); ++i)
        EXPECT_DOUBLE_EQ(page.ValeurTheorique[1][i], 2.5 * page.ValeurVar[0][i] + 1.25) << i;
    EXPECT_FALSE(modifDonnees);
}

// A document just opened is its file: its expressions compiled after the open and any other
// occasion of an autosave write nothing until it changes.
TEST_F(DocumentPages, UnDocumentOuvertSansChangementNEstPasSauveAutomatiquement)
{
    OuvreSerie();
    Ajuste();
    const QString chemin = Enregistre("serie.tw3");
    const QString sauvegarde = cadre->nomFichierSauvegarde;
    ASSERT_FALSE(sauvegarde.isEmpty());
    // The autosave of the series' own compilation, waiting for a pause, is stored first.
    cadre->AttendSauvegarde();
    QFile::remove(sauvegarde);
    // As in a program just started: every quantity is new to the autosave.
    cadre->NbreGrandeursSauvees = 0;
    Rouvre(chemin);
    ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule; }, 5000));
    cadre->SauveEtatCourant();
    cadre->AttendSauvegarde();
    EXPECT_FALSE(QFile::exists(sauvegarde));
    EXPECT_EQ(enregistrements, 0);

    tabPages[1]->ValeurVar[1][3] = 11;
    modifDonnees = true;
    cadre->SauveEtatCourant();
    cadre->AttendSauvegarde();
    EXPECT_TRUE(QFile::exists(sauvegarde));
}

// Once the fitted parameters are saved as page constants, the next page fitted shows its own
// results.
TEST_F(DocumentPages, ApresSauverLesParametresChaquePageMontreSonAjustement)
{
    OuvreSerie();
    Ajuste();
    QuandModal<QDialog>([](QDialog* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    Dans<QAction>(FgrapheVariab, "SaveParamItem")->trigger();
    // The constant keeps parameter a under a name of its own.
    const TcodeGrandeur a = IndexGrandeur(QStringLiteral("a1"));
    ASSERT_NE(a, grandeurInconnue);
    auto* resultats = Dans<QTextEdit>(FgrapheVariab, "memoResultat");
    ASSERT_TRUE(resultats->toPlainText().contains(QStringLiteral("a=(2.994")));

    Commande("PageSuivItem")->trigger();
    ASSERT_EQ(pageCourante, 2);
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[2]->ModeleCalcule);
    EXPECT_NEAR(tabPages[2]->ValeurParam[ParamNormal][1], 3.994, 1e-3);
    QTRY_VERIFY(resultats->toPlainText().contains(QStringLiteral("a=(3.994")));
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
}

} // namespace
