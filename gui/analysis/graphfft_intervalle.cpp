// The analysis interval of the spectrum window on its time graph (drags of its ends or of the
// whole interval, typed duration, spin buttons, "Period" and "All") and the playback of the
// interval as sound with a moving position line.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"

#include "analysis/intervallefft.h"
#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/audio.h"
#include "graph/graphetav_curseurs.h"
#include "platform/canevas.h"
#include "util/maths_lissage.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// Pixels around an end of the interval where a press takes that end.
constexpr int priseBorne = 5;
// Picture numbers kept in the data of PlayBtn, the first while idle and the second during
// playback.
constexpr int imagePlay = 22;
constexpr int imageStop = 33;
// A shorter interval plays without the moving line.
constexpr double dureeLigneSon = 0.5;

// The sort variable's column and the usable row count of the page.
const TVecteur* Temps(const Tpage& page, int& n)
{
    if (indexTri >= page.ValeurVar.size())
        return nullptr;
    const TVecteur& t = page.ValeurVar[static_cast<std::size_t>(indexTri)];
    // The page may count more rows than the column holds; the smaller number is the one that can
    // be indexed. The caller's n is left untouched if the column does not exist, so callers set it
    // to 0 beforehand.
    n = std::min(page.nmes(), static_cast<int>(t.size()));
    return n >= 2 ? &t : nullptr;
}

// The time of a pixel column of the time graph.
double TempsColonne(const TgrapheTav& G, int x)
{
    // The conversion needs a point, so row 0 is used and the ordinate it gives is dropped.
    double t = 0;
    double v = 0;
    G.MondeRT(x, 0, mondeY, t, v);
    return t;
}

TcurseurTemps CurseurSous(int X, int Xdebut, int Xfin)
{
    // Later tests override earlier ones, so the start wins where both ends are within reach: with
    // ends at 100 and 104, a press at 102 takes the start. With ends at 100 and 200, 95 takes the
    // start, 150 the whole interval, and 94 nothing.
    TcurseurTemps c = curNormal;
    if (std::abs(X - Xfin) <= priseBorne)
        c = curFin;
    if (std::abs(X - Xdebut) <= priseBorne)
        c = curDebut;
    if (c == curNormal && X > Xdebut && X < Xfin)
        c = curDeplace;
    return c;
}

