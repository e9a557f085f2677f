#pragma once
// The program as it is made at start, driven through the modelling panel of its variables graph
// window: a document of several pages, a child of a window by name, graph 1 painted, a model
// typed, updated and fitted, the pages gone through, the sections of a document saved.
#include "../shell/programme_essai.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"

#include <QAbstractButton>
#include <QAction>
#include <QTextEdit>

class ProgrammeModele : public Programme {
protected:
    // n pages of t and y = p·t + 1 (with a small alternating deviation), each with its
    // temperature T and a rate k = 0.2·T − 50 (off the line by a little), written as the program
    // writes them.
    QString Series(int n = 3)
    {
        RazDocument();
        for (auto [nom, genre] :
             {std::pair{"t", Variable}, {"y", Variable}, {"T", Constante}, {"k", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(nom), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        for (int p = 1; p <= n; ++p) {
            EXPECT_TRUE(NouvellePage());
            Tpage& page = *tabPages[p];
            page.EcritNmes(10);
            for (int i = 0; i < 10; ++i) {
                page.ValeurVar[0][i] = i;
                page.ValeurVar[1][i] = p * i + 1 + (i % 2 == 0 ? 0.1 : -0.1);
            }
            page.ValeurConst[IndexNom("T")] = 280 + 10 * p;
            page.ValeurConst[IndexNom("k")] = 0.2 * (280 + 10 * p) - 50 + (p % 2 == 0 ? 0.1 : -0.05);
        }
        const QString nom = Chemin("series.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        return nom;
    }
    template <typename T> static T* Enfant(QWidget* fenetre, const char* nom)
    {
        auto* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    static TgrapheTav& G1() { return *FgrapheVariab->Graphes[1]; }
    // Graph 1 in front, painted with nothing left to rebuild.
    void AttendDessin()
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FgrapheVariab->parentWidget()));
        FgrapheVariab->PaintBox(1)->repaint();
        ASSERT_TRUE(QTest::qWaitFor([] { return G1().grapheOK && G1().modif.vide(); }, 10000));
    }
    // The Adjust button of the modelling panel: the current page fitted.
    static void Ajuste()
    {
        Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[pageCourante]->ModeleCalcule);
    }
    // The model of the page shown built, then the page drawn.
    void AttendModele()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->etatModele.contient(ModeleConstruit); }, 10000));
        AttendDessin();
    }
    // Pages > Next or Previous, as far as page p, each page drawn on the way.
    void VaALaPage(int p)
    {
        while (pageCourante != p) {
            Commande(pageCourante < p ? "PageSuivItem" : "PagePrecItem")->trigger();
            AttendDessin();
        }
    }
    static QString Resultats() { return Enfant<QTextEdit>(FgrapheVariab, "memoResultat")->toPlainText(); }
    // Series() opened, `modele` typed (with a model per page when `parPage`) and page 1 fitted.
    void AjustePremierePage(const QString& modele, bool parPage = false)
    {
        Ouvre(Series());
        AttendDessin();
        TapeModele(modele);
        if (parPage) {
            Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger();
            ASSERT_TRUE(ModelePagesIndependantes);
        }
        Ajuste();
    }
    // Each other page shown in turn and fitted with Adjust (a page shown is only looked at), then
    // page 1 shown again.
    void AjusteAutresPages()
    {
        for (int p = 2; p <= NbrePages + 1; ++p) {
            const int page = p <= NbrePages ? p : 1;
            VaALaPage(page);
            if (!tabPages[page]->ModeleCalcule)
                Ajuste();
            AttendDessin();
        }
    }
    // The sections of a document whose head names `motCle`, head and lines.
    static QStringList Sections(const QByteArray& octets, const QString& motCle)
    {
        const QStringList lignes = QString::fromLatin1(octets).split(QStringLiteral("\r\n"));
        QStringList sections;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString& ligne = lignes[i];
            if (!(ligne.startsWith(u'&') || ligne.startsWith(QChar(0xA3))) || !ligne.contains(motCle))
                continue;
            const int n = ligne.mid(1).section(u' ', 0, 0).toInt();
            sections << lignes.mid(i, n + 1).join(u'|');
        }
        return sections;
    }
    // The model typed in the modelling panel that the Fit button opens, then Update.
    static void TapeModele(const QString& modele)
    {
        if (!FgrapheVariab->PanelModeleOuvert())
            Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
        ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
        Enfant<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Enfant<QAbstractButton>(FgrapheVariab, "MajBtn")->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->etatModele.contient(ModeleDefini); }, 10000));
    }
};
