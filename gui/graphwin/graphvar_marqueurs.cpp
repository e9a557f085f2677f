// The dialogs the cursor tools of the variables graph window open: the marker table with its
// computed values, the data cursor dialog and the save position dialog.
#include "graphwin/graphvar.h"

#include "ui_curseurmodele.h"
#include "ui_graphvar.h"

#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/choixidentpagesdlg.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/reticuledata.h"
#include "graphwin/savepositiondlg.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_nombres.h"

#include <QMenu>
#include <QTableWidget>

#include <cmath>
#include <limits>

namespace {

constexpr double pasDeValeur = std::numeric_limits<double>::quiet_NaN();
// Farthest a drawn point may lie from the typed value, in pixels, to be taken.
constexpr int ecartMaxPixels = 16;

QString Cellule(const QTableWidget& T, int colonne, int ligne)
{
    const QTableWidgetItem* item = T.item(ligne, colonne);
    return item != nullptr ? item->text() : QString();
}

void EcritCellule(QTableWidget& T, int colonne, int ligne, const QString& texte)
{
    if (QTableWidgetItem* item = T.item(ligne, colonne))
        item->setText(texte);
    else
        T.setItem(ligne, colonne, new QTableWidgetItem(texte));
}

// Value of quantity g on the page at row i; NaN outside.
double ValeurLigne(const Tpage& page, const Tgrandeur* g, int i)
{
    if (g == nullptr || g->indexG >= NbreMaxGrandeurs || i < 0 || i >= page.nmes())
        return pasDeValeur;
    const TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g->indexG)];
    return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : pasDeValeur;
}

// x lies strictly inside the fitted rows of model k on the page, read on the curve's abscissa.
bool DansIntervalleModele(const TCourbe& c, int k, double x)
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return false;
    const double a = ValeurLigne(*page, c.varX, page->Debut[k]);
    const double b = ValeurLigne(*page, c.varX, page->Fin[k]);
    return std::min(a, b) < x && x < std::max(a, b);
}

double FacteurSI(const Tgrandeur* g)
{
    return uniteSIActive && g != nullptr && g->puissance != 0 ? g->coeffSI : 1.0;
}

// The ordinate of model k at abscissa x, in the curve's units.
double ValeurModele(const TCourbe& c, int k, double x)
{
    if (k < 1 || k > NbreModeles || !tabModeles[k] || tabModeles[k]->calcul == nullptr)
        return pasDeValeur;
    Tmodele& m = *tabModeles[k];
    if (m.indexX == grandeurInconnue || tabGrandeurs[m.indexX] == nullptr)
        return pasDeValeur;
    tabGrandeurs[m.indexX]->valeurCourante = x * FacteurSI(c.varX);
    try {
        return EvalueElement(m.calcul) / FacteurSI(c.varY);
    } catch (const std::exception&) {
        return pasDeValeur;
    }
}

// The abscissa where the curve reaches ordinate y, on the chord from its nearest point to the
// neighbour on the side where y lies: the chord to the other neighbour misses a curved stretch.
// A flat stretch reaches its own ordinate only, at its first point; any other y has no abscissa.
double AbscisseCourbe(const TgrapheTav& G, const TCourbe& c, double y)
{
    const int b = G.PointProcheReal(0, y, c, c.iMondeC);
    if (b < 0 || !c.valX || !c.valY)
        return pasDeValeur;
    const int n = static_cast<int>(std::min(c.valX->size(), c.valY->size()));
    const int dernier = std::min(c.finC, n - 1);
    if (b > dernier)
        return pasDeValeur;
    const TVecteur& X = *c.valX;
    const TVecteur& Y = *c.valY;
    const auto i = static_cast<std::size_t>(b);
    const auto valable = [&](int k) { return k >= std::max(c.DebutC, 0) && k <= dernier; };
    const auto encadre = [&](int k) {
        const double v = valable(k) ? Y[static_cast<std::size_t>(k)] : pasDeValeur;
        return (Y[i] <= y && y <= v) || (v <= y && y <= Y[i]);
    };
    const int b2 = encadre(b + 1) ? b + 1 : encadre(b - 1) ? b - 1 : b < dernier ? b + 1 : b - 1;
    // A typed ordinate equals a computed one to the digits it can be typed with.
    const bool atteint = std::abs(y - Y[i]) <= 1e-9 * std::max(std::abs(y), std::abs(Y[i]));
    if (!valable(b2) || Y[static_cast<std::size_t>(b2)] == Y[i])
        return atteint ? X[i] : pasDeValeur;
    const auto j = static_cast<std::size_t>(b2);
    return X[i] + (X[j] - X[i]) * (y - Y[i]) / (Y[j] - Y[i]);
}