Qt::CursorShape FormeCurseur(TcurseurTemps c)
{
    switch (c) {
    case curDebut:
    case curFin:
        return Qt::SplitHCursor;
    case curDeplace:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// ---- Interval frame and reference

void TFGrapheFFT::TraceIntervalle()
{
    // Draws the interval's frame in a mode that undoes itself: a second call with the same bounds
    // removes the first frame. TempsMouseMove relies on this, calling it once before and once
    // after moving a bound.
    TgrapheTav& G = *GrapheTemps;
    const Tpage* page = PageDe(pageCourante);
    int n = 0;
    const TVecteur* t = page != nullptr ? Temps(*page, n) : nullptr;
    if (t == nullptr)
        return;
    // The pixel bounds are brought within the first and last rows, so the frame does not extend
    // beyond the data.
    XdebutInt = std::max(XdebutInt, G.WindowX((*t)[0]));
    XfinInt = std::min(XfinInt, G.WindowX((*t)[static_cast<std::size_t>(n - 1)]));
    TsurfaceFugitive surface(G);
    if (!surface.active())
        return;
    G.CreatePen(psSolid, 3, RGBVersCouleur(128, 128, 128));
    G.SetPenMode(pmNotXor);
    // The frame is filled when it is narrower than three quarters of the curve area's right edge:
    // with that edge at 800, an interval 500 pixels wide is filled and one of 600 is just
    // outlined.
    if (XfinInt - XdebutInt < Droite(G.LimiteCourbe) * 3 / 4)
        G.CreateSolidBrush(RGBVersCouleur(255, 251, 240));
    else
        G.canvas->setBrush(Qt::NoBrush);
    G.Rectangle(XdebutInt, Haut(G.LimiteFenetre) + G.Marge, XfinInt, Bas(G.LimiteFenetre) - G.Marge);
    G.canvas->setBrush(Qt::NoBrush);
    G.CreatePen(psSolid, 1, clBlack);
    // Copy mode and a thin black pen are put back, or later drawing on this graph would still
    // combine with the picture beneath.
    G.SetPenMode(pmCopy);
    // The field is left alone while it has the focus, so a redraw does not wipe out what the user
    // is typing.
    if (NbreGrandeurs > 0 && !ui->PeriodeFFTEdit->hasFocus())
        ui->PeriodeFFTEdit->setText(tabGrandeurs[indexTri]->formatValeurEtUnite(page->PeriodeFFT));
}

void TFGrapheFFT::MajReference()
{
    // Works out the guide rectangle of a drag, from the curve's value at the interval's first row
    // to its value at the last one, then stores and draws it. Without a usable time column or
    // curve it returns and Reference keeps its old value.
    TgrapheTav& G = *GrapheTemps;
    const Tpage* page = PageDe(pageCourante);
    int n = 0;
    const TVecteur* t = page != nullptr ? Temps(*page, n) : nullptr;
    if (t == nullptr || indexFonction < 0 || static_cast<std::size_t>(indexFonction) >= page->ValeurVar.size())
        return;
    const TVecteur& y = page->ValeurVar[static_cast<std::size_t>(indexFonction)];
    n = std::min(n, static_cast<int>(y.size()));
    if (n < 2)
        return;
    const double tDebut = TempsColonne(G, XdebutInt);
    const double tFin = TempsColonne(G, XfinInt);
    // The two searches keep the rows lying inside the interval: for times 0, 1, 2, 3, 4 and bounds
    // 0.5 and 3.2, i stops at 1 and j at 3. The second never passes below i, so j >= i holds even
    // when no row lies inside.
    int i = 0;
    while (i < n - 1 && (*t)[static_cast<std::size_t>(i)] < tDebut)
        ++i;
    int j = n - 1;
    while (j > i && (*t)[static_cast<std::size_t>(j)] > tFin)
        --j;
    int x = 0;
    int yi = 0;
    int yj = 0;
    G.WindowRT((*t)[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], mondeY, x, yi);
    G.WindowRT((*t)[static_cast<std::size_t>(j)], y[static_cast<std::size_t>(j)], mondeY, x, yj);
    // The sides come from the pixel bounds and follow the pointer, while the heights come from the
    // rows found; the x given by WindowRT is not used.
    Reference = RectBords(XdebutInt, yi, XfinInt, yj);
    TraceReference();
}

void TFGrapheFFT::TraceReference()
{
    // Draws the stored rectangle as it is. The mouse handlers call it before changing a bound,
    // while Reference still describes what is on the screen, to take the old rectangle off.
    GrapheTemps->RectangleGr(Reference);
}

// ---- Mouse on the time graph

void TFGrapheFFT::TempsMouseDown(Qt::MouseButton bouton, int X, int)
{
    // Starts a drag: CurseurT records what was taken and stays in force until the button is
    // released, curNormal meaning that nothing was.
    if (bouton != Qt::LeftButton || !GrapheTemps->grapheOK)
        return;
    CurseurT = CurseurSous(X, XdebutInt, XfinInt);
    ui->PaintBoxTemps->setCursor(FormeCurseur(CurseurT));
    if (CurseurT != curNormal) {
        MajReference();
        // Position from which the next movement of the whole interval is measured.
        Xdeplace = X;
    }
}

void TFGrapheFFT::TempsMouseMove(Qt::MouseButtons boutons, int X, int)
{
    TgrapheTav& G = *GrapheTemps;
    const Tpage* page = PageDe(pageCourante);
    if (!G.grapheOK || page == nullptr)
        return;
    // Without a drag in progress the pointer's shape just shows what a press would take here.
    if (CurseurT == curNormal || !boutons.testFlag(Qt::LeftButton)) {
        ui->PaintBoxTemps->setCursor(FormeCurseur(CurseurSous(X, XdebutInt, XfinInt)));
        return;
    }
    // Smallest gap allowed between the ends while dragging, the width of 16 rows in pixels: a box
    // 800 wide with 1000 rows gives 12.8, rounded to 13.
    const int a = page->nmes() > 0
                      ? static_cast<int>(std::nearbyint(16.0 * ui->PaintBoxTemps->width() / page->nmes()))
                      : 0;
    // The guide and the frame must be removed with the old bounds, before the switch changes them;
    // otherwise the second drawing would not cover the first and traces would remain.
    TraceReference();
    TraceIntervalle();
    switch (CurseurT) {
    case curDebut:
        if (X < XfinInt - a)
            XdebutInt = X;
        break;
    case curFin:
        if (X > XdebutInt + a)
            XfinInt = X;
        break;
    case curDeplace: {
        const int d = X - Xdeplace;
        // The interval moves only if both ends stay strictly inside the curve area. Xdeplace
        // advances only with an accepted move, so after a refusal the distance is still counted
        // from the last accepted position.
        if (XdebutInt + d > Gauche(G.LimiteCourbe) && XfinInt + d < Droite(G.LimiteCourbe)) {
            XdebutInt += d;
            XfinInt += d;
            Xdeplace = X;
        }
        break;
    }
    default:
        break;
    }
    // The sound made for the old interval no longer matches, so PlayBtnClick will have to produce
    // it again.
    RazSon = true;
    TraceIntervalle();
    MajReference();
}

// Ends a drag by turning the pixel bounds into rows of the page and recalculating the spectrum.
// The right button opens the context menu instead, provided no drag is under way.
void TFGrapheFFT::TempsMouseUp(Qt::MouseButton bouton, int X, int Y)
{
    TgrapheTav& G = *GrapheTemps;
    ui->PaintBoxTemps->setCursor(Qt::ArrowCursor);
    if (bouton == Qt::RightButton && CurseurT == curNormal) {
        PopupMenuTemps->popup(ui->PaintBoxTemps->mapToGlobal(QPoint(X, Y)));
        return;
    }
    if (bouton != Qt::LeftButton || CurseurT == curNormal) {
        CurseurT = curNormal;
        return;
    }
    // Takes the guide rectangle off before the bounds change.
    TraceReference();
    // A dragged end takes the release position, held within the curve area. When the whole
    // interval was moved, the bounds stay where the last mouse move left them.
    if (CurseurT == curDebut)
        XdebutInt = std::max(X, Gauche(G.LimiteCourbe));
    else if (CurseurT == curFin)
        XfinInt = std::min(X, Droite(G.LimiteCourbe));
    RazSon = true;
    CurseurT = curNormal;
    Tpage* page = PageDe(pageCourante);
    int n = 0;
    const TVecteur* t = page != nullptr ? Temps(*page, n) : nullptr;
    if (t == nullptr)
        return;
    // The pixel bounds become times, and IntervalleRelache turns those into rows and a period.
    // Only an end that it reports as corrected is moved on the screen to the pixel of its row.
    const TintervalleFFT r = IntervalleRelache(*t, n, TempsColonne(G, XdebutInt), TempsColonne(G, XfinInt));
    page->debutFFT = r.debut;
    page->finFFT = r.fin;
    if (r.finCorrigee)
        XfinInt = G.WindowX((*t)[static_cast<std::size_t>(r.fin)]);
    if (r.debutCorrige)
        XdebutInt = G.WindowX((*t)[static_cast<std::size_t>(r.debut)]);
    page->PeriodeFFT = r.periode;
    AppliqueIntervalle();
}

// ---- Spins, duration, Period and All

void TFGrapheFFT::DebutFFTspinDownClick()
{
    // The spectrum is recalculated only when the step is accepted. The other three spin handlers
    // follow the same scheme, with the opposite end or the row count passed as the limit where one
    // is needed.
    if (Tpage* page = PageDe(pageCourante); page != nullptr && DebutMoins(page->debutFFT))
        AppliqueIntervalle();
}

void TFGrapheFFT::DebutFFTspinUpClick()
{
    if (Tpage* page = PageDe(pageCourante); page != nullptr && DebutPlus(page->debutFFT, page->finFFT))
        AppliqueIntervalle();
}

void TFGrapheFFT::FinFFTspinUpClick()
{
    if (Tpage* page = PageDe(pageCourante); page != nullptr && FinPlus(page->finFFT, page->nmes()))
        AppliqueIntervalle();
}

void TFGrapheFFT::FinFFTspinDownClick()
{
    if (Tpage* page = PageDe(pageCourante); page != nullptr && FinMoins(page->finFFT, page->debutFFT))
        AppliqueIntervalle();
}

// Reads the duration typed in the field. False means that the text was refused: the focus returns
// to the field and the page keeps its interval. Having no page or no usable times counts as
// success, since there is nothing to correct.
bool TFGrapheFFT::LitPeriodeFFT()
{
    Tpage* page = PageDe(pageCourante);
    int n = 0;
    const TVecteur* t = page != nullptr && NbreGrandeurs > 0 ? Temps(*page, n) : nullptr;
    if (t == nullptr)
        return true;
    // The present rows are given as the starting point; the page is written to only once the text
    // has been accepted.
    TintervalleFFT r;
    r.debut = page->debutFFT;
    r.fin = page->finFFT;
    if (!IntervalleSaisi(ui->PeriodeFFTEdit->text(), tabGrandeurs[indexTri]->nomUnite(), *t, n, r)) {
        ui->PeriodeFFTEdit->setFocus();
        return false;
    }
    page->debutFFT = r.debut;
    page->finFFT = r.fin;
    page->PeriodeFFT = r.periode;
    // The focus is given up before the redraw, because TraceIntervalle does not rewrite the field
    // while it has the focus.
    ui->PeriodeFFTEdit->clearFocus();
    AppliqueIntervalle();
    return true;
}

void TFGrapheFFT::PeriodeBtnClick()
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr || indexFonction < 0 || static_cast<std::size_t>(indexFonction) >= page->ValeurVar.size())
        return;
    const TVecteur& y = page->ValeurVar[static_cast<std::size_t>(indexFonction)];
    // The count is limited to the column's length, so that the span handed to CherchePeriode stays
    // inside the data.
    const int n = std::min(page->nmes(), static_cast<int>(y.size()));
    if (n < 2)
        return;
    CherchePeriode(std::span<const double>(y.data(), static_cast<std::size_t>(n)), n, page->debutFFT, page->finFFT);
    RazSon = true;
    analyseSurPeriode = true;
    majRaiesAfaire = true;
    AppliqueIntervalle();
}

