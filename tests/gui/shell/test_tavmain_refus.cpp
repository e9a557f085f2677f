// A file the program refuses, by whatever road it came (File > Open, File > Add, an acquisition
// window), leaves the document as it was: every quantity's values on every page, its modified
// flag, and the bytes a save writes.
#include "../acquisition/audio_factice.h"
#include "programme_essai.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QAction>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A value to the last bit, NaN included.
QString Bits(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    quint64 b = 0;
    std::memcpy(&b, &x, sizeof b);
    return QString::number(x, 'g', 17) + u'#' + QString::number(b, 16);
}

// A native document as its writer puts it on disk: Windows line ends, the section mark in Latin-1.
QByteArray Natif(QByteArray texte)
{
    return texte.replace("\xc2\xa3", "\xa3").replace("\n", "\r\n");
}

class Refus : public Programme {
protected:
    // The document as a user has it, quantity by quantity in table order, page by page.
    static std::string Document()
    {
        QStringList d{NomFichierData, QString::number(modeAcquisition), QString::number(NbrePages)};
        for (int g = 0; g < NbreGrandeurs; ++g) {
            const Tgrandeur& q = *tabGrandeurs[g];
            d << QStringLiteral("%1 [%2] genre %3 calcul %4 = %5")
                     .arg(q.nom, q.nomUnite())
                     .arg(q.genreG)
                     .arg(q.fonct->genreC)
                     .arg(q.fonct->expression);
            if (q.genreG == ConstanteGlb || q.genreG == ParamGlb)
                d << u"  "_qs + Bits(q.valeurCourante);
        }
        for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
            d << tabParametres[ParamGlb][k]->nom + u' ' + Bits(tabParametres[ParamGlb][k]->valeurCourante);
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage& page = *tabPages[p];
            d << QStringLiteral("page %1 \"%2\" %3 rows active %4")
                     .arg(p)
                     .arg(page.CommentaireP)
                     .arg(page.nmes())
                     .arg(page.Active);
            for (int g = 0; g < NbreGrandeurs; ++g) {
                const Tgrandeur& q = *tabGrandeurs[g];
                QStringList v{q.nom + u':'};
                if (q.genreG == Variable) {
                    for (int i = 0; i < page.nmes(); ++i) {
                        const auto r = static_cast<std::size_t>(i);
                        v << (q.fonct->genreC == g_texte
                                  ? page.getTexteVar(g, i)
                                  : Bits(r < page.ValeurVar[g].size() ? page.ValeurVar[g][r] : NAN));
                        if (page.IncertVar[g].size() > r)
                            v << u"±"_qs + Bits(page.IncertVar[g][r]);
                    }
                } else if (q.genreG == Constante) {
                    v << Bits(page.ValeurConst[g]) << u"±"_qs + Bits(page.IncertConst[g])
                      << page.TexteConst[g];
                }
                d << v.join(u' ');
            }
            for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
                d << QStringLiteral("param %1: %2 ± %3 (%4)")
                         .arg(k)
                         .arg(Bits(page.ValeurParam[ParamNormal][k]), Bits(page.incertParam[k]),
                              Bits(page.incert95Param[k]));
        }
        return d.join(u'\n').toStdString();
    }
};

