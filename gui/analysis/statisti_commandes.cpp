// The statistics window's commands: the options exchange, the mouse tools, the keyboard,
// printing, copying, saving the graph, and its settings block in the native document.
#include "analysis/statisti.h"

#include "platform/dialogue_fichier.h"
#include "ui_statisti.h"
#include "ui_statopt.h"

#include "analysis/statopt.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "io/formdde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/ecran.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <cmath>

namespace {

// A number typed in an edit, or the previous value when the text is not one.
double LitNombre(const QString& texte, double precedent)
{
    // Three failures share the fallback: a parse that throws, an infinite result and a NaN result.
    // A caller passing NAN as the previous value therefore gets NaN back for unreadable text.
    try {
        const double v = GetFloatExpression(texte);
        return std::isfinite(v) ? v : precedent;
    } catch (const std::exception&) {
        return precedent;
    }
}

// A number as the options show it: with the digits shown elsewhere when they read back to the
// number, else with every digit it needs. The origin of the classes of data near 10⁹ reads
// "1.000·10⁹" with four digits, and OK without a change moved it to 10⁹.
QString TexteRelu(double x)
{
    const QString court = FormatReelPrecision(x);
    // NAN stands in as the previous value because it equals nothing, so a short text that cannot
    // be read back fails the comparison and the longer forms are tried.
    if (LitNombre(court, NAN) == x)
        return court;
    // Seventeen significant digits bring back any double exactly, so this is the text kept when
    // fewer do not. With 0.1, 15 digits give "0.1" and the loop stops; with 0.1 + 0.2, 15 and 16
    // digits both read back as 0.3, so the 17-digit text stays.
    QString texte = QString::number(x, 'g', 17);
    for (int chiffres = 15; chiffres < 17; ++chiffres) {
        const QString essai = QString::number(x, 'g', chiffres);
        if (essai.toDouble() == x) {
            texte = essai;
            break;
        }
    }
    return texte.replace(u'.', separateurDecimal());
}

} // namespace

// ---- Options

void TFstatistique::OptionsItemClick()
{
    // The controls are loaded from the calculation current at opening. The one that receives the
    // answers may be another, since the user can choose a different quantity, so C is fetched
    // again further down.
    TcalculStatistique* C = Modele.statCourante;
    auto& o = *OptDlg->ui;
    o.EditAmplitude->setText(TexteRelu(C->EcartDist));
    o.EditDebut->setText(TexteRelu(C->DebutDist));
    // A NaN target means that there is none: the field is left empty and the box unchecked.
    // Reading the answers back follows the same convention.
    o.EditCible->setText(std::isnan(C->Cible) ? QString() : TexteRelu(C->Cible));
    o.CibleCB->setChecked(!std::isnan(C->Cible));
    OptDlg->FixeClasse(C->ClasseStat);
    o.NombreSpin->setValue(std::max(C->NbreClasse, 3));
    o.CourbePoissonCB->setVisible(Modele.PoissonPermis);
    o.CourbeBinomeCB->setVisible(Modele.PoissonPermis);
    // The two boxes are hidden here, so a check left from an earlier quantity could not be removed
    // by the user; they are cleared as well.
    if (!Modele.PoissonPermis) {
        o.CourbePoissonCB->setChecked(false);
        o.CourbeBinomeCB->setChecked(false);
    }
    o.GrilleCB->setChecked(Graphe->OptionGraphe.contient(OgQuadrillage));
    o.SuperPagesCB->setVisible(NbrePages > 1);
    // With a single page the hidden box is unchecked, and accepting the dialog then also clears
    // superposePage.
    o.SuperPagesCB->setChecked(NbrePages > 1 && Graphe->superposePage);
    // The lists of quantities are filled while the dialog is being shown, by its showEvent.
    // Leaving with Cancel returns before the graph, the model or the document flags are touched.
    if (OptDlg->exec() != QDialog::Accepted)
        return;
    Graphe->superposePage = o.SuperPagesCB->isChecked();
    Graphe->OptionGraphe.fixe(OgQuadrillage, o.GrilleCB->isChecked());
    Modele.NomStat = OptDlg->NomStat;
    Modele.NomEffectif = OptDlg->NomEffectif;
    Modele.indexStat = IndexNom(OptDlg->NomStat);
    Modele.indexEffectif = IndexNom(OptDlg->NomEffectif);
    const auto classe = static_cast<TClasseStat>(OptDlg->Classe());
    C->ClasseStat = classe;
    // The given modes need a column.
    const bool donne = classe == csEffectifDonne || classe == csFrequenceDonnee;
    // A quantity that is not a column is replaced by the first column, or by the second when the
    // first already serves as the headcount. With columns {4, 7} and headcount 4, the studied
    // index becomes 7. The dialog's name follows, so that both agree at the next opening.
    if (donne && !Modele.EstVariable() && NbreVariab > 0) {
        Modele.indexStat = Modele.indexEffectif == indexVariab[0] && NbreVariab > 1 ? indexVariab[1] : indexVariab[0];
        OptDlg->NomStat = tabGrandeurs[Modele.indexStat]->nom;
    }
    // A column has one calculation per page, while the other quantities, or a column with no
    // current page, use the global one. This choice must follow the replacement of indexStat
    // above, which can change what EstVariable answers.
    if (Modele.EstVariable() && pageCourante >= 1)
        Modele.statCourante = &TmodeleStatistique::StatPage(pageCourante);
    else
        Modele.statCourante = &Modele.StatGlb;
    C = Modele.statCourante;
    // The mode was written above on the calculation shown at opening; it is repeated here because
    // C may now be another object.
    C->ClasseStat = classe;
    // The fields of the chosen mode alone are written: a count, or a width and an origin.
    // Unreadable text keeps the value already held by the calculation now selected.
    if (classe == csNombreImpose) {
        C->setNbreClasse(o.NombreSpin->value());
    } else if (classe == csEcartImpose) {
        C->EcartDist = LitNombre(o.EditAmplitude->text(), C->EcartDist);
        C->DebutDist = LitNombre(o.EditDebut->text(), C->DebutDist);
    }
    // Unchecking the box removes the target by storing NaN. A checked box with unreadable text
    // keeps the previous target, which is still NaN if there was none.
    C->Cible = o.CibleCB->isChecked() ? LitNombre(o.EditCible->text(), C->Cible) : NAN;
    C->StatOK = false;
    // Settings the user chose are the document's: Save keeps them, and Exit asks.
    statistiquesDuDocument = true;
    modifDonnees = true;
    Reconstruit(true);
}