void TFGrapheFFT::ToutBtnClick()
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    page->debutFFT = 0;
    // Rows are counted from 0, so 500 rows give an interval from 0 to 499.
    page->finFFT = page->nmes() - 1;
    RazSon = true;
    AppliqueIntervalle();
    analyseSurPeriode = false;
    majRaiesAfaire = true;
}

// The common last step of every change of the interval: recalculates the current page's transform,
// redraws, and brings the two spin boxes into line with the page. The rows in the page have to be
// set before it is called.
void TFGrapheFFT::AppliqueIntervalle()
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    RecalculFourierP(*page);
    GrapheFrequence->modif = {gmEchelle};
    MajAffichage();
    MontreLignesIntervalle();
}

void TFGrapheFFT::MontreLignesIntervalle()
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    for (auto [spin, ligne] : {std::pair{ui->DebutFFTspin, page->debutFFT}, std::pair{ui->FinFFTspin, page->finFFT}}) {
        // Blocked, as setValue would otherwise be taken for a step by the user and move the end
        // again.
        const QSignalBlocker b(spin);
        spin->setValue(ligne);
        // The value is read back from the box, which may have limited it to its range; the next
        // step's direction is judged against this number.
        spin->setProperty("valeurAffichee", spin->value());
    }
}

// ---- Playback

