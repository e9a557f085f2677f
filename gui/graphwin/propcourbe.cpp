/*
 * The form shows the measurements of the curve Acourbe and edits the global settings that act on
 * it. FormActivate runs at each showing made by the program: it loads the settings and shows only
 * the groups that concern this curve. MaJ is separate and fills the title and the grid from
 * CalculProprietes. The handlers write the globals at once, without an OK step. Smoothing and
 * derivative changes all end in AppliqueOptionsCalcul, which recalculates before it sends the
 * update messages, while the others only ask for a refresh.
 */
#include "graphwin/propcourbe.h"

#include "ui_propcourbe.h"

#include "graph/reglagesgraphe.h"
#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "util/maths_courbe.h"
#include "util/maths_vecteur.h"
#include "util/uniteker.h"
#include "util/nan.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidgetItem>

#include <cmath>
#include <limits>

TPropCourbeForm* PropCourbeForm = nullptr;

namespace {

// Row numbers of the grid, in the same order as the labels set in the constructor; the two must
// change together.
enum TligneGrille : int { lPeriode, lFrequence, lCreteACrete, lEfficace, lMoyenne };
// The number of derivative points moves by 2 between these bounds, so an odd number stays odd: 3,
// 5, 7 up to 15.
constexpr int pointsDeriveeMin = 3;
constexpr int pointsDeriveeMax = 15;

// The quantity of slot code; null when the slot holds none.
Tgrandeur* GrandeurDe(int code)
{
    return code >= 0 && code < NbreGrandeurs ? tabGrandeurs[code] : nullptr;
}

// Loads a setting without running its handler, which would otherwise send messages or mark the
// document as modified just because the form was shown.
void FixeSansSignal(QSpinBox* boite, int valeur)
{
    const QSignalBlocker bloque(boite);
    boite->setValue(valeur);
}

} // namespace

TPropCourbeForm& PropCourbeFormCree(QWidget* proprietaire)
{
    // Created once and then reused: proprietaire counts only at the first call, and the exit
    // button merely hides the form.
    if (PropCourbeForm == nullptr)
        PropCourbeForm = new TPropCourbeForm(proprietaire);
    return *PropCourbeForm;
}

TPropCourbeForm::TPropCourbeForm(QWidget* parent)
    : QDialog(parent), ui(new Ui::TPropCourbeForm), varF(std::make_unique<Tunite>())
{
    ui->setupUi(this);
    // Owned by the graph window, the form stays above it as its window's own box; it is never
    // put above every window, where it would hide the program's messages.
    setModal(false);
    const char* const libelles[] = {"Period", "Frequency", "Peak to peak", "RMS", "Mean"};
    // Both cells of every row are created here because MaJ writes through item(ligne, 1) without
    // testing it for null.
    for (int i = 0; i < 5; ++i) {
        ui->Grid->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(libelles[i])));
        ui->Grid->setItem(i, 1, new QTableWidgetItem);
    }
    if (hauteurLigneGrille > 0)
        ui->Grid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->Grid->resizeColumnToContents(0);
    // Computed after the row height is set, so that all rows fit exactly: five rows of 24 pixels
    // with a frame of 1 give 5 * 24 + 2 = 122.
    ui->Grid->setFixedHeight(ui->Grid->verticalHeader()->length() + 2 * ui->Grid->frameWidth());
    for (QSpinBox* boite : {ui->OrdreLissageSE, ui->OrdreSplineSE, ui->NbreSE})
        boite->findChild<QLineEdit*>()->setReadOnly(true);

    connect(ui->OrdreSplineSE, &QSpinBox::valueChanged, this, &TPropCourbeForm::OrdreSplineSEChange);
    connect(ui->OrdreLissageSE, &QSpinBox::valueChanged, this, &TPropCourbeForm::AppliqueOptionsCalcul);
    connect(ui->NbreSpinButtonBas, &QToolButton::clicked, this, &TPropCourbeForm::NbreSpinButtonDownClick);
    connect(ui->NbreSpinButtonHaut, &QToolButton::clicked, this, &TPropCourbeForm::NbreSpinButtonUpClick);
    // clicked comes from the user only, so selecting the degree from FormActivate starts no
    // recalculation.
    for (QRadioButton* item : ui->DegreRG->items())
        connect(item, &QRadioButton::clicked, this, &TPropCourbeForm::DegreRGClick);
    connect(ui->ExtrapoleDerCB, &QCheckBox::clicked, this, &TPropCourbeForm::ExtrapoleDerCBClick);
    connect(ui->SpinEditHauteur, &QSpinBox::valueChanged, this, &TPropCourbeForm::SpinEditHauteurChange);
    connect(ui->NbreSE, &QSpinBox::valueChanged, this, &TPropCourbeForm::NbreSEChange);
    connect(ui->ExitBtn, &QPushButton::clicked, this, &QWidget::hide);
}

TPropCourbeForm::~TPropCourbeForm()
{
    if (PropCourbeForm == this)
        PropCourbeForm = nullptr;
    delete ui;
}