// ---- Tools

void TFstatistique::SetCurseurStat(TcurseurStat t)
{
    // The tool, the three buttons and the pointer shape are changed together here, so the other
    // methods should switch tools through this call rather than assign CurseurStat.
    CurseurStat = t;
    ui->SelectBtn->setChecked(t == crsSelect);
    ui->TexteBtn->setChecked(t == crsTexte);
    ui->GommeBtn->setChecked(t == crsEfface);
    switch (t) {
    case crsSelect:
        ui->PaintBoxStat->unsetCursor();
        break;
    case crsTexte:
        ui->PaintBoxStat->setCursor(Qt::IBeamCursor);
        break;
    case crsEfface:
        ui->PaintBoxStat->setCursor(Qt::CrossCursor);
        break;
    }
    // The hint tells what the next click on the button will do: leave the erasing tool when it is
    // active, start it otherwise.
    ui->GommeBtn->setToolTip(t == crsEfface
                                 ? QStringLiteral("End of deletion of points")
                                 : QStringLiteral("Select with the mouse (click and drag) the points to "
                                                  "delete (hold down Ctrl to try again)"));
}

void TFstatistique::TexteBtnClick()
{
    SetCurseurStat(crsTexte);
    // The new text belongs to texteNouveau_ until the mouse is released; DessinCourant merely
    // borrows the pointer. SourisLache then hands the object to the graph's list or destroys it.
    texteNouveau_ = std::make_unique<Tdessin>(Graphe.get());
    texteNouveau_->isTexte = true;
    Graphe->DessinCourant = texteNouveau_.get();
}

void TFstatistique::GommeBtnClick()
{
    // The button has already toggled when its click arrives, so its state is the wanted one: down
    // starts erasing, up returns to selection.
    SetCurseurStat(ui->GommeBtn->isChecked() ? crsEfface : crsSelect);
}

void TFstatistique::GridBtnClick()
{
    ui->PanelValeurs->setVisible(ui->GridBtn->isChecked());
    ui->PaintBoxStat->update();
}

