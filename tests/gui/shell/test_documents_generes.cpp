// Documents made from a seed, of several pages with page and global constants, a fit on some
// pages and not on others (one model for all pages, or a model per page), and texts that hold
// every character from U+0020 to U+00FF, Greek and the superscripts of units: opened in the
// program, looked at page by page with the graph and parameter-graph windows, they are what they
// were. Nothing asks to be saved, a save gives the same bytes, and a round through the XML
// document gives the same values and texts.
#include "../graphwin/programme_modele_essai.h"

#include "analysis/graphpar.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_pages.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

class DocumentsGeneres : public ProgrammeModele {
protected:
    // The texts of a document: every character from U+0020 to U+00FF, the Greek letters and the
    // superscripts, shuffled and cut into pieces of 1 to 40 characters.
    static std::vector<QString> Morceaux(std::mt19937& alea)
    {
        QString tous;
        for (char16_t c = 0x20; c <= 0xFF; ++c)
            tous += QChar(c);
        tous += QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρςστυφχψω⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻");
        std::shuffle(tous.begin(), tous.end(), alea);
        std::vector<QString> morceaux;
        for (qsizetype debut = 0; debut < tous.size();) {
            const auto n = static_cast<qsizetype>(std::uniform_int_distribution<int>(1, 40)(alea));
            morceaux.push_back(tous.mid(debut, n));
            debut += n;
        }
        return morceaux;
    }