bool TFGrapheFFT::EnLecture() const
{
    return enLecture_;
}

// One button for both starting and stopping. Starting refreshes the interval, makes the sound file
// again if it no longer matches, opens it, draws the position line and plays.
void TFGrapheFFT::PlayBtnClick()
{
    if (EnLecture()) {
        TimerWav->stop();
        if (MediaPlayer)
            MediaPlayer->arrete();
        enLecture_ = false;
        ui->PlayBtn->setData(imagePlay);
        ui->PlayBtn->setText(QStringLiteral("Play"));
        RepeintTemps();
        if (!ui->SonagrammeBtn->isChecked())
            RepeintFrequence();
        return;
    }
    AppliqueIntervalle();
    Tpage* page = PageDe(pageCourante);
    int n = 0;
    const TVecteur* t = page != nullptr ? Temps(*page, n) : nullptr;
    if (t == nullptr)
        return;
    // Both rows are brought within the usable data, and the end is not allowed before the start.
    const int debut = std::clamp(page->debutFFT, 0, n - 1);
    const int fin = std::clamp(page->finFFT, debut, n - 1);
    // The file heard is that of the interval shown, whatever changed it since it was written.
    if (debut != debutSon || fin != finSon || pageCourante != pageSon)
        RazSon = true;
    // The player is created at the first playback and kept afterwards, so the end-of-playback
    // signal is connected a single time.
    if (!MediaPlayer) {
        MediaPlayer = plateforme::systemeAudio().creeLecteur();
        connect(MediaPlayer.get(), &plateforme::LecteurAudio::finLecture, this, [this] { MediaPlayerNotify(); });
    }
    if (RazSon) {
        // The player is closed and its file name emptied before the sound is made again, so that
        // it no longer holds the earlier file.
        if (MediaPlayerOpen)
            MediaPlayer->ferme();
        MediaPlayer->fixeFichier(QString());
        MediaPlayerOpen = false;
        // On failure RazSon remains true, so the next press tries again.
        if (!GrapheTemps->GenereSon())
            return;
        debutSon = debut;
        finSon = fin;
        pageSon = pageCourante;
        RazSon = false;
    }
    MediaPlayer->fixeFichier(nomFichierSon);
    if (!MediaPlayerOpen) {
        // If opening fails, the sound file still counts as current, and the next press tries only
        // the opening.
        if (!MediaPlayer->ouvre())
            return;
        MediaPlayerOpen = true;
    }
    const double tDebut = (*t)[static_cast<std::size_t>(debut)];
    if ((*t)[static_cast<std::size_t>(fin)] - tDebut > dureeLigneSon)
        TimerWav->start();
    else
        TimerWav->stop();
    // The starting column has to be set before the first drawing, since the timer later erases the
    // line at positionPB.
    positionPB = GrapheTemps->WindowX(tDebut);
    // Half a timer interval is added to the start, so that the line stands at the middle of each
    // tick and not at its beginning: 55 ms adds 55 / 2000 = 0.0275 s.
    TempsZeroWav = tDebut + TimerWav->interval() / 2000.0;
    TraceCurseurSon();
    ui->PlayBtn->setText(QStringLiteral("Stop"));
    ui->PlayBtn->setData(imageStop);
    // Set before joue, so that an end of playback reported during that call would have the last
    // word on the state.
    enLecture_ = true;
    MediaPlayer->joue(0, std::numeric_limits<qint64>::max());
}

