#include "pages_test.h"

#include "shell/pages_distribution.h"

namespace {

class Distribution : public DocumentPages {
protected:
    // Variables t, v1..vn; on page p, column k row i holds 100p + 10k + i.
    void Document(int pages, int variables)
    {
        Variables({"t"});
        for (int k = 1; k <= variables; ++k)
            Ajoute(QStringLiteral("u%1").arg(k));
        for (int p = 1; p <= pages; ++p) {
            PageDe(3, [p](int k, int i) { return 100.0 * p + 10 * k + i; });
            tabPages[p]->CommentaireP = QStringLiteral("old comment");
        }
        for (int k = 0; k <= variables; ++k)
            noms << tabGrandeurs[k]->nom;
    }
    QStringList noms;
};

TEST_F(Distribution, ChaqueVariableDevientUnePage)
{
    // t ticked, or nothing ticked: the first variable is kept either way.
    for (bool tCoche : {true, false}) {
        SCOPED_TRACE(tCoche);
        RazDocument();
        noms.clear();
        bus.codes.clear();
        Document(2, 3);
        ASSERT_TRUE(DistribuePages(noms, {tCoche, false, false, false}));
        ASSERT_EQ(NbrePages, 6);
        const TcodeGrandeur t = IndexNom("t");
        const TcodeGrandeur xxx = IndexNom("XXX");
        ASSERT_NE(xxx, grandeurInconnue);
        for (const char* nom : {"u1", "u2", "u3"})
            EXPECT_EQ(IndexNom(nom), grandeurInconnue) << nom;
        for (int p = 1; p <= 6; ++p) {
            SCOPED_TRACE(p);
            const int source = p <= 3 ? 1 : 2;
            const int variable = (p - 1) % 3 + 1;
            EXPECT_EQ(tabPages[p]->CommentaireP, QStringLiteral("old comment quantity=u%1").arg(variable));
            EXPECT_EQ(tabPages[p]->nmes(), 3);
            EXPECT_EQ(V(p, t, 2), 100.0 * source + 2);
            EXPECT_EQ(V(p, xxx, 1), 100.0 * source + 10 * variable + 1);
        }
        EXPECT_EQ(bus.codes.back(), MajAjoutPage);
        EXPECT_TRUE(modifDonnees);
    }
}

// A second distribution of pages that already hold the common variable: its values go on as a
// page of their own, whatever is ticked, and the common variable stays in the document.
TEST_F(Distribution, RedistribuerLaVariableCommune)
{
    struct Cas {
        std::vector<bool> premieres; // ticked among t, u1, u2
        std::vector<bool> secondes;  // ticked among the variables left, in list order
        std::vector<double> xxx;     // XXX on row 1 of every resulting page
    };
    const Cas cas[] = {
        // t, u1, u2 -> t, XXX: pages of u1 and u2, then XXX distributed again.
        {{true, false, false}, {true, false}, {111, 121}},
        // t, u2 kept -> t, u2, XXX: u2 distributed beside a ticked XXX lands in XXX.
        {{true, false, true}, {true, false, true}, {121}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.xxx.size());
        RazDocument();
        noms.clear();
        Document(1, 2);
        ASSERT_TRUE(DistribuePages(noms, c.premieres));
        QStringList restants;
        for (int k = 0; k < NbreGrandeurs; ++k)
            if (tabGrandeurs[k] && tabGrandeurs[k]->genreG == Variable)
                restants << tabGrandeurs[k]->nom;
        ASSERT_EQ(restants.size(), static_cast<qsizetype>(c.secondes.size()));
        ASSERT_TRUE(DistribuePages(restants, c.secondes));
        const TcodeGrandeur xxx = IndexNom("XXX");
        ASSERT_NE(xxx, grandeurInconnue);
        ASSERT_EQ(NbrePages, static_cast<int>(c.xxx.size()));
        for (int p = 1; p <= NbrePages; ++p)
            EXPECT_EQ(V(p, xxx, 1), c.xxx[static_cast<std::size_t>(p - 1)]) << p;
    }
}

TEST_F(Distribution, CommentaireVide)
{
    Document(1, 1);
    tabPages[1]->CommentaireP.clear();
    ASSERT_TRUE(DistribuePages(noms, {true, false}));
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->CommentaireP, " quantity=u1");
}

TEST_F(Distribution, LimiteDesPages)
{
    Document(3, 10);
    ASSERT_TRUE(DistribuePages(noms, {true}));
    EXPECT_EQ(NbrePages, 30);

    // A 33rd page would be needed in the fourth repetition (1 + 4·10 = 41 at the peak): the
    // distribution is refused and said so, the document left whole.
    RazDocument();
    noms.clear();
    bus.codes.clear();
    modifDonnees = false;
    utilisateur.erreurs.clear();
    Document(4, 10);
    EXPECT_FALSE(DistribuePages(noms, {true}));
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"The distribution needs 41 pages; a document holds at most 32."});
    ASSERT_EQ(NbrePages, 4);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(tabPages[p]->CommentaireP, "old comment") << p;
        EXPECT_EQ(V(p, IndexNom("u10"), 2), 100.0 * p + 100 + 2) << p;
    }
    EXPECT_EQ(IndexNom("XXX"), grandeurInconnue);
    EXPECT_TRUE(bus.codes.empty());
    EXPECT_FALSE(modifDonnees);
}

TEST_F(Distribution, RienADistribuer)
{
    Document(2, 2);
    EXPECT_FALSE(DistribuePages(noms, {true, true, true}));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(IndexNom("XXX"), grandeurInconnue);
    EXPECT_TRUE(bus.codes.empty());
    EXPECT_FALSE(modifDonnees);
}

} // namespace
