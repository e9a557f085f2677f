// The printed report of a document whose windows were restored when it was opened and never
// shown: every ticked graph is printed as the screen draws it, its markers at the size they have
// on the screen, under a header in black, on the first print and on the next.
#include "rapport_essai.h"

#include "../analysis/fenetre_fourier.h"
#include "analysis/statisti.h"
#include "analysis/statopt.h"
#include "graph/reglagesgraphe.h"
#include "io/tw3_ecriture.h"
#include "reglages/tavmain_etat.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A printed page at the screen's resolution.
constexpr int pppRendu = 96;

// A coloured pixel, as curves are and neither the text, the axes nor the grid.
bool Colore(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return std::max({r, g, b}) - std::min({r, g, b}) > 80;
}

bool Encre(QRgb p)
{
    return qGray(p) < 200 || Colore(p);
}

// A band of rows of a page that holds ink, without a gap of more than a few blank rows.
struct Bande {
    int page, haut, bas;
    int hauteur() const { return bas - haut + 1; }
};

class ImpressionFenetres : public RapportCadre {
protected:
    void TearDown() override
    {
        EnregistreBlocFenetre(blocStatistique, {});
        RapportCadre::TearDown();
    }
    // Three pages of a signal x over 64 rows with the constants T and k, its points drawn as
    // circles; the spectrum, statistics and parameter graph windows open (k = a·T + b fitted in
    // the last); saved, then opened again by the program started anew.
    void RouvreAvecToutesLesFenetres()
    {
        EnregistreFenetreFourier();
        EnregistreFenetreStatistique();
        OuvreDocument(QStringLiteral("signal.tw3"), [] {
            struct Q {
                const char *nom, *unite;
                TgenreGrandeur genre;
            };
            for (const Q& q : {Q{"t", "s", Variable}, Q{"x", "V", Variable}, Q{"T", "K", Constante},
                               Q{"k", "", Constante}}) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromLatin1(q.nom), QString::fromLatin1(q.unite), QString(), q.genre);
                AjouteGrandeur(g);
            }
            MajListesGrandeurs();
            constexpr int lignes = 64;
            for (int p = 1; p <= 3; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                Tpage& page = *tabPages[p];
                page.Numero = static_cast<TCodePage>(p);
                page.EcritNmes(lignes);
                for (int i = 0; i < lignes; ++i) {
                    page.ValeurVar[0][i] = i / 64.0;
                    page.ValeurVar[1][i] = p + std::sin(2 * std::numbers::pi * 5 * i / 64.0);
                }
                page.ValeurConst[2] = 10 * p;
                page.ValeurConst[3] = 2 * p + 1 + (p % 2 == 0 ? 0.1 : -0.1);
            }
            NbrePages = 3;
            pageCourante = 1;
            return true;
        });
        TgrapheTav& G = *FgrapheVariab->Graphes[1];
        G.coordonnee[1].Trace = {trPoint};
        G.coordonnee[1].Motif = mCercle;
        G.modif.fixe(gmXY, true);
        FgrapheVariab->PaintBox(1)->repaint();
        cadre->UpdateMenuItems();
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        // Its quantity chosen by the user: the spectrum is the document's.
        FGrapheFFT->grandeursChoisies = true;
        Commande("StatistiqueBtn")->trigger();
        ASSERT_NE(Fstatistique, nullptr);
        Fstatistique->OptDlg->NomStat = QStringLiteral("x");
        // Chosen in its options: their OK makes the statistics the document's.
        statistiquesDuDocument = true;
        GrapheParametresAjuste();
        const QString nom = dossier.filePath(QStringLiteral("fenetres.tw3"));
        // Saved as the user saves it, through File/Save as.
        QuandModal<QFileDialog>([nom](QFileDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nom);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileSaveAsItem")->trigger();
        ASSERT_TRUE(QFile::exists(nom));
        RouvreDansUnNouveauProgramme(nom);
        ASSERT_NE(FGrapheFFT, nullptr);
        ASSERT_NE(Fstatistique, nullptr);
        ASSERT_NE(fgrapheParam, nullptr);
        ASSERT_EQ(FgrapheVariab->Graphes[1]->coordonnee[1].Motif, mCercle);
    }
    // File/Print with the graphs of every window, the header "Group 4" with the date.
    void ImprimeLesGraphes()
    {
        bool vu = false;
        QuandModal<TPrintDlg>([&vu](TPrintDlg* d) {
            vu = true;
            for (QCheckBox* cb : d->findChildren<QCheckBox*>())
                cb->setChecked(false);
            // The fit of the parameter graph goes with it when its panel comes back open.
            Dans<QCheckBox>(d, "ModeleParamCB")->setChecked(true);
            for (const char* nom : {"GrapheVariabCB", "GrapheFourierCB", "GrapheStatCB", "GrapheParamCB", "DateCB"}) {
                EXPECT_TRUE(Dans<QCheckBox>(d, nom)->isVisibleTo(d)) << nom;
                Dans<QCheckBox>(d, nom)->setChecked(true);
            }
            Dans<QLineEdit>(d, "EnteteEdit")->setText(QStringLiteral("Group 4"));
            Dans<QPushButton>(d, "PrintBtn")->click();
        });
        Commande("FilePrintItem")->trigger();
        ASSERT_TRUE(vu);
    }
    // The pages of the printed PDF as images at the screen's resolution.
    std::vector<QImage> Pages() const
    {
        const QString prefixe = dossier.filePath(QStringLiteral("page"));
        for (const QString& ancien : QDir(dossier.path()).entryList({QStringLiteral("page*.png")}))
            QFile::remove(dossier.filePath(ancien));
        Outil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(pppRendu), QStringLiteral("-png"), pdf, prefixe});
        std::vector<QImage> pages;
        QStringList noms = QDir(dossier.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        for (const QString& nom : noms)
            pages.emplace_back(dossier.filePath(nom));
        return pages;
    }
    // The bands of ink of every page, top to bottom.
    static std::vector<Bande> Bandes(const std::vector<QImage>& pages)
    {
        std::vector<Bande> bandes;
        for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
            const QImage& image = pages[static_cast<std::size_t>(p)];
            int haut = -1, dernier = -100;
            for (int y = 0; y < image.height(); ++y) {
                bool encre = false;
                for (int x = 0; x < image.width() && !encre; ++x)
                    encre = Encre(image.pixel(x, y));
                if (!encre)
                    continue;
                if (y - dernier > 6) {
                    if (haut >= 0)
                        bandes.push_back({p, haut, dernier});
                    haut = y;
                }
                dernier = y;
            }
            if (haut >= 0)
                bandes.push_back({p, haut, dernier});
        }
        return bandes;
    }
    // The pictures: the bands taller than two centimetres.
    static std::vector<Bande> Graphes(const std::vector<Bande>& bandes)
    {
        std::vector<Bande> graphes;
        std::copy_if(bandes.begin(), bandes.end(), std::back_inserter(graphes),
                     [](const Bande& b) { return b.hauteur() > 2 * pppRendu / 2.54; });
        return graphes;
    }
    static int PixelsColores(const QImage& page, const Bande& b)
    {
        int n = 0;
        for (int y = b.haut; y <= b.bas; ++y)
            for (int x = 0; x < page.width(); ++x)
                n += Colore(page.pixel(x, y));
        return n;
    }
    // The sizes (the larger side) of the separate coloured figures of a band.
    static std::vector<int> Figures(const QImage& page, const Bande& b)
    {
        std::vector<int> tailles;
        std::vector<char> vu(static_cast<std::size_t>(page.width()) * static_cast<std::size_t>(page.height()), 0);
        auto index = [&page](int x, int y) { return static_cast<std::size_t>(y) * page.width() + x; };
        for (int y0 = b.haut; y0 <= b.bas; ++y0)
            for (int x0 = 0; x0 < page.width(); ++x0) {
                if (vu[index(x0, y0)] || !Colore(page.pixel(x0, y0)))
                    continue;
                int gauche = x0, droite = x0, haut = y0, bas = y0;
                std::vector<QPoint> pile{{x0, y0}};
                vu[index(x0, y0)] = 1;
                while (!pile.empty()) {
                    const QPoint q = pile.back();
                    pile.pop_back();
                    gauche = std::min(gauche, q.x());
                    droite = std::max(droite, q.x());
                    haut = std::min(haut, q.y());
                    bas = std::max(bas, q.y());
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int x = q.x() + dx, y = q.y() + dy;
                            if (x < 0 || x >= page.width() || y < b.haut || y > b.bas || vu[index(x, y)] ||
                                !Colore(page.pixel(x, y)))
                                continue;
                            vu[index(x, y)] = 1;
                            pile.emplace_back(x, y);
                        }
                }
                tailles.push_back(std::max(droite - gauche, bas - haut) + 1);
            }
        return tailles;
    }
    // The header, the first band of the first page: its ink is black or grey, none of it in
    // colour.
    static void EnteteNoire(const std::vector<QImage>& pages, const std::vector<Bande>& bandes)
    {
        ASSERT_FALSE(bandes.empty());
        const Bande& entete = bandes.front();
        ASSERT_EQ(entete.page, 0);
        EXPECT_LT(entete.hauteur(), pppRendu / 2);
        EXPECT_EQ(PixelsColores(pages.front(), entete), 0);
    }
};