void TFGrapheFFT::TimerWavTimer()
{
    if (!MediaPlayer || MediaPlayer->fichier().isEmpty())
        return;
    // Drawing the line a second time at the old position erases it; the position is then updated
    // and the line drawn at the new one. Changing positionPB before the first call would leave the
    // old line on the screen.
    TraceCurseurSon();
    // The player counts in milliseconds: with an interval starting at 2 s and TempsZeroWav at
    // 2.0275, a position of 1500 puts the line at 3.5275 s.
    positionPB = GrapheTemps->WindowX(MediaPlayer->position() / 1000.0 + TempsZeroWav);
    TraceCurseurSon();
}

// Called when the sound ends by itself; puts the button, the timer and the flag back as a press on
// Stop does.
void TFGrapheFFT::MediaPlayerNotify()
{
    ui->PlayBtn->setData(imagePlay);
    ui->PlayBtn->setText(QStringLiteral("Play"));
    TimerWav->stop();
    enLecture_ = false;
    // The line goes with the picture drawn again.
    RepeintTemps();
    if (!ui->SonagrammeBtn->isChecked())
        RepeintFrequence();
}

void TFGrapheFFT::TraceCurseurSon()
{
    auto ligne = [this](TgrapheTav& G, QWidget* boite) {
        TsurfaceFugitive surface(G);
        if (!surface.active())
            return;
        G.CreatePenFin(psSolid, clRed);
        // In this mode a second drawing at the same place restores the picture, which lets the
        // line move without repainting the graph.
        G.SetPenMode(pmNotXor);
        G.Segment(positionPB, 0, positionPB, boite->height());
        G.SetPenMode(pmCopy);
    };
    ligne(*GrapheTemps, ui->PaintBoxTemps);
    // The sonogram is given the line too, at the same column as on the time graph.
    if (ui->SonagrammeBtn->isChecked())
        ligne(*GrapheFrequence, ui->PaintBoxFrequence);
}