// A document of two pages holding every kind of quantity: variables with uncertainties, a text
// column, a page constant with its uncertainty, a text constant, a calculated variable, a global
// constant, fitted parameters (to the last bit, from a fit) and a global parameter; made by a
// sound recording. Each file below is refused, by File > Open, by an acquisition window or by
// File > Add: the document is the same value for value, its modified flag as it was, and a save
// writes the same bytes.
TEST_F(Refus, UnFichierRefuseRendChaqueGrandeurDeChaquePage)
{
    SystemeFactice systeme;
    const QString document = Chemin("complet.tw3");
    Ecrit(document, Natif(R"(QUORVANE TAVINEXO WINDOWS 1.0
£3 NOM VAR
t
x
note
£3 GENRE VAR
0
0
19
£3 UNITE VAR
s
m

£1 NOM CONST
b
£1 UNITE CONST
m
£1 NOM TC
lieu
£2 NOM PARAM
a
c
£2 UNITE PARAM
m/s
m
£1 NOM GLB
G
£1 VALEUR PARAM GLB
9.81
£2 MEMO GRANDEURS
y=b*x
k=2.5
£1 MODELISATION
x=a*t+c
£2 ACQUISITION
SON

£1 PAGE COMMENT
essai 1
&3 VALEUR VAR
0 1
1 2.9
2 5.2
&3 TEXTE VAR
un
deux
trois
&3 INCERT VAR
0.01 0.1
0.01 0.1
0.01 0.2
&1 VALEUR CONST
1.2
&1 INCERT CONST
0.05
&1 TEXTE CONST
labo
£1 PAGE COMMENT
essai 2
&4 VALEUR VAR
0 0.5
1 2
2 4.1
3 6.2
&4 TEXTE VAR
a
b
c
d
&1 VALEUR CONST
0.8
&1 INCERT CONST
0.04
&1 TEXTE CONST
salle
)"));
    Ouvre(document);
    ASSERT_EQ(NomFichierData, document);
    ASSERT_EQ(NbrePages, 2);
    for (const char* nom : {"y", "k", "a", "G"})
        ASSERT_NE(IndexNom(QString::fromLatin1(nom)), grandeurInconnue) << nom;
    ASSERT_NE(FgrapheVariab, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    FgrapheVariab->AffichePanelModele(true);
    FgrapheVariab->findChild<QAbstractButton*>("AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    QCoreApplication::sendPostedEvents();

    QByteArray rifx = "RIFX";
    rifx +=
        QByteArray("\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\0\0\0\0", 40);
    const struct {
        const char* commande;
        const char* nom;
        QByteArray contenu;
    } refuses[] = {
        {"FileOpenItem", "horizons.txt",
         "API VERSION: 1.2\n\n Date__(UT)__HR:MN\n$$SOE\n 2024-Mar-05\n$$EOE\n"},
        {"FileOpenItem", "gros.wav", rifx},
        {"FileOpenItem", "photo.png", QByteArray("\x89PNG\r\n\x1a\nrien", 12)},
        {"FileAddItem", "horizons.txt",
         "API VERSION: 1.2\n\n Date__(UT)__HR:MN\n$$SOE\n 2024-Mar-05\n$$EOE\n"},
        {"FileAddItem", "texte.csv", "a;b\nx;y\nz;w\n"},
        {"FileAddItem", "vide.xml", "<VOTABLE></VOTABLE>"},
        {"FileAddItem", "sans-lignes.xml",
         "<VOTABLE><RESOURCE><PARAM ID=\"targetname\" value=\"Mars\"/><TABLE>"
         "<FIELD name=\"t\" datatype=\"double\"/></TABLE></RESOURCE></VOTABLE>"},
    };
    const auto refuse = [&](bool modifie, const QByteArray& enregistre) {
        for (const auto& cas : refuses) {
            SCOPED_TRACE(std::string(cas.commande) + ' ' + cas.nom);
            const QString chemin = Chemin(QString::fromLatin1(cas.nom));
            Ecrit(chemin, cas.contenu);
            utilisateur.erreurs.clear();
            utilisateur.messages.clear();
            const std::string avant = Document();
            // An open asks first whether to save the modified document: No.
            const bool question = modifie && std::strcmp(cas.commande, "FileOpenItem") == 0;
            const auto demande = std::make_shared<bool>(false);
            if (question)
                QuandBoite([demande](QMessageBox* boite) {
                    *demande = true;
                    boite->button(QMessageBox::No)->click();
                });
            RepondDialogue(chemin);
            Commande(cas.commande)->trigger();
            EXPECT_EQ(*demande, question);
            const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
            EXPECT_EQ(boites.size(), 1) << qPrintable(boites.join(u'\n'));
            EXPECT_EQ(Document(), avant);
            EXPECT_EQ(modifDonnees, modifie);
            if (!modifie) {
                // The user's next command comes after what the open left to the event loop: the
                // model of the document given back is shown again first.
                QCoreApplication::sendPostedEvents();
                Commande("FileSaveItem")->trigger();
                EXPECT_EQ(Octets(document), enregistre);
            }
        }
    };
    ASSERT_TRUE(modifDonnees);
    refuse(true, {});
    Commande("FileSaveItem")->trigger();
    ASSERT_FALSE(modifDonnees);
    const QByteArray enregistre = Octets(document);
    ASSERT_TRUE(enregistre.contains("SON"));
    refuse(false, enregistre);
}

// A document fitted (one model for every page, then a model per page), whose expressions hold a
// line that does not compile, saved: File > Open of a file that is refused gives it back as it was
// saved. Nothing is asked, and Save writes the same bytes, its pages' fit flags included.
TEST_F(Refus, UnDocumentAjusteAuxExpressionsFautivesRevientTelQuIlEstEnregistre)
{
    const QString document = Chemin("ajuste.tw3");
    const QString photo = Chemin("photo.png");
    Ecrit(photo, QByteArray("\x89PNG\r\n\x1a\nrien", 12));
    for (const bool parPage : {false, true}) {
        SCOPED_TRACE(parPage ? "a model per page" : "one model for every page");
        Redemarre();
        Ecrit(document, Natif(R"(QUORVANE TAVINEXO WINDOWS 1.0
£2 NOM VAR
t
x
£1 MODELISATION
x=a*t+c
£1 PAGE COMMENT
essai 1
&4 VALEUR VAR
0 1
1 2.9
2 5.2
3 6.8
£1 PAGE COMMENT
essai 2
&4 VALEUR VAR
0 0.5
1 2
2 4.1
3 6.2
)"));
        Ouvre(document);
        ASSERT_EQ(NbrePages, 2);
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
        FgrapheVariab->AffichePanelModele(true);
        if (parPage)
            FgrapheVariab->findChild<QAction*>("ModelePagesIndependantesMenu")->trigger();
        for (int p = 1; p <= NbrePages; ++p) {
            if (p > 1) {
                Commande("PageSuivItem")->trigger();
                QCoreApplication::sendPostedEvents();
            }
            FgrapheVariab->findChild<QAbstractButton*>("AjusteBtn")->click();
            ASSERT_TRUE(tabPages[p]->ModeleCalcule) << p;
        }
        Commande("GrandeursBtn")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        FValeurs->FixeLignesMemo({QStringLiteral("y=2*x"), QStringLiteral("=(")});
        FValeurs->findChild<QAbstractButton*>("MajBtn")->click();
        ASSERT_TRUE(erreurCompilation);
        Commande("FileSaveItem")->trigger();
        ASSERT_FALSE(modifDonnees);
        const QByteArray enregistre = Octets(document);
        ASSERT_TRUE(enregistre.contains("MODELECALC"));

        utilisateur.erreurs.clear();
        RepondDialogue(photo);
        Commande("FileOpenItem")->trigger();
        ASSERT_EQ(utilisateur.textesErreurs().size(), 1)
            << qPrintable(utilisateur.textesErreurs().join(u'\n'));
        EXPECT_EQ(NomFichierData, document);
        EXPECT_FALSE(modifDonnees);
        EXPECT_FALSE(cadre->ChangementsNonSauves());
        QCoreApplication::sendPostedEvents();
        Commande("FileSaveItem")->trigger();
        // As text, so that a failure shows the lines that differ.
        EXPECT_EQ(QString::fromLatin1(Octets(document)).toStdString(),
                  QString::fromLatin1(enregistre).toStdString());
    }
}

} // namespace