void TPropCourbeForm::showEvent(QShowEvent* evenement)
{
    if (!evenement->spontaneous()) {
        // Must come before the centring: FormActivate adjusts the size of the form, and rect()
        // below has to be the final one.
        FormActivate();
        if (parentWidget() != nullptr) {
            const QRect proprietaire = parentWidget()->window()->geometry();
            // For an owner centred at (500, 400) and a form of 300 by 200, whose rect centre is
            // (149, 99), the corner goes to (351, 301).
            move(proprietaire.center() - rect().center());
        }
    }
    QDialog::showEvent(evenement);
}

void TPropCourbeForm::CalculProprietes()
{
    // Reset first, so that an early return leaves no result of the previous curve; MaJ tests
    // periode for NaN.
    valeurEff = valeurMoy = valeurMin = valeurMax = periode = NaN;
    const Tpage* page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    const Tgrandeur* X = GrandeurDe(Acourbe.codeX);
    const Tgrandeur* Y = GrandeurDe(Acourbe.codeY);
    // Both quantities must be of the Variable kind, as their codes index the page's ValeurVar
    // below.
    if (page == nullptr || X == nullptr || Y == nullptr || X->genreG != Variable || Y->genreG != Variable)
        return;
    // The leading :: selects the free function, not this method of the same name. It receives
    // nmes() - 1, so 99 for 100 points.
    const TproprietesCourbe p = ::CalculProprietes(page->ValeurVar[static_cast<std::size_t>(Acourbe.codeX)],
                                                   page->ValeurVar[static_cast<std::size_t>(Acourbe.codeY)],
                                                   page->nmes() - 1);
    valeurEff = p.valeurEff;
    valeurMoy = p.valeurMoy;
    valeurMin = p.valeurMin;
    valeurMax = p.valeurMax;
    periode = p.periode;
}

void TPropCourbeForm::MaJ()
{
    ui->CourbeEdit->setText(QStringLiteral("Characteristics of ") + Acourbe.nomY + QLatin1Char('(') +
                            Acourbe.nomX + QLatin1Char(')'));
    QPalette palette = ui->CourbeEdit->palette();
    palette.setColor(QPalette::Text, plateforme::VersQColor(Acourbe.couleur));
    ui->CourbeEdit->setPalette(palette);

    // The measurements must be renewed before any cell is written, since the cells below read the
    // members it sets.
    CalculProprietes();
    Tgrandeur* X = GrandeurDe(Acourbe.codeX);
    Tgrandeur* Y = GrandeurDe(Acourbe.codeY);
    varF = std::make_unique<Tunite>();
    if (X != nullptr) {
        // The frequency needs the inverse of the abscissa's unit. It is built on a copy, so the
        // unit of X itself is not changed.
        varF->RecopieUnite(*X);
        varF->UniteDonnee = false;
        varF->UniteImposee = false;
        varF->InverseUnite();
    }
    const auto texteY = [Y](double v) { return Y != nullptr ? Y->formatValeurEtUnite(v) : QString(); };
    const auto cellule = [this](int ligne, const QString& texte) { ui->Grid->item(ligne, 1)->setText(texte); };
    // Without a period, the period and the frequency show "?" and the RMS cell is emptied. With
    // 0.02, the frequency is 1 / 0.02 = 50.
    if (std::isnan(periode)) {
        cellule(lPeriode, QStringLiteral("?"));
        cellule(lFrequence, QStringLiteral("?"));
        cellule(lEfficace, QString());
    } else {
        cellule(lPeriode, X != nullptr ? X->formatValeurEtUnite(periode) : QString());
        cellule(lFrequence, varF->formatValeurEtUnite(1 / periode));
        cellule(lEfficace, texteY(valeurEff));
    }
    // Peak to peak and mean do not depend on the period: a maximum of 3 and a minimum of -2 give
    // 5.
    cellule(lCreteACrete, texteY(valeurMax - valeurMin));
    cellule(lMoyenne, texteY(valeurMoy));
    ui->Grid->resizeColumnToContents(1);
}