void TFstatistique::EchelleBtnClick()
{
    const bool bas = ui->EchelleBtn->isChecked();
    ui->EchellePanel->setVisible(bas);
    // Showing the scale panel marks both axes as having a defined range; hiding it withdraws the
    // marks, and the graph is then rebuilt. Opening the panel needs a repaint alone.
    Graphe->monde[mondeX].defini = bas;
    Graphe->monde[mondeY].defini = bas;
    Graphe->modif = {gmEchelle};
    if (!bas)
        Reconstruit(false);
    ui->PaintBoxStat->update();
}

void TFstatistique::EnregistrerGrapheItemClick()
{
    QString filtre = QStringLiteral("PNG (*.png)");
    const QString nom =
        plateforme::FichierAEcrire(this, QStringLiteral("Save graph"), QString(),
                                     QStringLiteral("JPEG (*.jpg);;PNG (*.png);;Bitmap (*.bmp)"), &filtre);
    if (nom.isEmpty())
        return;
    // A name typed without a suffix gets one, so "courbe" is written as "courbe.png", whereas
    // "courbe.jpg" goes through unchanged.
    Graphe->VersFichier(QFileInfo(nom).suffix().isEmpty() ? nom + QStringLiteral(".png") : nom);
    ui->PaintBoxStat->update();
}

void TFstatistique::CopierItemClick()
{
    Graphe->VersPressePapier(formatCopieGraphe);
    ui->PaintBoxStat->update();
}

void TFstatistique::CopierTableauItemClick()
{
    CopieBlocsRTF([this](TFormDDE& dde) {
        // The title takes the quantity's name from the dialog object, which keeps it between
        // showings, and the table is read from the grid's model.
        dde.AjouteStringList({QStringLiteral("Statistical characteristics of ") + OptDlg->NomStat});
        dde.AjouteGrid(TgrilleModele(*ui->StatGrid->model()));
    });
}

void TFstatistique::ImprimeBtnClick()
{
    if (!ConfirmeOuiNonTexte(QStringLiteral("Printing graph")))
        return;
    if (!ImprimantePrete(this))
        return;
    // Remembers whether the print job was really opened. If DebutImpression throws, there is
    // nothing to close; if a later step throws, the handler must still end the job.
    bool ouvert = false;
    try {
        // This position is handed from step to step, so the graph, the title and the two grids
        // have to be printed in this order.
        int bas = 0;
        DebutImpression(poPortrait, bas);
        ouvert = true;
        Graphe->VersImprimante(0.43, bas);
        if (ConfirmeOuiNonTexte(QStringLiteral("Printing tables"))) {
            InitPageImpression(bas);
            ImprimeLigne(QStringLiteral("Statistics: ") + OptDlg->NomStat, bas);
            ImprimeGrille(*ui->StatGrid->model(), bas);
            ImprimeGrille(*ui->DistGrid->model(), bas);
        }
        FinImpression();
    } catch (const std::exception&) {
        // A failed print ends quietly.
        if (ouvert) {
            try {
                // The inner try keeps a failure to close the job from escaping the handler, so the
                // rebuild below is reached after a failed print too.
                FinImpression();
            } catch (const std::exception&) {
            }
        }
    }
    Reconstruit(true);
}

void TFstatistique::ImprimerGraphe(int& bas)
{
    // No job is opened or closed here: the caller must have started one, and bas is its running
    // position on the page.
    Graphe->VersImprimante(0.32, bas);
    Reconstruit(true);
}

void TFstatistique::VersLatex(const QString& NomFichier)
{
    Graphe->VersLatex(NomFichier, QLatin1Char('S'));
}

// ---- Values taken out

void TFstatistique::MarquePointCourant(int index)
{
    IndexPointCourant = index;
    // Set before a repaint when a marker, a selection or a dragged element is what changed;
    // SourisPresse sets it to false when it deletes a drawing. It has to be assigned before
    // update().
    marqueSeule_ = true;
    ui->PaintBoxStat->update();
}

// Values taken out are written with the statistics when they are the document's: Exit then asks.
void TFstatistique::MarqueRetrait()
{
    if (statistiquesDuDocument)
        modifDonnees = true;
}

bool TFstatistique::SupprimeValeurCourante()
{
    // A negative index means that no point is marked, and the given modes refuse removal. The
    // false result lets keyPressEvent pass the key on.
    if (IndexPointCourant < 0 || ModeDonne())
        return false;
    Modele.RetireValeurs(IndexPointCourant, IndexPointCourant);
    // The index is forgotten before the rebuild, because once the value is gone the same position
    // would designate its neighbour.
    IndexPointCourant = -1;
    MarqueRetrait();
    Reconstruit(true);
    return true;
}