// Among the first n drawn points, the first whose pixel coordinate in `suivie` lies nearest to
// cible, closer than ecartMaxPixels; its other coordinate goes into autre. False when none does.
bool PixelProche(const TVecteurInt& suivie, const TVecteurInt& lue, int n, int cible, int& autre)
{
    int meilleur = ecartMaxPixels;
    bool proche = false;
    for (int i = 0; i < n; ++i) {
        const int d = std::abs(suivie[static_cast<std::size_t>(i)] - cible);
        if (d < meilleur) {
            meilleur = d;
            autre = lue[static_cast<std::size_t>(i)];
            proche = true;
        }
    }
    return proche;
}

} // namespace

void TFgrapheVariab::CreeDialoguesMarqueurs()
{
    crochets.reticuleData = [this](TgrapheTav& G) { return ReticuleDataDialogue(this, G); };
    crochets.curseurModele = [this] { AfficheCurseurModele(); };
    fabriqueChoixIdentPages = []() -> TchoixIdentPages* {
        if (ChoixIdentPagesDlg == nullptr && FgrapheVariab == nullptr)
            return nullptr;
        return ChoixIdentPagesDlg != nullptr ? ChoixIdentPagesDlg : &ChoixIdentPagesDlgCree(FgrapheVariab);
    };

    MenuAxes->insertAction(MenuAxes->actions().value(0), ui->IdentAction);
    MenuAxes->addAction(ui->SavePosItem);
    MenuReticule->insertAction(MenuReticule->actions().value(0), ui->SavePosItemBis);
    CurseurMenu->addAction(ui->IdentAction);
    for (QAction* item : {ui->SavePosItem, ui->SavePosItemBis})
        connect(item, &QAction::triggered, this, [this] { SavePosItemClick(); });
    connect(MenuAxes, &QMenu::aboutToShow, this, [this] {
        ui->SavePosItem->setVisible(Curseur == curReticule || Curseur == curReticuleData ||
                                    Curseur == curEquivalence || Curseur == curReticuleDataNew);
    });
    // The item of the graphs menu is the same command as the action.
    // The labels are annotations and the action's state is the document's: Save keeps both.
    connect(ui->IdentAction, &QAction::triggered, this, [this] {
        identifierPages();
        if (pageCourante > 0)
            modifDonnees = true;
    });
    connect(ui->IdentAction, &QAction::toggled, ui->IdentifierPagesItemN, &QAction::setChecked);
    connect(ui->IdentAction, &QAction::enabledChanged, ui->IdentifierPagesItemN, &QAction::setEnabled);
    connect(ui->IdentifierPagesItemN, &QAction::triggered, this, [this](bool coche) {
        ui->IdentAction->setChecked(coche);
        identifierPages();
    });
}

void TFgrapheVariab::AfficheCurseurModele()
{
    if (Tpage* page = PageDe(pageCourante))
        AffecteConstParam(*page, true);
    ligneRappelCourante = lrXdeY;
    TCurseurModeleDlg& dialogue = CurseurModeleDlgCree(this);
    dialogue.Remplit();
    dialogue.show();
    dialogue.raise();
}