void TPropCourbeForm::FormActivate()
{
    // While this is set, AppliqueOptionsCalcul returns at once, so loading the controls cannot
    // start a recalculation.
    activation_ = true;
    FixeSansSignal(ui->SpinEditHauteur, tailleFonteGraphe);
    ui->ExtrapoleDerCB->setChecked(deriveeAuxBords);
    FixeSansSignal(ui->NbreSE, nbreTexteMax);

    ui->SplineGB->setVisible(Acourbe.Trace.contient(trLigne) && Acourbe.Ligne == LiSpline);
    ui->OrdreSplineSE->setMaximum(7);
    FixeSansSignal(ui->OrdreSplineSE, ordreBSpline);

    const Tgrandeur* X = GrandeurDe(Acourbe.codeX);
    const Tgrandeur* Y = GrandeurDe(Acourbe.codeY);
    // A quantity that is missing or has no formula counts as experimental. A smoothing kind
    // therefore implies that Y and its fonct exist, which the next test relies on.
    const TgenreCalcul genreY = Y != nullptr && Y->fonct ? Y->fonct->genreC : g_experimentale;
    // The setting applies only to a smoothing whose formula gives no order of its own.
    const bool lissage = (genreY == g_lissageCentre || genreY == g_lissageGlissant) &&
                         (Y->fonct->calcul == nullptr || Y->fonct->calcul->OperandDebut == nullptr);
    ui->LissageGB->setVisible(lissage);
    FixeSansSignal(ui->OrdreLissageSE, ordreLissage);
    ui->TexteGB->setVisible(genreY == g_texte || Acourbe.Trace.contient(trTexte));

    ui->NbreEdit->setText(QString::number(nbrePointsDerivee));
    // The items are numbered from 0 and the degrees from 1: degree 2 is item 1. DegreRGClick adds
    // the 1 back.
    ui->DegreRG->setItemIndex(degreDerivee - 1);

    // The curve involves a derivative: one of its quantities is one, or is computed from one.
    TsetGrandeur derivees;
    for (int i = 1; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g->fonct && (g->fonct->genreC == g_derivee || g->fonct->genreC == g_enveloppe))
            derivees.set(static_cast<std::size_t>(i));
    }
    // True if the quantity is itself in the set, or if its formula depends on a member. If slot 4
    // is a derivative and slot 6 is computed from it, both qualify.
    const auto touche = [&derivees](const Tgrandeur* g, int code) {
        if (g == nullptr)
            return false;
        return derivees.test(static_cast<std::size_t>(code)) || (g->fonct && (g->fonct->depend & derivees).any());
    };
    // Velocity or acceleration vectors and a tangent in progress also bring up the derivative
    // settings, even if neither quantity involves a derivative.
    ui->DeriveGB->setVisible(touche(X, Acourbe.codeX) || touche(Y, Acourbe.codeY) ||
                             Acourbe.Trace.contient(trVitesse) || Acourbe.Trace.contient(trAcceleration) ||
                             tangenteEnCours);
    activation_ = false;
    adjustSize();
}

void TPropCourbeForm::AppliqueOptionsCalcul()
{
    if (activation_)
        return;
    ordreLissage = ui->OrdreLissageSE->value();
    ui->NbreEdit->setText(QString::number(nbrePointsDerivee));
    // The recalculation comes before the messages, so that whoever handles them finds the new
    // values.
    RecalculGeneral();
    EnvoieMessageMaj(MajValeur);
    EnvoieMessageMaj(MajDerivee);
}

void TPropCourbeForm::OrdreSplineSEChange()
{
    // The spline order affects only the drawing: the graph is repainted without a recalculation.
    ordreBSpline = ui->OrdreSplineSE->value();
    // The graph settings of the document hold the order: Save writes it.
    if (pageCourante > 0)
        modifDonnees = true;
    if (Agraphe != nullptr && Agraphe->paintBox != nullptr)
        Agraphe->paintBox->update();
}

void TPropCourbeForm::NbreSpinButtonDownClick()
{
    if (nbrePointsDerivee <= pointsDeriveeMin)
        return;
    // From 5 the number goes to 3, and a further click stops at the test above.
    nbrePointsDerivee -= 2;
    // The document saves the derivative points: Save writes them.
    if (pageCourante > 0)
        modifDonnees = true;
    AppliqueOptionsCalcul();
}

void TPropCourbeForm::NbreSpinButtonUpClick()
{
    if (nbrePointsDerivee >= pointsDeriveeMax)
        return;
    // From 13 it goes to 15, the last value allowed.
    nbrePointsDerivee += 2;
    if (pageCourante > 0)
        modifDonnees = true;
    AppliqueOptionsCalcul();
}

void TPropCourbeForm::DegreRGClick()
{
    degreDerivee = ui->DegreRG->itemIndex() + 1;
    // A cubic needs five points.
    if (degreDerivee == 3 && nbrePointsDerivee < 5) {
        // Choosing the cubic with 3 points raises them to 5; with 7 points the number is kept.
        nbrePointsDerivee = 5;
        ui->NbreEdit->setText(QStringLiteral("5"));
        if (pageCourante > 0)
            modifDonnees = true;
    }
    AppliqueOptionsCalcul();
}

void TPropCourbeForm::ExtrapoleDerCBClick()
{
    // Stored before the call, because the recalculation it starts must use the new choice.
    deriveeAuxBords = ui->ExtrapoleDerCB->isChecked();
    AppliqueOptionsCalcul();
}

void TPropCourbeForm::SpinEditHauteurChange()
{
    tailleFonteGraphe = ui->SpinEditHauteur->value();
    // The font size changes no computed value, so the message is sent without a recalculation.
    EnvoieMessageMaj(MajValeur);
}

void TPropCourbeForm::NbreSEChange()
{
    nbreTexteMax = ui->NbreSE->value();
    // Marked as modified only while a page is current, as in the other handlers that set this
    // flag.
    if (pageCourante > 0)
        modifDonnees = true;
    EnvoieMessageMaj(MajValeur);
}