    // Writes the document of that seed (without a fit) and gives its file, what it holds and the
    // pages to fit.
    QString Genere(unsigned graine, QStringList& contenu, std::vector<int>& ajustees)
    {
        std::mt19937 alea(graine);
        const auto entier = [&alea](int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); };
        // Values of 15 significant digits, which the file keeps exactly.
        const auto reel = [&alea](double a, double b) {
            return QString::number(std::uniform_real_distribution<double>(a, b)(alea), 'e', 14).toDouble();
        };
        RazDocument();
        const auto ajoute = [](const char* nom, const char* unite, TgenreGrandeur genre, TgenreCalcul calcul) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromUtf8(nom), QString::fromUtf8(unite), QString(), genre);
            g->fonct->genreC = calcul;
            return AjouteGrandeur(g);
        };
        const TcodeGrandeur t = ajoute("t", "s", Variable, g_experimentale);
        const TcodeGrandeur x = ajoute("x", "m", Variable, g_experimentale);
        const TcodeGrandeur note = ajoute("note", "", Variable, g_texte);
        const TcodeGrandeur c1 = ajoute("c1", "N/m", Constante, g_experimentale);
        const TcodeGrandeur lieu = ajoute("lieu", "", Constante, g_texte);
        MajListesGrandeurs();

        // A page constant c1 on each page, a global constant g0 defined in the memo.
        const int pages = entier(2, 4);
        for (int p = 1; p <= pages; ++p) {
            EXPECT_TRUE(NouvellePage());
            Tpage& page = *tabPages[p];
            const int lignes = entier(6, 12);
            page.EcritNmes(lignes);
            const double a = reel(0.5, 3);
            const bool incertitudes = entier(0, 1) == 1;
            for (int i = 0; i < lignes; ++i) {
                const double ti = 0.125 * (i + 1) * p;
                page.ValeurVar[t][i] = ti;
                page.ValeurVar[x][i] = QString::number(a * ti + reel(-0.05, 0.05), 'e', 14).toDouble();
                if (incertitudes)
                    page.IncertVar[x][i] = reel(0.01, 0.1);
                page.setTexteVar(note, i, QString());
            }
            page.ValeurConst[c1] = reel(-100, 100);
            if (entier(0, 1) == 1)
                page.IncertConst[c1] = reel(0.1, 1);
        }
        // The pieces of text go in turn to two memo comments, and to each page's comment, text
        // constant and first and last text cells.
        std::array<QString, 2> commentaires;
        std::vector<QString*> textes{&commentaires[0], &commentaires[1]};
        for (int p = 1; p <= pages; ++p) {
            Tpage& page = *tabPages[p];
            textes.insert(textes.end(), {&page.CommentaireP, &page.TexteConst[lieu], &page.FTexteVar[note][0],
                                         &page.FTexteVar[note][page.nmes() - 1]});
        }
        const std::vector<QString> morceaux = Morceaux(alea);
        for (std::size_t k = 0; k < morceaux.size(); ++k)
            *textes[k % textes.size()] += morceaux[k];
        vue.vue.FixeLignesMemo({QStringLiteral("v=x/t"), QStringLiteral("g0=%1").arg(reel(1, 10), 0, 'g', 6),
                                u'\'' + commentaires[0], u'\'' + commentaires[1]});
        // The fitted pages: at least one, never all.
        ajustees.clear();
        for (int p = 1; p <= pages; ++p)
            if (p == 1 || (p < pages && entier(0, 1) == 1))
                ajustees.push_back(p);
        pageCourante = 1;
        contenu = Contenu();
        const QString nom = Chemin(QStringLiteral("genere%1.tw3").arg(graine));
        EXPECT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::copie));
        RazDocument();
        return nom;
    }

    // The program started again on that document, opened by File > Open.
    void Rouvre(const QString& chemin)
    {
        Redemarre();
        Ouvre(chemin);
    }
    // The parameter graph window, opened or brought forward by its button, drawn.
    void GrapheParametres()
    {
        Commande("GrapheConstBtn")->trigger();
        ASSERT_NE(fgrapheParam, nullptr);
        QCoreApplication::processEvents();
    }
    // Every page shown in turn (Next) with its graph, and the parameter graph.
    void Parcourt()
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        for (int p = 0; p < NbrePages; ++p) {
            AttendDessin();
            Commande("PageSuivItem")->trigger();
        }
        AttendDessin();
        GrapheParametres();
        AttendDessin();
    }
    // The model fitted by Adjust on each of these pages; with a model per page, each page after
    // the first fitted with one of its own, of parameters of its own.
    void Ajuste(const std::vector<int>& pages, bool parPage)
    {
        AttendDessin();
        TapeModele(QStringLiteral("x=a*t+b"));
        if (parPage)
            Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger();
        for (int p : pages) {
            while (pageCourante != p)
                Commande("PageSuivItem")->trigger();
            AttendDessin();
            if (parPage && p > 1)
                TapeModele(QStringLiteral("x=k%1*t^2+d%1*t").arg(p));
            Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
            ASSERT_TRUE(tabPages[p]->ModeleCalcule) << "page " << p;
        }
        AttendDessin();
    }

    static QString Nombre(double x) { return std::isnan(x) ? QStringLiteral("NaN") : QString::number(x, 'g', 17); }
    // What the document holds: every value, uncertainty and text, page by page, and the memo.
    QStringList Contenu() const
    {
        QStringList c = vue.vue.LignesMemo();
        while (!c.isEmpty() && c.last().isEmpty())
            c.removeLast();
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage& page = *tabPages[p];
            c << QStringLiteral("page %1: %2").arg(p).arg(page.CommentaireP);
            for (int g = 0; g < NbreGrandeurs; ++g) {
                const Tgrandeur& q = *tabGrandeurs[g];
                if (q.fonct->genreC != g_experimentale && q.fonct->genreC != g_texte)
                    continue;
                QStringList v;
                if (q.genreG == Constante)
                    v << (q.fonct->genreC == g_texte ? page.TexteConst[g]
                                                     : Nombre(page.ValeurConst[g]) + u'±' + Nombre(page.IncertConst[g]));
                else
                    for (int i = 0; i < page.nmes(); ++i)
                        v << (q.fonct->genreC == g_texte ? page.getTexteVar(g, i)
                                                         : Nombre(page.ValeurVar[g][i]) + u'±' +
                                                               Nombre(page.IncertVar[g].Lit(i)));
                c << q.nom + u'=' + v.join(u'|');
            }
            // Every parameter named, those of other pages' models too, by name: the model
            // compiled last decides the slots.
            QStringList parametres;
            for (int k = 1; k <= NbreMaxParam; ++k)
                if (const Tgrandeur* q = tabParametres[ParamNormal][k]; q != nullptr && !q->nom.isEmpty())
                    parametres << QStringLiteral("param %1=%2±%3 (95 %: %4)")
                                      .arg(q->nom)
                                      .arg(Nombre(page.ValeurParam[ParamNormal][k]), Nombre(page.incertParam[k]),
                                           Nombre(page.incert95Param[k]));
            parametres.sort();
            c << parametres;
        }
        return c;
    }
    // The lines where two files differ.
    static QString Differences(const QByteArray& a, const QByteArray& b)
    {
        const QList<QByteArray> la = a.split('\n');
        const QList<QByteArray> lb = b.split('\n');
        QStringList d;
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()) && d.size() < 20; ++i)
            if (la.value(i) != lb.value(i))
                d << QStringLiteral("%1: %2 -> %3")
                         .arg(i)
                         .arg(QString::fromLatin1(la.value(i)), QString::fromLatin1(lb.value(i)));
        return d.join(u'\n');
    }
};