void TFgrapheVariab::CalculCurseurModele()
{
    if (CurseurModeleDlg == nullptr)
        return;
    TCurseurModeleDlg& dialogue = *CurseurModeleDlg;
    QTableWidget& T = *dialogue.ui->Tableau;
    TgrapheTav& G1 = *Graphes[1];
    const int r = dialogue.ligneXdeY;
    const bool isEquation = dialogue.isEquation;
    double x = pasDeValeur;
    double y = pasDeValeur;
    bool trouve = false;

    if (NbreModeles == 0 || indexCourbeModele < 0) {
        // On the data curve, through the pixels of its points as last drawn.
        int k = -1;
        if (Curseur == curReticuleDataNew) {
            const int c = G1.CurseurOsc[4].courbe;
            k = c >= 0 && c < G1.courbes.Count() ? c : -1;
        } else {
            for (int i = 0; i < G1.courbes.Count() && k < 0; ++i)
                if (G1.courbes[i]->trace.contient(trLigne) && G1.courbes[i]->Page == pageCourante)
                    k = i;
        }
        if (k < 0)
            return;
        const TCourbe& c = *G1.courbes[k];
        const int n = std::min({c.finE, static_cast<int>(c.valXe.size()), static_cast<int>(c.valYe.size())});
        if (isEquation) {
            y = EvalueSaisie(Cellule(T, 1, r));
            // An ordinate that means nothing leaves the row as it was.
            if (std::isnan(y))
                return;
            trouve = true;
            int xi = 0;
            int yi = 0;
            G1.WindowRT(1, y, c.iMondeC, xi, yi);
            if (PixelProche(c.valYe, c.valXe, n, yi, xi)) {
                double yLu = 0;
                G1.MondeRT(xi, yi, c.iMondeC, x, yLu);
                EcritCellule(T, 0, r, FormatReelPrecision(x));
            } else {
                EcritCellule(T, 0, r, QStringLiteral("?"));
            }
        } else {
            x = EvalueSaisie(Cellule(T, 0, r));
            if (std::isnan(x))
                return;
            int xi = 0;
            int yi = 0;
            G1.WindowRT(x, 1, c.iMondeC, xi, yi);
            if (PixelProche(c.valXe, c.valYe, n, xi, yi)) {
                double xLu = 0;
                G1.MondeRT(xi, yi, c.iMondeC, xLu, y);
                EcritCellule(T, 1, r, FormatReelPrecision(y));
                trouve = true;
            } else {
                EcritCellule(T, 1, r, QStringLiteral("?"));
            }
        }
    } else if (isEquation) {
        y = EvalueSaisie(Cellule(T, 1, r));
        if (std::isnan(y))
            return;
        if (NbreModeles == 1) {
            if (indexCourbeModele < G1.courbes.Count()) {
                x = AbscisseCourbe(G1, *G1.courbes[indexCourbeModele], y);
                trouve = !std::isnan(x);
            }
        } else {
            for (int i = 0; i < G1.courbes.Count(); ++i) {
                const TCourbe& c = *G1.courbes[i];
                if (c.IndexModele <= 0)
                    continue;
                const double xc = AbscisseCourbe(G1, c, y);
                if (std::isnan(xc))
                    continue;
                x = xc;
                trouve = true;
                if (DansIntervalleModele(c, c.IndexModele, xc)) {
                    indexCourbeModele = i;
                    break;
                }
            }
        }
        if (trouve)
            EcritCellule(T, 0, r, FormatReelPrecision(x));
    } else {
        x = EvalueSaisie(Cellule(T, 0, r));
        // An abscissa that means nothing leaves the row as it was.
        if (std::isnan(x))
            return;
        if (NbreModeles == 1) {
            if (indexCourbeModele < G1.courbes.Count()) {
                y = ValeurModele(*G1.courbes[indexCourbeModele], 1, x);
                trouve = true;
            }
        } else {
            for (int i = 0; i < G1.courbes.Count(); ++i) {
                const TCourbe& c = *G1.courbes[i];
                if (c.IndexModele <= 0)
                    continue;
                y = ValeurModele(c, c.IndexModele, x);
                trouve = true;
                if (DansIntervalleModele(c, c.IndexModele, x)) {
                    indexCourbeModele = i;
                    break;
                }
            }
        }
        if (trouve)
            EcritCellule(T, 1, r, FormatReelPrecision(y));
    }

    if (!trouve || std::isnan(x) || std::isnan(y))
        return;
    const int page = pageCourante >= 1 && pageCourante < nbreListesEquivalence ? pageCourante : 0;
    TlisteEquivalence& liste = G1.Equivalences[static_cast<std::size_t>(page)];
    // Save keeps the markers: one made or moved is a change Exit asks about.
    bool change = true;
    if (r - 2 >= 0 && r - 2 < liste.Count()) {
        Tequivalence& e = *liste[r - 2];
        change = e.ve != x || e.phe != y || e.ligneRappel != lrXdeY;
        // A tangent made a read value shows its comment where its slope stood: the slope, kept
        // there, became its comment when the table closed.
        if (e.ligneRappel == lrEquivalence || e.ligneRappel == lrTangente ||
            e.ligneRappel == lrEquivalenceManuelle || e.ligneRappel == lrPente)
            EcritCellule(T, 2, r, e.commentaire);
        e.ve = x;
        e.phe = y;
        e.ligneRappel = lrXdeY;
    } else {
        auto e = std::make_unique<Tequivalence>(0, 0, 0, 0, x, y, 0, &G1);
        e->ligneRappel = lrXdeY;
        liste.Add(std::move(e));
        if (r == T.rowCount() - 1) {
            T.setRowCount(T.rowCount() + 1);
            for (int c = 0; c < 3; ++c)
                EcritCellule(T, c, r + 1, QString());
            T.setCurrentCell(r + 1, T.currentColumn());
        }
    }
    if (change && pageCourante > 0)
        modifDonnees = true;
    InvalideGraphe(1);
}