TEST_F(ImpressionFenetres, EveryTickedGraphOfWindowsNeverShownIsPrintedAsOnTheScreen)
{
    RouvreAvecToutesLesFenetres();
    // The variables graph gets no paint before the print either, as when other windows cover it.
    FgrapheVariab->setUpdatesEnabled(false);
    for (int impression = 1; impression <= 2; ++impression) {
        SCOPED_TRACE(impression);
        QFile::remove(pdf);
        ImprimeLesGraphes();
        ASSERT_TRUE(QFile::exists(pdf));
        const std::vector<QImage> pages = Pages();
        ASSERT_FALSE(pages.empty());
        const std::vector<Bande> bandes = Bandes(pages);
        EnteteNoire(pages, bandes);
        // The variables graph, the spectrum, the histogram and the parameter graph, each with
        // its curves.
        const std::vector<Bande> graphes = Graphes(bandes);
        ASSERT_EQ(graphes.size(), 4U);
        for (const Bande& g : graphes)
            EXPECT_GT(PixelsColores(pages[static_cast<std::size_t>(g.page)], g), 20)
                << "page " << g.page << " rows " << g.haut << ".." << g.bas;
        // The points of the variables graph at the size the screen gives them.
        std::vector<int> tailles = Figures(pages[static_cast<std::size_t>(graphes[0].page)], graphes[0]);
        ASSERT_GE(tailles.size(), 10U);
        std::sort(tailles.begin(), tailles.end());
        const int ecran = 2 * dimPointBase + 1;
        EXPECT_NEAR(tailles[tailles.size() / 2], ecran, 2);
        // The parameter graph prints the global model that was fitted before the save.
        int modeles = 0;
        const TgrapheTav& G = *fgrapheParam->GrapheP;
        for (int i = 0; i < G.courbes.Count(); ++i)
            modeles += G.courbes[i]->IndexModele > 0;
        EXPECT_EQ(modeles, 1);
    }
}

} // namespace
