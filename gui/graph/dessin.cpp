// An annotation's life outside the paint: its making, moving it with the mouse, its editors and
// the page marker it may show.
#include "graph/dessin.h"

#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "graph/lecturetextedlg.h"
#include "graph/optionlignedlg.h"
#include "model/compile_document.h"
#include "platform/couleurs.h"

#include <QApplication>
#include <cstdlib>

QStringList NomsGuidesDessin(const QString& premier)
{
    // The caller's entry keeps index 0 and the names follow in table order: tabGrandeurs is read
    // from 0, the parameter tables from 1.
    QStringList noms{premier};
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g != nullptr && (g->genreG == Constante || g->genreG == ConstanteGlb)) {
            noms.append(g->nom);
        }
    }
    for (const TgenreGrandeur genre : {ParamNormal, ParamGlb}) {
        for (int k = 1; k <= NbreParametres[genre]; ++k) {
            if (const Tgrandeur* p = tabParametres[genre][k]) {
                noms.append(p->nom);
            }
        }
    }
    return noms;
}

Tdessin::Tdessin(TgrapheTav* gr) : Fgraphe(gr), couleurFond(plateforme::CouleurRGB(couleurFondReticule)) {}

// An editor left open on an annotation that goes (a page-marker text rebuilt by a paint under
// the dialog) must not write into it.
Tdessin::~Tdessin()
{
    if (LectureTexteDlg != nullptr && LectureTexteDlg->DessinLoc == this) {
        LectureTexteDlg->DessinLoc = nullptr;
    }
    if (OptionLigneDlg != nullptr && OptionLigneDlg->DessinLoc == this) {
        OptionLigneDlg->DessinLoc = nullptr;
    }
}

void Tdessin::SetUnPointInt(int ax, int ay)
{
    if (Fgraphe == nullptr) {
        return;
    }
    // Only the stored positions change here; the pixel fields keep their values until a paint or a
    // move refreshes them.
    Fgraphe->MondeXY(ax, ay, mondeY, x1, y1);
    x2 = x1;
    y2 = y1;
}

Trepere* Tdessin::RepereCourant() const
{
    if (repere == nullptr || NumPage < 1 || NumPage > NbreMaxPages) {
        return nullptr;
    }
    Tpage* page = tabPages[static_cast<std::size_t>(NumPage)].get();
    if (page == nullptr) {
        return nullptr;
    }
    for (int k = 0; k < page->ListeRepere.Count(); ++k) {
        // Only addresses are compared, so repere is not read through before it is found in the
        // page's list, even if its marker has gone.
        if (&page->ListeRepere.Items(k) == repere) {
            return repere;
        }
    }
    return nullptr;
}

void Tdessin::PositionsDepuisPixels()
{
    if (Fgraphe == nullptr) {
        return;
    }
    if (isTexte && isTitre) {
        const QRect& f = Fgraphe->LimiteFenetre;
        const double largeur = Droite(f) - Gauche(f);
        const double hauteurF = Haut(f) - Bas(f);
        // Without width or height no fraction exists: the stored positions stay as they were, and
        // nothing is divided by zero.
        if (largeur == 0 || hauteurF == 0) {
            return;
        }
        x1 = (x1i - Gauche(f)) / largeur;
        y1 = (y1i - Haut(f)) / hauteurF;
        x2 = (x2i - Gauche(f)) / largeur;
        y2 = (y2i - Haut(f)) / hauteurF;
        return;
    }
    Fgraphe->MondeRT(x1i, y1i, iMonde, x1, y1);
    Fgraphe->MondeRT(x2i, y2i, iMonde, x2, y2);
}

void Tdessin::AffectePosition(int x, int y, TselectDessin PosDessin, Qt::KeyboardModifiers Shift)
{
    if (Fgraphe == nullptr) {
        return;
    }
    TgrapheTav& g = *Fgraphe;
    // A line whose ends nearly coincide is opened before the move: from (100, 50) to (101, 50) the
    // offsets add up to 1, so the second point becomes (102, 52).
    if (!isTexte && std::abs(x2i - x1i) + std::abs(y2i - y1i) < 3) {
        x2i = x1i + 2;
        y2i = y1i + 2;
    }
    // A point label stays on a data point of its curve.
    if (Identification == identCoord && (PosDessin == sdPoint1 || PosDessin == sdHoriz || PosDessin == sdVert)) {
        for (int k = 0; k < g.courbes.Count(); ++k) {
            const Tgrandeur* vy = g.courbes[k]->varY;
            // Only the first curve with the labelled ordinate is searched; when PointProche gives
            // a negative index, NumPoint keeps its value.
            if (vy != nullptr && IndexNom(vy->nom) == NumCoord) {
                // Row 0 is a point like any other.
                const int i = g.PointProche(x, y, k, true, false);
                if (i >= 0) {
                    NumPoint = i;
                }
                break;
            }
        }
    }
    switch (PosDessin) {
    case sdPoint1:
    case sdHoriz:
    case sdVert:
        x1i = x;
        y1i = y;
        break;
    case sdCadre:
        x2i = x;
        y2i = y;
        break;
    case sdPoint2:
        if (Shift.testFlag(Qt::ShiftModifier)) {
            // The larger offset wins and a tie goes to the vertical: from (100, 100), a mouse at
            // (150, 110) gives y = 100.
            if (std::abs(y - y1i) < std::abs(x - x1i)) {
                y = y1i;
            } else {
                x = x1i;
            }
        }
        x2i = x;
        y2i = y;
        break;
    case sdCentre: {
        // One shift moves both ends, so length and slope are kept: (10, 10) to (31, 20) has its
        // middle at (20, 15) in whole pixels, and dragging that to (50, 40) adds 30 and 25.
        const int dx = x - (x1i + x2i) / 2;
        const int dy = y - (y1i + y2i) / 2;
        x1i += dx;
        y1i += dy;
        x2i += dx;
        y2i += dy;
        break;
    }
    case sdNone:
        break;
    }
    // The cases above set pixels only; this brings the stored positions in line with them.
    PositionsDepuisPixels();
}

bool Tdessin::LitOption(TgrapheTav* grapheC)
{
    Fgraphe = grapheC;
    // Made on first use and kept; the window active at that time holds them.
    if (isTexte) {
        if (LectureTexteDlg == nullptr) {
            // The new pointer is not kept here: the constructor must set LectureTexteDlg, which
            // the next lines use.
            new TLectureTexteDlg(QApplication::activeWindow());
        }
        LectureTexteDlg->DessinLoc = this;
        LectureTexteDlg->GrapheLoc = grapheC;
        // The annotation may be gone once exec returns, so no member is touched after it.
        return LectureTexteDlg->exec() == QDialog::Accepted;
    }
    if (OptionLigneDlg == nullptr) {
        new TOptionLigneDlg(QApplication::activeWindow());
    }
    OptionLigneDlg->DessinLoc = this;
    OptionLigneDlg->Agraphe = grapheC;
    return OptionLigneDlg->exec() == QDialog::Accepted;
}