void TFgrapheVariab::SavePosItemClick()
{
    TgrapheTav& G = GrapheCourant != nullptr ? *GrapheCourant : *Graphes[1];
    TSavePositionDlg& dialogue = SavePositionDlgCree(this);
    varXPos = G.monde[mondeX].Axe;
    varYPos = nullptr;
    switch (Curseur) {
    case curReticule:
    case curReticuleModele:
        varYPos = G.CurseurOsc[1].grandeur;
        break;
    case curReticuleData:
    case curReticuleDataNew:
        varYPos = G.CurseurOsc[4].grandeur;
        break;
    case curEquivalence:
        if (const Tequivalence* e = G.EquivalenceCourante) {
            varYPos = e->varY;
            G.valeurCurseur[coX] = e->ve;
            G.valeurCurseur[coY] = e->phe;
            G.valeurCurseur[coPente] = e->pente;
        }
        break;
    default:
        break;
    }
    if (varYPos == nullptr)
        varYPos = G.monde[mondeY].Axe;
    dialogue.curseur = Curseur;
    for (int i = 1; i <= maxCurseur; ++i)
        dialogue.curseurData[static_cast<std::size_t>(i)] = G.CurseurOsc[i];
    dialogue.unitePente = G.UnitePente;
    dialogue.graphe = &G;
    dialogue.varXPos = varXPos;
    dialogue.varYPos = varYPos;
    dialogue.mesureDelta = mesureDelta;
    if (dialogue.exec() != QDialog::Accepted && !dialogue.constantesFaites)
        return;
    modeleConserve = true;
    modifDonnees = true;
    EnvoieMessageMaj(MajGrandeur);
}
