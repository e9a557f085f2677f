/*
 * Edits one line annotation in place. DessinLoc has to be set before the dialog is shown: showing
 * it copies the annotation into the controls, and only OK copies them back, so Cancel leaves the
 * annotation as it was. ListeVar ties the two directions together, since the guide lists are
 * filled from it and their indexes are looked up in it again on OK.
 */
#include "graph/optionlignedlg.h"

#include "ui_optionlignedlg.h"

#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"
#include "shell/tavmain.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QShowEvent>
#include <algorithm>

TOptionLigneDlg* OptionLigneDlg = nullptr;

TOptionLigneDlg::TOptionLigneDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TOptionLigneDlg)
{
    ui->setupUi(this);
    OptionLigneDlg = this;
    connect(ui->OKBtn, &QPushButton::clicked, this, &TOptionLigneDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TOptionLigneDlg::~TOptionLigneDlg()
{
    // A dialog created later may have taken over the global pointer; it is cleared only if it
    // still names this one.
    if (OptionLigneDlg == this) {
        OptionLigneDlg = nullptr;
    }
    delete ui;
}

// Each pen style shows a sample line, at the size of the program's icons.
void TOptionLigneDlg::FormCreate()
{
    const QSize taille(2 * tailleIcone, tailleIcone);
    ui->LigneCombo->setIconSize(taille);
    // The item index is used as the TPenStyle value, so the entries of the list must stay in the
    // order of that enumeration.
    for (int style = psSolid; style < ui->LigneCombo->count(); ++style) {
        QPixmap image(taille);
        image.fill(Qt::transparent);
        QPainter peintre(&image);
        // Flat caps keep the dashes from growing into the gaps, which are narrow at this size.
        peintre.setPen(QPen(Qt::black, 2, plateforme::StylePlume(static_cast<TPenStyle>(style)), Qt::FlatCap));
        peintre.drawLine(1, taille.height() / 2, taille.width() - 2, taille.height() / 2);
        peintre.end();
        ui->LigneCombo->setItemIcon(style, QIcon(image));
    }
}

void TOptionLigneDlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // reloading then would discard what the user has changed.
    if (!evenement->spontaneous()) {
        FormActivate();
    }
    QDialog::showEvent(evenement);
}

void TOptionLigneDlg::FormActivate()
{
    if (DessinLoc == nullptr) {
        return;
    }
    const Tdessin& d = *DessinLoc;
    ui->CouleurCombo->setCouleur(d.pen.couleur);
    // A style past the end of the list shows the last entry.
    ui->LigneCombo->setCurrentIndex(std::min<int>(d.pen.style, ui->LigneCombo->count() - 1));
    ui->SpinEditWidth->setValue(d.pen.largeur);
    ui->OptionsRG->setItemIndex(d.TexteLigne);
    ui->SpinEditHauteur->setValue(d.hauteur);
    ListeVar.clear();
    ListeVar.append(NomsGuidesDessin(QStringLiteral("none")));
    for (auto [liste, nom] : {std::pair{ui->Xcb, d.nomX}, std::pair{ui->Ycb, d.nomY}}) {
        liste->clear();
        liste->addItems(ListeVar);
        // indexOf gives -1 for a name no longer offered, which is raised to 0, the "none" entry.
        liste->setCurrentIndex(nom.isEmpty() ? 0 : std::max(0, static_cast<int>(ListeVar.indexOf(nom))));
    }
    ui->MotifRG->setItemIndex(d.MotifTexte == mtFleche ? 1 : d.MotifTexte == mtDoubleFleche ? 2 : 0);
}

void TOptionLigneDlg::OKBtnClick()
{
    if (DessinLoc == nullptr) {
        // With no annotation to store into, OK ends as a cancel.
        reject();
        return;
    }
    Tdessin& d = *DessinLoc;
    couleurLigne = ui->CouleurCombo->couleur();
    d.pen.couleur = couleurLigne;
    d.pen.largeur = ui->SpinEditWidth->value();
    d.hauteur = ui->SpinEditHauteur->value();
    // With nothing selected the index is -1; it is raised to 0 before the cast.
    d.pen.style = static_cast<TPenStyle>(std::max(0, ui->LigneCombo->currentIndex()));
    d.TexteLigne = static_cast<TtexteLigne>(std::max(0, ui->OptionsRG->itemIndex()));
    if (Tdessin* legende = d.sousDessin) {
        if (d.TexteLigne == tlNone) {
            // The caption is removed through the graph it belongs to, or through Agraphe when it
            // records none.
            TgrapheTav* g = legende->Fgraphe != nullptr ? legende->Fgraphe : Agraphe;
            if (g != nullptr) {
                g->SupprimeDessin(legende);
            }
            // Cleared so that the annotation does not keep pointing to the caption just removed.
            d.sousDessin = nullptr;
        } else {
            // The size chosen here is the size of the caption's text.
            legende->hauteur = d.hauteur;
        }
    }
    // "none" takes the line off the constant it followed.
    d.nomX = ui->Xcb->currentIndex() > 0 ? ListeVar.value(ui->Xcb->currentIndex()) : QString();
    d.nomY = ui->Ycb->currentIndex() > 0 ? ListeVar.value(ui->Ycb->currentIndex()) : QString();
    const int motif = ui->MotifRG->itemIndex();
    d.MotifTexte = motif == 1 ? mtFleche : motif == 2 ? mtDoubleFleche : mtNone;
    accept();
}