TEST_F(DocumentsGeneres, RouvertsEtRegardesIlsRestentCeQuIlsSont)
{
    for (const unsigned graine : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(testing::Message() << "seed " << graine);
        cadre.reset();
        std::vector<int> ajustees;
        QStringList genere;
        const QString depart = Genere(graine, genere, ajustees);
        Demarre();
        Ouvre(depart);
        const QStringList ouvert = Contenu();
        for (qsizetype i = 0; i < std::max(ouvert.size(), genere.size()); ++i)
            EXPECT_EQ(ouvert.value(i), genere.value(i)) << "line " << i;
        Ajuste(ajustees, graine % 2 == 1);
        GrapheParametres();
        const QString enregistre = Chemin(QStringLiteral("enregistre%1.tw3").arg(graine));
        EnregistreSous(enregistre);
        const QByteArray octets = Octets(enregistre);
        ASSERT_FALSE(octets.isEmpty());

        // Opened again and looked at: Exit asks nothing.
        Rouvre(enregistre);
        const QStringList contenu = Contenu();
        Parcourt();
        EXPECT_FALSE(modifDonnees);
        QStringList questions;
        {
            QObject garde;
            auto* attente = new QTimer(&garde);
            QObject::connect(attente, &QTimer::timeout, [&questions] {
                auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (boite && boite->isVisible()) {
                    questions << boite->text();
                    boite->reject();
                }
            });
            attente->start(5);
            Commande("FileExitItem")->trigger();
        }
        EXPECT_TRUE(questions.isEmpty()) << questions.join(u'\n').toStdString();

        // Opened again and looked at: a save gives the same bytes.
        Rouvre(enregistre);
        Parcourt();
        const QString encore = Chemin(QStringLiteral("encore%1.tw3").arg(graine));
        EnregistreSous(encore);
        EXPECT_EQ(Octets(encore), octets) << Differences(octets, Octets(encore)).toStdString();

        // Through the XML document and back: the same values and texts.
        const QString xml = Chemin(QStringLiteral("document%1.txml").arg(graine));
        EnregistreSous(xml, QStringLiteral("Tavinexo XML (*.txml)"));
        Rouvre(xml);
        const QString repris = Chemin(QStringLiteral("repris%1.tw3").arg(graine));
        EnregistreSous(repris);
        Rouvre(repris);
        const QStringList relu = Contenu();
        for (qsizetype i = 0; i < std::max(contenu.size(), relu.size()); ++i)
            EXPECT_EQ(relu.value(i), contenu.value(i)) << "line " << i;
        EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    }
    ModelePagesIndependantes = false;
}

} // namespace