bool TFstatistique::EffaceZone(const QRect& zone)
{
    TgrapheTav& G = *Graphe;
    // A drag may run upwards or to the left; normalizing puts the corners in order before they are
    // compared.
    const QRect r = zone.normalized();
    int x0 = 0, y0 = 0;
    G.WindowRT(0, 0, mondeY, x0, y0);
    // The selection must have one edge above the axis and the other on or below it. With the axis
    // at pixel 250, edges 100 and 300 give true and false and are accepted; 100 and 200 give true
    // twice and are refused.
    if ((r.top() < y0) == (r.bottom() < y0)) {
        AfficheErreur(QStringLiteral("Select points across the x-axis"), 0);
        return false;
    }
    if (Modele.EstVariable() && pageCourante >= 1)
        Modele.statCourante = &TmodeleStatistique::StatPage(pageCourante);
    const TcalculStatistique& C = *Modele.statCourante;
    int premier = -1, dernier = -1;
    // The scan yields one contiguous range and so relies on the values being in increasing order
    // on screen. For pixels 10, 20, 30, 40 and a zone from 15 to 35, premier is 1 and dernier is
    // 2; points lying exactly on an edge are left out.
    for (int k = 0; k < C.FNbre && k < static_cast<int>(C.Donnees.size()); ++k) {
        const int x = G.WindowX(C.Donnees[static_cast<std::size_t>(k)]);
        if (premier < 0 && x > r.left())
            premier = k;
        if (x < r.right())
            dernier = k;
    }
    // A zone falling between two points makes the bounds cross: with points at 20 and 30 and a
    // zone from 22 to 28, the first found comes after the last. Nothing is removed, yet the result
    // is true, as it is when the user declines below; false is kept for a zone that does not cross
    // the axis.
    if (premier < 0 || dernier < premier)
        return true;
    if (!ConfirmeOuiNonTexte(QStringLiteral("Deletion of selected data")))
        return true;
    Modele.RetireValeurs(premier, dernier);
    MarqueRetrait();
    // The erasing tool stays active while its button is down, which allows several zones in a row.
    if (!ui->GommeBtn->isChecked())
        SetCurseurStat(crsSelect);
    Reconstruit(true);
    return true;
}

// ---- Mouse

void TFstatistique::SourisPresse(QMouseEvent* e)
{
    TgrapheTav& G = *Graphe;
    const QPoint p = e->position().toPoint();
    if (e->button() != Qt::LeftButton)
        return;
    switch (CurseurStat) {
    case crsSelect: {
        G.SetDessinCourant(p.x(), p.y());
        if (G.DessinCourant != nullptr) {
            // The frame that follows the drag is 40 by 16 pixels centred on the pointer: a press
            // at (100, 50) puts its corner at (80, 42).
            zoneSelect = QRect(p - QPoint(20, 8), QSize(40, 16));
            zoneVisible = true;
            marqueSeule_ = true;
            ui->PaintBoxStat->update();
        } else if (G.courbes.Count() > 0 && !ModeDonne()) {
            int x = p.x(), y = p.y();
            const int index = G.PointProche(x, y, 0, true, true);
            if (index >= 0)
                MarquePointCourant(index);
        }
        break;
    }
    case crsTexte:
        if (texteNouveau_) {
            // Both ends start at the pressed place; SourisBouge then moves the second one alone.
            texteNouveau_->AffectePosition(p.x(), p.y(), sdPoint1, e->modifiers());
            texteNouveau_->AffectePosition(p.x(), p.y(), sdPoint2, e->modifiers());
        }
        break;
    case crsEfface:
        G.SetDessinCourant(p.x(), p.y());
        // A drawing under the pointer is deleted at once and no zone is opened, so one press
        // cannot remove both a drawing and values.
        if (G.DessinCourant != nullptr) {
            G.SupprimeDessin(G.DessinCourant);
            G.DessinCourant = nullptr;
            marqueSeule_ = false;
            ui->PaintBoxStat->update();
        } else if (!ModeDonne()) {
            zoneSelect = QRect(p, p);
            zoneVisible = true;
        }
        break;
    }
}

