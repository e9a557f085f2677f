// The markers and annotations the graph keeps for a page follow that page when the Pages menu
// deletes, sorts or groups pages, and come back with Edit > Undo of a deletion.
#include "programme_modele_essai.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "shell/selpage.h"
#include "shell/supprdlg.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <map>

namespace {

class PagesSuivies : public ProgrammeModele {
protected:
    // Three pages of t and y, their constant T out of order (310, 290, 300 K), written as the
    // program writes them.
    QString TroisPages()
    {
        RazDocument();
        for (auto [nom, genre] : {std::pair{"t", Variable}, {"y", Variable}, {"T", Constante}, {"k", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(nom), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        const double temperatures[] = {310, 290, 300};
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(NouvellePage());
            Tpage& page = *tabPages[p];
            page.EcritNmes(5);
            for (int i = 0; i < 5; ++i) {
                page.ValeurVar[0][i] = i;
                page.ValeurVar[1][i] = 10 * p + i;
            }
            page.ValeurConst[IndexNom("T")] = temperatures[p - 1];
            page.ValeurConst[IndexNom("k")] = p * p;
        }
        const QString nom = Chemin("pages.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        return nom;
    }
    // A marker and an annotation on each page, named after it, as the user places them.
    static void MarquePages()
    {
        for (int p = 1; p <= 3; ++p) {
            auto marque = std::make_unique<Tequivalence>(1, 10 * p + 1, 3, 10 * p + 3, 2, 10 * p + 2, 1, &G1());
            marque->commentaire = QStringLiteral("mark %1").arg(p);
            G1().Equivalences[static_cast<std::size_t>(p)].Add(std::move(marque));
            auto note = std::make_unique<Tdessin>(&G1());
            note->isTexte = true;
            note->Texte = QStringList{QStringLiteral("note %1").arg(p)};
            note->x1 = note->x2 = 2;
            note->y1 = note->y2 = 10 * p + 2;
            note->NumPage = p;
            G1().Dessins.Add(std::move(note));
        }
        modifDonnees = true;
    }
    // File > Open, a question to save the document left answered No.
    void OuvreSansSauver(const QString& chemin)
    {
        QTimer reponse;
        QObject::connect(&reponse, &QTimer::timeout, [] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (boite->isVisible() && boite->text().startsWith(QStringLiteral("Save the")))
                    boite->button(QMessageBox::No)->click();
        });
        reponse.start(5);
        Ouvre(chemin);
    }
    // What the graph holds, page by page: its markers' comments and its annotations' texts.
    static std::map<int, std::string> ParPage()
    {
        std::map<int, QStringList> pages;
        for (int p = 1; p <= NbrePages; ++p) {
            const TlisteEquivalence& marques = G1().Equivalences[static_cast<std::size_t>(p)];
            for (int k = 0; k < marques.Count(); ++k)
                pages[p] << marques[k]->commentaire;
        }
        for (int k = 0; k < G1().Dessins.Count(); ++k) {
            const Tdessin& d = *G1().Dessins[k];
            if (d.isTexte && d.NumPage >= 1)
                pages[d.NumPage] << d.Texte.join(u' ');
        }
        std::map<int, std::string> resume;
        for (auto& [p, textes] : pages) {
            textes.sort();
            resume[p] = textes.join(u'|').toStdString();
        }
        return resume;
    }
};

TEST_F(PagesSuivies, MarkersAndAnnotationsFollowTheirPageThroughDeleteSortGroupAndUndo)
{
    using Pages = std::map<int, std::string>;
    const Pages depart{{1, "mark 1|note 1"}, {2, "mark 2|note 2"}, {3, "mark 3|note 3"}};
    struct Cas {
        const char* commande;
        std::function<void()> fait;
        Pages attendu;
        bool rendu = false;
    };
    const Cas cas[] = {
        {"Pages > Delete page 1",
         [this] {
             utilisateur.reponses = {true};
             Commande("PageDelItem")->trigger();
         },
         {{1, "mark 2|note 2"}, {2, "mark 3|note 3"}}},
        {"Pages > Sort on T",
         [this] {
             QuandModal<TSuppressionDlg>([](TSuppressionDlg* d) {
                 auto* liste = d->findChild<QListWidget*>("ListeVariableBox");
                 liste->setCurrentItem(liste->findItems("T", Qt::MatchExactly).value(0));
                 d->findChild<QAbstractButton*>("OKBtn")->click();
             });
             Commande("PageTrierItem")->trigger();
         },
         {{1, "mark 2|note 2"}, {2, "mark 3|note 3"}, {3, "mark 1|note 1"}}},
        // Page 2 goes into page 1, which keeps its own; page 3, left out, becomes page 2.
        {"Pages > Group pages 1 and 2",
         [this] {
             QuandModal<TSelectPageDlg>([](TSelectPageDlg* d) {
                 d->findChild<QListWidget*>("PageListBox")->item(2)->setCheckState(Qt::Unchecked);
                 d->findChild<QAbstractButton*>("OKBtn")->click();
             });
             Commande("PageGrouperItem")->trigger();
         },
         {{1, "mark 1|note 1"}, {2, "mark 3|note 3"}}},
        {"Pages > Delete page 1, then Edit > Undo",
         [this] {
             utilisateur.reponses = {true};
             Commande("PageDelItem")->trigger();
             AttendDessin();
             Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
             Commande("RestaurerItem")->trigger();
         },
         depart,
         true},
    };
    const QString document = TroisPages();
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        ++n;
        OuvreSansSauver(document);
        ASSERT_EQ(NbrePages, 3);
        AttendDessin();
        MarquePages();
        AttendDessin();
        const QString marque = Chemin(QStringLiteral("marque%1.tw3").arg(n));
        EnregistreSous(marque);
        OuvreSansSauver(marque);
        AttendDessin();
        ASSERT_EQ(ParPage(), depart);

        c.fait();
        AttendDessin();
        EXPECT_EQ(ParPage(), c.attendu);
        // Saved and opened again, the document holds them where the graph showed them.
        const QString apres = Chemin(QStringLiteral("apres%1.tw3").arg(n));
        EnregistreSous(apres);
        OuvreSansSauver(apres);
        AttendDessin();
        EXPECT_EQ(ParPage(), c.attendu);
        // A deletion undone gives back the document as it was, byte for byte: the colours the
        // markers and annotations were drawn in meanwhile are no change of it.
        if (c.rendu)
            EXPECT_EQ(Octets(apres), Octets(marque));
    }
}

} // namespace