// ---- Controls

void TFGrapheFFT::CreeIntervalle()
{
    // Sets up the timer, the playback button, the interval's fields and the limits menu.
    TimerWav = new QTimer(this);
    TimerWav->setObjectName(QStringLiteral("TimerWav"));
    // PlayBtnClick reads this interval to centre the line, so changing it here needs no change
    // there.
    TimerWav->setInterval(55);
    connect(TimerWav, &QTimer::timeout, this, [this] { TimerWavTimer(); });
    ui->PlayBtn->setData(imagePlay);
    connect(ui->PlayBtn, &QAction::triggered, this, [this] { PlayBtnClick(); });

    ui->DebutFFTspin->setToolTip(QStringLiteral("FFT start"));
    ui->DebutFFTspin->setStatusTip(QStringLiteral("start of the FFT calculation window"));
    ui->PeriodeFFTEdit->setToolTip(QStringLiteral("FFT period"));
    ui->PeriodeFFTEdit->setStatusTip(QStringLiteral("period of the FFT calculation"));
    ui->FinFFTspin->setToolTip(QStringLiteral("FFT end"));
    ui->FinFFTspin->setStatusTip(QStringLiteral("end of the FFT calculation window"));
    ui->PeriodeFFTEdit->setReadOnly(false);
    // Each step of a spin moves its end by one row within the rules; the box then shows the row.
    // The direction of a step is told by the value the box showed before it.
    auto pas = [this](QSpinBox* spin, int v, void (TFGrapheFFT::*bas)(), void (TFGrapheFFT::*haut)()) {
        const int avant = spin->property("valeurAffichee").toInt();
        // Whatever the size of the jump, a single step is made: going from 10 to 50 in the box
        // calls the upward step once.
        if (v != avant)
            (this->*(v < avant ? bas : haut))();
        // If the step was refused, nothing has rewritten the box and it still shows v; this puts
        // the page's row back. After an accepted step, AppliqueIntervalle has already updated it.
        if (spin->value() == v)
            MontreLignesIntervalle();
    };
    connect(ui->DebutFFTspin, &QSpinBox::valueChanged, this, [this, pas](int v) {
        pas(ui->DebutFFTspin, v, &TFGrapheFFT::DebutFFTspinDownClick, &TFGrapheFFT::DebutFFTspinUpClick);
    });
    connect(ui->FinFFTspin, &QSpinBox::valueChanged, this, [this, pas](int v) {
        pas(ui->FinFFTspin, v, &TFGrapheFFT::FinFFTspinDownClick, &TFGrapheFFT::FinFFTspinUpClick);
    });
    connect(ui->PeriodeFFTEdit, &QLineEdit::returnPressed, this, [this] { LitPeriodeFFT(); });
    ui->PeriodeFFTEdit->installEventFilter(this);

    limitesMenu = new QMenu(this);
    limitesMenu->setObjectName(QStringLiteral("DureeMenu"));
    QAction* periode = limitesMenu->addAction(QStringLiteral("Period"));
    periode->setObjectName(QStringLiteral("PeriodeBtn"));
    periode->setStatusTip(QStringLiteral("Automatic adjustment over a period"));
    QAction* tout = limitesMenu->addAction(QStringLiteral("All"));
    tout->setObjectName(QStringLiteral("ToutBtn"));
    tout->setStatusTip(QStringLiteral("FFT on all data"));
    connect(periode, &QAction::triggered, this, [this] { PeriodeBtnClick(); });
    connect(tout, &QAction::triggered, this, [this] { ToutBtnClick(); });
    ui->limitesBtn->setMenu(limitesMenu);
    ui->limitesBtn->setStatusTip(QStringLiteral("Interval of the FFT calculation"));
}