void TFstatistique::SourisBouge(QMouseEvent* e)
{
    TgrapheTav& G = *Graphe;
    const QPoint p = e->position().toPoint();
    const bool gauche = e->buttons() & Qt::LeftButton;
    if (!gauche) {
        // With no left button held, moving just looks for a drawing under the pointer. This leaves
        // DessinCourant set, and keyPressEvent uses it to decide what Delete removes.
        if (CurseurStat == crsSelect) {
            G.SetDessinCourant(p.x(), p.y());
            if (G.DessinCourant != nullptr)
                ui->PaintBoxStat->setCursor(Qt::SizeAllCursor);
            else
                ui->PaintBoxStat->unsetCursor();
        }
        return;
    }
    // zoneVisible tells a drag begun by SourisPresse from a move with the button held that began
    // on nothing, which ends in the last branch without a repaint.
    if (CurseurStat == crsSelect && zoneVisible) {
        G.AffecteCentreRect(p.x(), p.y(), zoneSelect);
    } else if (CurseurStat == crsEfface && zoneVisible) {
        zoneSelect.setBottomRight(p);
    } else if (CurseurStat == crsTexte && texteNouveau_) {
        texteNouveau_->AffectePosition(p.x(), p.y(), sdPoint2, e->modifiers());
    } else {
        return;
    }
    marqueSeule_ = true;
    ui->PaintBoxStat->update();
}

void TFstatistique::SourisLache(QMouseEvent* e)
{
    TgrapheTav& G = *Graphe;
    const QPoint p = e->position().toPoint();
    switch (CurseurStat) {
    case crsSelect:
        // Qt sends the second press of a double click as its own event, so SourisPresse has not
        // run for it. The drawing is looked up again here, and its options open on release.
        if (reelClick) {
            G.SetDessinCourant(p.x(), p.y());
            if (G.DessinCourant != nullptr)
                G.DessinCourant->LitOption(&G);
            G.DessinCourant = nullptr;
            zoneVisible = false;
            ui->PaintBoxStat->update();
        } else if (G.DessinCourant != nullptr && zoneVisible) {
            // The drawing itself moves at release; during the drag the frame alone follows the
            // pointer. posDessinCourant says which part of the drawing was caught.
            G.DessinCourant->AffectePosition(p.x(), p.y(), G.posDessinCourant, e->modifiers());
            G.DessinCourant = nullptr;
            zoneVisible = false;
            ui->PaintBoxStat->update();
        }
        break;
    case crsTexte:
        if (texteNouveau_) {
            // Ownership passes to a local pointer, and the graph's borrowed one is cleared before
            // the options open. If the user refuses them, the text is destroyed at the end of this
            // block; otherwise the graph's list takes it over.
            std::unique_ptr<Tdessin> d = std::move(texteNouveau_);
            G.DessinCourant = nullptr;
            if (!d->isTexte || d->LitOption(&G)) {
                d->AffectePosition(p.x(), p.y(), sdPoint2, e->modifiers());
                G.Dessins.Add(std::move(d));
            }
        }
        // The text tool serves once, whether the text was kept or refused.
        SetCurseurStat(crsSelect);
        ui->PaintBoxStat->update();
        break;
    case crsEfface:
        if (zoneVisible) {
            // The zone is withdrawn before EffaceZone, which may open a message or a question
            // while the window still has to repaint.
            zoneVisible = false;
            marqueSeule_ = true;
            ui->PaintBoxStat->update();
            if (zoneSelect.width() != 0 || zoneSelect.height() != 0)
                EffaceZone(zoneSelect);
        }
        break;
    }
    // Cleared for every tool, so a double click made while erasing or placing text does not open
    // options at a later release.
    reelClick = false;
}

