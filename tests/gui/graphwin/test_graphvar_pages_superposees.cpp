// The superposed pages of the variables graph in the program as it is made at start: the graph
// draws the pages the document holds, after a page is deleted as well.
#include "programme_modele_essai.h"

#include "graph/courbe.h"
#include "shell/selpage.h"

#include <QPushButton>

#include <map>

namespace {

class PagesSuperposees : public ProgrammeModele {
protected:
    // The data curves graph 1 draws: the page of each, with its last value of y.
    static std::map<int, double> Courbes()
    {
        std::map<int, double> courbes;
        for (int i = 0; i < G1().courbes.Count(); ++i) {
            const TCourbe& c = *G1().courbes[i];
            if (c.IndexModele == 0 && c.IndexBande == 0 && c.valY && c.valY->size() >= 10)
                courbes[c.Page] = (*c.valY)[9];
        }
        return courbes;
    }
};

TEST_F(PagesSuperposees, ADeletedPageLeavesTheGraph)
{
    Ouvre(Series());
    AttendDessin();
    // Pages > Select, every page at once.
    QuandModal<TSelectPageDlg>([](TSelectPageDlg* d) { Enfant<QPushButton>(d, "AllOKBtn")->click(); });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);
    ASSERT_EQ(Courbes(), (std::map<int, double>{{1, 9.9}, {2, 18.9}, {3, 27.9}}));

    VaALaPage(2);
    utilisateur.reponses = {true};
    Commande("PageDelItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    AttendDessin();
    // The third page is the second now.
    EXPECT_EQ(Courbes(), (std::map<int, double>{{1, 9.9}, {2, 27.9}}));
}

} // namespace
