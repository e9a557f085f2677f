// The variables graph window on documents opened from imported tables that carry their own graph
// set-up (ephemeris listings, VOTables, texts with graph sections): the window shows the axes the
// file asked for, keeps the user's default options beside them, and a later open without a set-up
// goes back to the default axes.
#include "../shell/cadre_ouvert_test.h"

#include "io/formdde.h"
#include "io/tw3_fenetres.h"

namespace {

class GrapheImporte : public CadreOuvert {
protected:
    void SetUp() override
    {
        ancienExecution_ = qgetenv("XDG_RUNTIME_DIR");
        CadreOuvert::SetUp();
        qputenv("XDG_RUNTIME_DIR", dossier.path().toUtf8());
        CableEchange(*cadre);
    }
    void TearDown() override
    {
        CadreOuvert::TearDown();
        qputenv("XDG_RUNTIME_DIR", ancienExecution_);
    }

    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    // Opens the file as File > Open would and waits for the graph to be drawn.
    void Ouvre(const QString& chemin)
    {
        ASSERT_TRUE(cadre->LitFichier(chemin, false, false)) << chemin.toStdString();
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 5000));
    }
    TgrapheTav& G() const { return *FgrapheVariab->Graphes[1]; }

    VueProgrammeEssai vue;

private:
    QByteArray ancienExecution_;
};

const QByteArray listing = "Éphémérides du Corps du système solaire\n"
                           "Corps : Mars\n"
                           "Système de coordonnées : héliocentrique, Sphériques, Astrométrique\n"
                           "Époque J2000\n"
                           "Colonnes :\n"
                           "1 : Date\n"
                           "2 : λ (deg)\n"
                           "3 : β (deg)\n"
                           "4 : Distance (au)\n"
                           "$$SOE\n"
                           "2024-03-05T00:00:00.000 10.5 1.25 1.50\n"
                           "2024-03-06T00:00:00.000 11.0 1.50 1.51\n"
                           "2024-03-07T00:00:00.000 11.5 1.75 1.52\n"
                           "$$EOE\n";

QByteArray Ligne(std::initializer_list<const char*> cellules)
{
    QByteArray l = "<vot:TR>";
    for (const char* c : cellules)
        l += QByteArray("<vot:TD>") + c + "</vot:TD>";
    return l + "</vot:TR>";
}

const QByteArray votable = "<?xml version=\"1.0\"?>\n<vot:VOTABLE><vot:RESOURCE><vot:TABLE>"
                           "<vot:FIELD name=\"Date\" datatype=\"double\"/>"
                           "<vot:FIELD name=\"X\" datatype=\"double\" unit=\"au\"/>"
                           "<vot:FIELD name=\"Y\" datatype=\"double\" unit=\"au\"/>"
                           "<vot:DATA><vot:TABLEDATA>" +
                           Ligne({"2460374.5", "1.0", "0.1"}) + Ligne({"2460375.5", "0.9", "0.4"}) +
                           Ligne({"2460376.5", "0.7", "0.7"}) +
                           "</vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE></vot:VOTABLE>";

TEST_F(GrapheImporte, LeGrapheMontreLesAxesQueLeFichierDemande)
{
    struct Cas {
        const char* fichier;
        QByteArray contenu;
        const char* x;
        const char* y;
        bool polaire;
    };
    const Cas cas[] = {
        {"mars.txt", listing, "λ", "r", true},
        {"ephem.xml", votable, "X", "Y", false},
        // A text's own graph sections: the second quantity against the third.
        {"sections.txt", "t\tx\ty\ns\tm\tm\n0\t1\t2\n1\t2\t5\n2\t3\t7\n&1 NOMX\ny\n&1 NOMY\nx\n", "y", "x", false},
    };
    optionGrapheDefaut.fixe(OgQuadrillage, true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        Ouvre(Fichier(QString::fromLatin1(c.fichier), c.contenu));
        EXPECT_EQ(G().coordonnee[1].nomX, QString::fromUtf8(c.x));
        EXPECT_EQ(G().coordonnee[1].nomY, QString::fromUtf8(c.y));
        EXPECT_EQ(G().OptionGraphe.contient(OgPolaire), c.polaire);
        // The user's default options stay beside the file's.
        EXPECT_TRUE(G().OptionGraphe.contient(OgQuadrillage));
        EXPECT_TRUE(FgrapheVariab->configCharge);
        EXPECT_FALSE(vue.vue.GrapheVariab().configCharge);
        QTRY_VERIFY(G().courbes.Count() > 0);
    }

    // A table that asks for nothing gets the default axes, not the last file's.
    Ouvre(Fichier(QStringLiteral("simple.txt"), "u\tv\n0\t1\n1\t2\n2\t4\n"));
    EXPECT_EQ(G().coordonnee[1].nomX, "u");
    EXPECT_EQ(G().coordonnee[1].nomY, "v");
    EXPECT_FALSE(G().OptionGraphe.contient(OgPolaire));
}

} // namespace