bool TFstatistique::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->PaintBoxStat) {
        switch (evenement->type()) {
        case QEvent::Paint:
            PaintBoxStatPaint();
            // Returning true stops the paint event here, so the widget's own painting does not run
            // after this one.
            return true;
        case QEvent::MouseButtonPress:
            SourisPresse(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseMove:
            SourisBouge(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseButtonRelease:
            SourisLache(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseButtonDblClick:
            // The flag alone is set; the release that follows does the work in SourisLache.
            reelClick = true;
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

// ---- Keyboard

bool TFstatistique::event(QEvent* evenement)
{
    // Delete and the window's Alt keys act here before the frame's shortcuts see them.
    if (evenement->type() == QEvent::ShortcutOverride) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const bool alt = touche->modifiers() & Qt::AltModifier;
        if (touche->key() == Qt::Key_Delete || (alt && (touche->key() == Qt::Key_C || touche->key() == Qt::Key_I))) {
            // Accepting this event makes Qt deliver the combination as an ordinary key press,
            // which then reaches keyPressEvent.
            evenement->accept();
            return true;
        }
    }
    return QWidget::event(evenement);
}

void TFstatistique::keyPressEvent(QKeyEvent* evenement)
{
    const bool alt = evenement->modifiers() & Qt::AltModifier;
    if (alt && evenement->key() == Qt::Key_C) {
        ui->ListeNom->setFocus();
        return;
    }
    if (alt && evenement->key() == Qt::Key_I) {
        ImprimeBtnClick();
        return;
    }
    if (evenement->key() == Qt::Key_Cancel && !alt && CurseurStat != crsSelect) {
        SetCurseurStat(crsSelect);
        ui->PaintBoxStat->update();
        return;
    }
    if (evenement->key() == Qt::Key_Delete) {
        TgrapheTav& G = *Graphe;
        // Delete tries the drawing first, then the marked value. A drawing that is not Deplacable
        // is passed over, and if no value can be removed either, the base class receives the key.
        if (CurseurStat == crsSelect && G.DessinCourant != nullptr && G.DessinCourant->Deplacable) {
            G.SupprimeDessin(G.DessinCourant);
            G.DessinCourant = nullptr;
            ui->PaintBoxStat->update();
            return;
        }
        if (SupprimeValeurCourante())
            return;
    }
    QWidget::keyPressEvent(evenement);
}

// ---- Settings block

namespace {

// What the block keeps of the options dialog.
TreglagesBlocStatistique ReglagesDialogue(const TStatOptDlg& d)
{
    // Read from the dialog's controls, not from the calculation. EcritConfig saves this picture,
    // and LitConfig starts from it so that settings the block does not give keep their present
    // state.
    const auto& o = *d.ui;
    TreglagesBlocStatistique r;
    r.NomStat = d.NomStat;
    r.NomEffectif = d.NomEffectif;
    r.gauss = o.CourbeGaussCB->isChecked();
    r.distribution = o.DistributionCB->isChecked();
    r.classe = d.Classe();
    r.poisson = o.CourbePoissonCB->isChecked();
    r.binome = o.CourbeBinomeCB->isChecked();
    return r;
}

} // namespace

void TFstatistique::EcritConfig()
{
    TreglagesBlocStatistique r = ReglagesDialogue(*OptDlg);
    if (DispositionEffective() == 4) {
        // Inside an MDI area the frame that has a place and a state is the parent sub-window;
        // otherwise it is this widget.
        QWidget* f = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        const int etat = f->isMinimized() ? 1 : f->isMaximized() ? 2 : 0;
        const QRect g = f->geometry();
        // The order is state (0 normal, 1 minimized, 2 maximized), top, left, width, height. Top
        // comes before left, which is why LitConfig passes f[2] before f[1].
        r.fenetre = std::array<int, 5>{etat, g.top(), g.left(), g.width(), g.height()};
    }
    EcritBlocStatistique(r);
}

void TFstatistique::LitConfig()
{
    majFichierEnCours = true;
    TreglagesBlocStatistique r = ReglagesDialogue(*OptDlg);
    // A class-mode line that is not a number ends the read: what was read before it stays.
    struct Applique {
        TFstatistique& w;
        TreglagesBlocStatistique& r;
        // The settings are applied by a destructor so that this happens whether the read returns
        // or throws. The object is declared after r and so destroyed before it, which keeps the
        // reference valid.
        ~Applique()
        {
            auto& o = *w.OptDlg->ui;
            w.OptDlg->NomStat = r.NomStat;
            w.OptDlg->NomEffectif = r.NomEffectif;
            o.CourbeGaussCB->setChecked(r.gauss);
            o.DistributionCB->setChecked(r.distribution);
            w.OptDlg->FixeClasse(r.classe);
            o.CourbePoissonCB->setChecked(r.poisson);
            o.CourbeBinomeCB->setChecked(r.binome);
            if (r.fenetre) {
                const auto& f = *r.fenetre;
                QWidget* cadre = qobject_cast<QMdiSubWindow*>(w.parentWidget()) ? w.parentWidget() : &w;
                // The ordinary place is given first and the minimized or maximized state
                // afterwards, since setting a geometry later would disturb that state.
                plateforme::FixePlaceDocument(*cadre, f[2], f[1], f[3], f[4]);
                if (f[0] == 1)
                    cadre->showMinimized();
                else if (f[0] == 2)
                    cadre->showMaximized();
            }
        }
    } applique{*this, r};
    LitBlocStatistique(r);
}
