/*
 * Sets the lowest and highest value of a graph's abscissa by hand, or gives the axis back to
 * automatic scaling. FormActivate loads the current limits into the edits, OKBtnClick stores the
 * typed ones and marks the axis as defined, and CancelBtnClick removes that mark, so Cancel does
 * more than close the dialog. All three do nothing while graphe is null.
 */
#include "analysis/ZoomManuelFFT.h"

#include "ui_ZoomManuelFFT.h"

#include "graph/graphetav.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "platform/ecran.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <QShowEvent>

#include <cmath>

TZoomManuelFFTdlg* ZoomManuelFFTdlg = nullptr;

namespace {

// The value of a limit's edit, NaN when it cannot be read.
double LitLimite(const QString& texte)
{
    // An unreadable text becomes NaN instead of an exception, so one isfinite test in OKBtnClick
    // covers both unreadable and infinite limits.
    try {
        return GetFloatExpression(texte);
    } catch (const std::exception&) {
        return std::nan("");
    }
}

} // namespace

TZoomManuelFFTdlg::TZoomManuelFFTdlg(QWidget* parent) : QDialog(parent), ui(new Ui::TZoomManuelFFTdlg)
{
    ui->setupUi(this);
    // Two short edits would leave the caption cut in the middle.
    plateforme::ElargitPourTitre(*this);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
}

TZoomManuelFFTdlg::~TZoomManuelFFTdlg()
{
    if (ZoomManuelFFTdlg == this)
        ZoomManuelFFTdlg = nullptr;
    delete ui;
}

void TZoomManuelFFTdlg::showEvent(QShowEvent* evenement)
{
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored; refilling the edits then would wipe out limits being typed.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TZoomManuelFFTdlg::FormActivate()
{
    if (graphe == nullptr)
        return;
    const Tmonde& x = graphe->monde[mondeX];
    ui->FminEdit->setText(FormatReelPrecision(x.mini));
    ui->FmaxEdit->setText(FormatReelPrecision(x.maxi));
    if (Tgrandeur* f = tabGrandeurs[cFrequence]) {
        ui->MiniLabel->setText(f->nom + QStringLiteral(" min (") + f->NomAff(0) + u')');
        ui->MaxiLabel->setText(f->nom + QStringLiteral(" max (") + f->NomAff(0) + u')');
    }
}

void TZoomManuelFFTdlg::OKBtnClick()
{
    if (graphe == nullptr)
        return;
    graphe->useDefautX = true;
    if (Tgrandeur* f = tabGrandeurs[cFrequence]) {
        ui->MiniLabel->setText(f->nom + QStringLiteral(" min (") + f->NomAff(0) + u')');
        ui->MaxiLabel->setText(f->nom + QStringLiteral(" max (") + f->NomAff(0) + u')');
    }
    // The minimum is settled first because the fallback maximum is derived from it: 20 with an
    // unreadable maximum gives 20 to 2000.
    double fmin = LitLimite(ui->FminEdit->text());
    if (!std::isfinite(fmin))
        fmin = 1;
    double fmax = LitLimite(ui->FmaxEdit->text());
    if (!std::isfinite(fmax))
        fmax = 100 * fmin;
    Tmonde& x = graphe->monde[mondeX];
    x.SetMinMaxDefaut(fmin, fmax);
    x.defini = true;
}

void TZoomManuelFFTdlg::CancelBtnClick()
{
    if (graphe == nullptr)
        return;
    // Clears the two flags OKBtnClick sets; the limits already stored in the axis are left in
    // place.
    graphe->useDefautX = false;
    graphe->monde[mondeX].defini = false;
    graphe->modif = {gmEchelle, gmXY};
}
