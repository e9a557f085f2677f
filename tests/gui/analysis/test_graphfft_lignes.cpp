// The spectrum window in the running frame follows the rows of the page: deleted from the table
// or from the graph, and put back by Edit's undo, the spectra are those of the rows there are.
#include "cadre_fourier.h"

#include "../shell/cadre_ouvert_test.h"

#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {

class LignesFourier : public CadreOuvert {
protected:
    // The row counts of the test derive from this: the table case removes rows 512 to 1023 and
    // leaves 512, the graph case removes one row and leaves 1023.
    static constexpr int lignes = 1024;
    void SetUp() override
    {
        CadreOuvert::SetUp();
        OuvreDocument([] {
            tabPages[1] = std::make_unique<Tpage>();
            Signal(*tabPages[1], lignes);
            NbrePages = 1;
        });
        // Page 1 is already filled and the window registered when the command is triggered. The
        // wait at the end lets the first spectra be finished, so a test body can read them at
        // once.
        EnregistreFenetreFourier();
        cadre->UpdateMenuItems();
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        QTRY_VERIFY(Construit());
    }
    void TearDown() override
    {
        cadre.reset();
        EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
        EnregistreBlocFenetre(blocFourier, {});
        EnregistreElementFenetre(elementFourier, {});
        CadreOuvert::TearDown();
    }
    // True once no computation is running, neither graph has a change pending and there is at
    // least one curve. It is meant to be polled with QTRY_VERIFY, which runs the event loop where
    // the rebuild takes place. The window must exist, as its pointer is not tested.
    static bool Construit()
    {
        const TgrapheTav& G = *FGrapheFFT->GrapheFrequence;
        return !FGrapheFFT->CalculEnCours() && G.modif.vide() && FGrapheFFT->GrapheTemps->modif.vide() &&
               G.grapheOK && !FGrapheFFT->courbesFrequence.empty();
    }
    // What the window shows: its curves and their peaks.
    struct Vu {
        std::vector<std::vector<double>> X, Y;
        std::vector<std::vector<double>> pics;
        // Compares the doubles exactly, with no tolerance, and in order: a rebuild from the same
        // rows has to give identical values. A NaN would make two copies differ.
        bool operator==(const Vu&) const = default;
    };
    static Vu Lu()
    {
        Vu v;
        for (const auto* courbes : {&FGrapheFFT->courbesFrequence, &FGrapheFFT->courbesTemps})
            for (const TcourbeFFT& c : *courbes) {
                // The curve's own count bounds the copy, not the size of its vector. The values
                // are copied, so a later rebuild can't change a Vu already taken.
                v.X.emplace_back(c.X->begin(), c.X->begin() + c.nbre);
                v.Y.emplace_back(c.Y->begin(), c.Y->begin() + c.nbre);
            }
        for (const TlistePic& l : FGrapheFFT->listePic)
            v.pics.push_back(l.picsF);
        return v;
    }
    // What a rebuild of the spectra from the page gives now.
    static Vu Recalcule()
    {
        // Marking the values as changed makes the direct call recompute them; the result is read
        // straight after it, without going back to the event loop.
        FGrapheFFT->GrapheFrequence->modif = {gmValeurs};
        EXPECT_TRUE(FGrapheFFT->Reconstruit(true));
        return Lu();
    }
    void SupprimeDeLaTable(int debut, int fin)
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
        grille->setFocus();
        // Selects rows debut to fin, both included, over columns 0 and 1, in place of any earlier
        // selection.
        grille->selectionModel()->select(
            QItemSelection(grille->model()->index(debut, 0), grille->model()->index(fin, 1)),
            QItemSelectionModel::ClearAndSelect);
        // The answer has to be ready beforehand, since keyClick delivers the key, and whatever it
        // sets off, before returning.
        utilisateur.reponses = {true};
        QTest::keyClick(grille, Qt::Key_Delete);
    }
    void SupprimeDuGraphe(int ligne)
    {
        Active(FgrapheVariab);
        FgrapheVariab->setFocus();
        // The key goes to whichever widget has the focus, so it must not be sent until the graph
        // really has it.
        QTRY_VERIFY(FgrapheVariab->hasFocus());
        FgrapheVariab->indexPointCourant = ligne;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    }
    void Annule()
    {
        // Emitted by hand in place of opening the menu, so that what is connected to it runs
        // before the item's visibility is checked.
        Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        ASSERT_TRUE(Commande("RestaurerItem")->isVisible());
        Commande("RestaurerItem")->trigger();
    }
};

TEST_F(LignesFourier, TheSpectraFollowRowsDeletedAndPutBack)
{
    struct Cas {
        const char* route;
        int reste;
        std::function<void()> supprime;
    };
    const Cas cas[] = {
        {"table", lignes / 2, [this] { SupprimeDeLaTable(lignes / 2, lignes - 1); }},
        {"graph", lignes - 1, [this] { SupprimeDuGraphe(100); }},
    };
    // Both routes run on the same window and document, so the second starts from what the undo of
    // the first has restored.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.route);
        const Vu avant = Lu();
        const QByteArray document = EnregistreSous(QStringLiteral("avant.tw3"));
        c.supprime();
        ASSERT_EQ(tabPages[1]->nmes(), c.reste);
        QTRY_VERIFY(Construit());
        // Taken before Recalcule, which overwrites the window's curves. Differing from avant rules
        // out spectra left as they were; equalling the forced rebuild shows that they match the
        // remaining rows.
        const Vu apres = Lu();
        EXPECT_FALSE(apres == avant);
        EXPECT_TRUE(apres == Recalcule());

        // Undone: the spectra of every row again, and the document as it was before.
        Annule();
        ASSERT_EQ(tabPages[1]->nmes(), lignes);
        QTRY_VERIFY(Construit());
        EXPECT_TRUE(Lu() == avant);
        EXPECT_EQ(EnregistreSous(QStringLiteral("apres.tw3")), document);
    }
}

} // namespace
