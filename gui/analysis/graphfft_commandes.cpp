// The spectrum window's commands: the options exchange, the choice of the Fourier window and the
// keyboard.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"
#include "ui_optionsfft.h"

#include "analysis/optionsfft.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/impression.h"
#include "util/tavutil_messages.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"
#include "graph/reglagesgraphe.h"
#include "graph/graphetav_curseurs.h"
#include "model/compile_page.h"

#include <QActionGroup>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>
#include <functional>
#include <QPrinter>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// A setting of the spectrum changed by the user: Save keeps it, so Exit asks about it.
void ReglageSpectreChange(bool lecture)
{
    // The callers pass majFichierEnCours, so a setting put in place while a document is being read
    // does not mark the data as changed.
    if (!lecture)
        modifDonnees = true;
}

} // namespace

// Fills the shared options dialog from the window's present state, runs it, and applies the result
// only when it is accepted; with Cancel the function returns before AppliqueOptions. With
// coordonnees true the dialog opens on its OngletY tab.
void TFGrapheFFT::OptionsFourierItemClick(bool coordonnees)
{
    TOptionsFFTDlg& d = *OptionsFFTDlg;
    if (coordonnees)
        d.ui->PageControl->setCurrentWidget(d.ui->OngletY);
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    Tmonde& mondeOrdonnee = GrapheFrequence->monde[mondeY];
    d.ui->SuperPagesCB->setChecked(GrapheFrequence->superposePage);
    d.OrdonneeFFT = ordonneeFFTgr;
    // The sonogram never counts as a dB axis here, whatever the graduation in force;
    // AppliqueOptions uses the same condition on the way back.
    d.ui->DecibelCB->setChecked(mondeOrdonnee.Graduation == gdB && !sonagramme);
    d.ui->ContinuCB->setChecked(ContinuInclus);
    d.MiniDecibel = mondeOrdonnee.MinidB;
    if (d.exec() != QDialog::Accepted)
        return;
    // Accepting the dialog is enough to count as a change: the values are not compared with the
    // earlier ones.
    ReglageSpectreChange(majFichierEnCours);
    AppliqueOptions();
}

// Carries the dialog's choices into the window's fields and both graphs. The spectrum is
// recalculated first; the redraw flags are then gathered on the frequency graph, copied to the
// time graph and used by MajAffichage, so a new option has to be handled before that last call.
void TFGrapheFFT::AppliqueOptions()
{
    TOptionsFFTDlg& d = *OptionsFFTDlg;
    // The index is capped at 4, the highest window type FenetreBtnClick accepts, so a larger value
    // shows the last picture instead of reading further along the table.
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
    RecalculFourier();
    // This assignment replaces the whole set of flags. It has to come before the list is compared,
    // because gmXY is added to the set there.
    GrapheFrequence->modif = {gmEchelle};
    // The superposition is held in three places, the two graphs and the window's own
    // superposePage, and they have to stay equal; AppliqueReglages writes the same three.
    const bool superpose = d.ui->SuperPagesCB->isChecked();
    GrapheFrequence->superposePage = superpose;
    GrapheTemps->superposePage = superpose;
    superposePage = superpose;
    ContinuInclus = d.ui->ContinuCB->isChecked();
    Tmonde& mondeOrdonnee = GrapheFrequence->monde[mondeY];
    // Ticking dB while the sonogram is shown still gives a linear axis: dB becomes false, and both
    // Graduation and ordonneeDB follow it.
    const bool dB = d.ui->DecibelCB->isChecked() && !ui->SonagrammeBtn->isChecked();
    mondeOrdonnee.Graduation = dB ? gdB : gLin;
    ordonneeDB = dB;
    mondeOrdonnee.MinidB = d.MiniDecibel;
    ordonneeFFTgr = d.OrdonneeFFT;
    // With nothing selected, the first quantity on offer is taken so that the spectrum has
    // something to draw. The list stays empty only if the dialog offers no quantity at all.
    QStringList liste = d.Selection();
    if (liste.isEmpty() && d.ui->ListeVariableBox->count() > 0)
        liste.append(d.ui->ListeVariableBox->item(0)->text());
    if (liste != ListeY) {
        ListeY = liste;
        // From here on ReglagesDuDocument answers true, so the chosen quantities are written with
        // the document even if no other setting differs.
        grandeursChoisies = true;
        GrapheFrequence->modif.fixe(gmXY, true);
    }
    // Copied after the comparison of the lists, so that the time graph also receives gmXY when the
    // quantities changed.
    GrapheTemps->modif = GrapheFrequence->modif;
    harmoniqueAffItem->setChecked(afficheHarmoniques);
    MajAffichage();
}

// Takes a window type from 0 to 4, stores it, recalculates the spectrum and redraws both graphs. A
// value outside the range is brought to the nearest end: 7 is treated as 4 and -1 as 0.
void TFGrapheFFT::FenetreBtnClick(int type)
{
    // The comparison must precede the assignment, or the two values would be equal by then and the
    // change would go unmarked.
    if (std::clamp(type, 0, 4) != typeFenetreFFT)
        ReglageSpectreChange(majFichierEnCours);
    {
        // The type is written under the Fourier lock, as in AppliqueReglages. The braces release
        // the lock before the spectrum is recalculated.
        const std::lock_guard verrou(VerrouFourier());
        typeFenetreFFT = static_cast<std::uint8_t>(std::clamp(type, 0, 4));
    }
    ui->FenetrageBtn->setData(imageFenetreFFT[typeFenetreFFT]);
    FenetrageMenuPopup();
    RecalculFourier();
    GrapheFrequence->modif = {gmEchelle};
    GrapheTemps->modif = {gmEchelle};
    majRaiesAfaire = true;
    EnvoieMessageMaj(MajValeur, 0);
    RepeintFrequence();
    RepeintTemps();
}

void TFGrapheFFT::FenetrageMenuPopup()
{
    // Entries are recognised by the type in their data and not by their place, since the menu is
    // not in numerical order: Hamming comes first but carries 1, Rectangular second with 0.
    for (QAction* a : FenetrageMenu->actions())
        a->setChecked(a->data().toInt() == typeFenetreFFT);
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
}

// Builds the menu of window types once and hangs it on the toolbar action. Each entry leads to
// FenetreBtnClick with its own type, and FenetrageMenuPopup sets the ticks.
void TFGrapheFFT::CreeMenuFenetrage()
{
    FenetrageMenu = new QMenu(this);
    FenetrageMenu->setObjectName(QStringLiteral("FenetrageMenu"));
    // An action group is exclusive by default, so ticking one entry unticks the previous one.
    auto* groupe = new QActionGroup(FenetrageMenu);
    const std::pair<const char*, int> items[] = {{"Hamming", 1},
                                                 {"Rectangular", 0},
                                                 {"Flat top", 2},
                                                 {"Blackman", 3},
                                                 {"Corrected rectangular window", 4}};
    for (const auto& [texte, type] : items) {
        QAction* a = FenetrageMenu->addAction(QString::fromUtf8(texte));
        a->setCheckable(true);
        a->setData(type);
        groupe->addAction(a);
        // The type is copied into the lambda because the loop variable is gone when the entry is
        // chosen. The triggered signal is not sent by setChecked, so updating the ticks does not
        // start a recalculation.
        connect(a, &QAction::triggered, this, [this, type = type] { FenetreBtnClick(type); });
    }
    // The ticks are set again at each opening, because typeFenetreFFT also changes without this
    // menu, for instance when a document's settings are applied.
    connect(FenetrageMenu, &QMenu::aboutToShow, this, [this] { FenetrageMenuPopup(); });
    FenetrageMenuPopup();
    ui->FenetrageBtn->setMenu(FenetrageMenu);
    // The toolbar makes its own button for the action, and the popup mode belongs to that button.
    // If the widget is absent or of another type the cast gives null and the default mode stays.
    if (auto* b = qobject_cast<QToolButton*>(ui->FFTToolBar->widgetForAction(ui->FenetrageBtn)))
        b->setPopupMode(QToolButton::InstantPopup);
}

void TFGrapheFFT::CreeRaccourcis()
{
    // Alt+C and Alt+I act wherever the focus is inside the window.
    auto raccourci = [this](QKeyCombination touche, const std::function<void()>& action) {
        // Each shortcut is an action owned by the window. It has to be added to the window as
        // well, since a shortcut is active only through a widget that holds its action.
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(touche));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, action);
    };
    raccourci(Qt::ALT | Qt::Key_C, [this] { OptionsFourierItemClick(false); });
    raccourci(Qt::ALT | Qt::Key_I, [this] { ImprimeBtnClick(); });
    // F10 saves the crosshair's reading; the space bar marks the peak under the pointer. An edit
    // field keeps its space (it overrides the shortcut).
    raccourci(QKeyCombination(Qt::Key_F10), [this] {
        // The key does nothing unless the crosshair is the current cursor.
        if (CurseurF == curReticuleF)
            SaveFreqItemClick();
    });
    raccourci(QKeyCombination(Qt::Key_Space), [this] {
        QWidget* boite = ui->PaintBoxFrequence;
        // A shortcut brings no mouse position, so the pointer is asked for and converted to the
        // box's coordinates. Outside the box the key has no effect.
        const QPoint p = boite->mapFromGlobal(QCursor::pos());
        if (boite->rect().contains(p))
            BasculeRaie(p.x(), p.y());
    });
}

// ---- The sonogram's panel

namespace {

// Gives the current page if it can feed a sonogram, that is with at least three rows, and null
// otherwise; callers have to test the result.
Tpage* PageSonagramme()
{
    Tpage* page = PageDe(pageCourante);
    return page != nullptr && page->nmes() >= 3 ? page : nullptr;
}

// Samples per second of the page, NaN when the times do not grow.
double FrequenceEchantillonnage(const Tpage& page)
{
    const TVecteur& t = page.ValeurVar[static_cast<std::size_t>(indexTri)];
    // The row count and the column's length may differ, so the smaller one bounds the indexes
    // below.
    const int n = std::min(page.nmes(), static_cast<int>(t.size()));
    if (n < 2)
        return std::nan("");
    const double duree = t[static_cast<std::size_t>(n - 1)] - t[0];
    // There are n - 1 intervals between n samples: 1001 rows running from 0 to 0.5 give 1000 / 0.5
    // = 2000. A zero or negative duration gives NaN, which the callers detect with isfinite.
    return duree > 0 ? (n - 1) / duree : std::nan("");
}

// A typed number of the panel; the parser's error is shown and nothing is returned.
std::optional<double> LitNombre(const QString& texte)
{
    // There are two ways to fail: an EErreur from the parser is shown with its own message, while
    // a result that is infinite or NaN falls through to the general message below. Either way the
    // user has been told when the function returns empty.
    try {
        const double v = GetFloatExpression(texte);
        if (std::isfinite(v))
            return v;
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), 0);
        return std::nullopt;
    }
    AfficheErreur(QStringLiteral("Invalid number"), 0);
    return std::nullopt;
}

int Arrondi(double x)
{
    // The clamp comes before the cast so that the result fits an int: -3.2 gives 0, 2.5 gives 3,
    // and anything above 1e9 gives 1e9.
    return static_cast<int>(std::lround(std::clamp(x, 0.0, 1e9)));
}

} // namespace

// Adapts the limits of the sonogram panel's controls to the current page and sets the page's
// transform length. With fewer than three rows, or times that do not grow, it returns before
// changing anything.
void TFGrapheFFT::MajSonagramme()
{
    Tpage* page = PageSonagramme();
    if (page == nullptr)
        return;
    const double fe = FrequenceEchantillonnage(*page);
    if (!std::isfinite(fe))
        return;
    {
        // Lowering a maximum can lower the value too, which would send valueChanged as if the user
        // had edited the box.
        const QSignalBlocker bloque(ui->PasSonCalculSE);
        // The divisor is kept at 1 or more. With pasTranche at 1024, 5000 rows allow a maximum of
        // 4, 20000 rows give 19 and are limited to 10, and 100 rows give 0, raised to 1.
        const int tranches = page->nmes() / std::max(pasTranche, 1);
        ui->PasSonCalculSE->setMaximum(std::clamp(tranches, 1, 10));
    }
    {
        const QSignalBlocker bloque(ui->FreqMaxSonUD);
        // In the page's frequency unit; the control shows Hz.
        const double plafond = pasFreqSonagramme > 0 ? std::min(fe / 2, FrequenceMaxSonagramme()) : fe / 2;
        // Rounded down so that the box offers nothing above the ceiling, yet kept at or above its
        // own minimum so that the range stays valid. For a page in milliseconds with
        // secondesParUniteSon at 0.001, a ceiling of 0.5 per millisecond becomes 500 Hz.
        ui->FreqMaxSonUD->setMaximum(
            std::max(ui->FreqMaxSonUD->minimum(), Arrondi(std::floor(plafond / secondesParUniteSon))));
    }
    const TVecteur& t = page->ValeurVar[static_cast<std::size_t>(indexTri)];
    page->PeriodeFFT = t[static_cast<std::size_t>(page->nmes() - 1)];
    page->NbreFFT = 1024;
}

void TFGrapheFFT::MontreFreqMaxSonagramme()
{
    // No higher than the sonogram's last bin, nor than half the sampling rate.
    // Worked out in the page's frequency unit, shown in Hz.
    double plafond = pasFreqSonagramme > 0 ? FrequenceMaxSonagramme() : FreqSonMaxPage();
    if (const Tpage* page = PageSonagramme())
        if (const double fe = FrequenceEchantillonnage(*page); std::isfinite(fe))
            plafond = std::min(plafond, fe / 2);
    // The stored value is only ever lowered here: 8000 asked for under a ceiling of 5000 Hz
    // becomes 5000, while 3000 stays. The callers therefore store the new request first and call
    // this function next.
    freqSonMax = std::min(freqSonMax, plafond / secondesParUniteSon);
    ui->FreqmaxEdit->setText(FormatReelPrecision(freqSonMax));
    // The spin box holds whole hertz while freqSonMax may have decimals. With the signal blocked,
    // the rounded number does not come back as a new setting.
    const QSignalBlocker bloque(ui->FreqMaxSonUD);
    ui->FreqMaxSonUD->setValue(Arrondi(freqSonMax));
    // One step is a tenth of the maximum and at least 1: 5000 gives steps of 500, and 4 gives 0.4,
    // which rounds to 0 and is raised to 1.
    ui->FreqMaxSonUD->setSingleStep(std::max(1, Arrondi(freqSonMax / 10)));
}

// Takes the typed display step when the field is left, as long as the sonogram is on. Text that
// cannot be read, zero and negative numbers put back the last valid step.
void TFGrapheFFT::PasSonAffEditExit()
{
    if (!ui->SonagrammeBtn->isChecked())
        return;
    const std::optional<double> pas = LitNombre(ui->PasSonAffEdit->text());
    if (!pas || *pas <= 0) {
        ui->PasSonAffEdit->setText(FormatReelPrecision(pasSonAff));
        return;
    }
    // Leaving the field without altering the number does not mark the document as changed.
    if (*pas != pasSonAff)
        ReglageSpectreChange(majFichierEnCours);
    pasSonAff = *pas;
    GrapheFrequence->modif = {gmValeurs};
    GrapheTemps->modif = {gmValeurs};
    RepeintFrequence();
}

void TFGrapheFFT::pasSonCalculEditExit()
{
    if (!ui->SonagrammeBtn->isChecked())
        return;
    if (ui->PasSonCalculSE->value() != pasSonCalcul)
        ReglageSpectreChange(majFichierEnCours);
    pasSonCalcul = ui->PasSonCalculSE->value();
    // The calculation step alters the sonogram's values and not just its scale, hence gmValeurs
    // where the choice of a window type uses gmEchelle.
    GrapheFrequence->modif = {gmValeurs};
    GrapheTemps->modif = {gmValeurs};
    RepeintFrequence();
}

// Accepts a positive frequency in Hz, restoring the previous one otherwise.
// MontreFreqMaxSonagramme then limits it, so the field may show less than what was typed.
void TFGrapheFFT::FreqmaxEditExit()
{
    const std::optional<double> f = LitNombre(ui->FreqmaxEdit->text());
    if (!f || *f <= 0) {
        ui->FreqmaxEdit->setText(FormatReelPrecision(freqSonMax));
        return;
    }
    if (*f != freqSonMax)
        ReglageSpectreChange(majFichierEnCours);
    freqSonMax = *f;
    MontreFreqMaxSonagramme();
    // Both axes are marked as undefined because the range to show has changed.
    GrapheFrequence->monde[mondeX].defini = false;
    GrapheFrequence->monde[mondeY].defini = false;
    RepeintFrequence();
}

void TFGrapheFFT::FreqMaxSonUDChangingEx(int NewValue)
{
    if (NewValue != freqSonMax)
        ReglageSpectreChange(majFichierEnCours);
    // Stored before the call below, which caps it and writes the result into the text field as
    // well as the spin box.
    freqSonMax = NewValue;
    MontreFreqMaxSonagramme();
    GrapheFrequence->monde[mondeX].defini = false;
    GrapheFrequence->monde[mondeY].defini = false;
    RepeintFrequence();
}

void TFGrapheFFT::DecadeSEChange()
{
    if (ui->DecadeSE->value() != decadeDB)
        ReglageSpectreChange(majFichierEnCours);
    decadeDB = ui->DecadeSE->value();
    RepeintFrequence();
}

// The single number decadeDB holds two settings: 0 means no dB, and a positive value is the span
// in decades.
void TFGrapheFFT::DecibelCBClick()
{
    const bool dB = ui->DecibelCB->isChecked();
    ui->DecadeSE->setVisible(dB);
    ui->DecadeLabel->setVisible(dB);
    if ((dB ? ui->DecadeSE->value() : 0) != decadeDB)
        ReglageSpectreChange(majFichierEnCours);
    // Unticking leaves the spin box's value alone, so ticking again brings back the same number of
    // decades.
    decadeDB = dB ? ui->DecadeSE->value() : 0;
    ui->DecibelCB->setText(dB ? QStringLiteral("in dB over") : QStringLiteral("in dB"));
    RepeintFrequence();
}

void TFGrapheFFT::FaussesCouleursCBClick()
{
    if (ui->FaussesCouleursCB->isChecked() != faussesCouleurs)
        ReglageSpectreChange(majFichierEnCours);
    faussesCouleurs = ui->FaussesCouleursCB->isChecked();
    RepeintFrequence();
}

// While the pointer is over the spectrum, the arrow and page keys move the mouse pointer itself,
// and Escape drops the current tool. With the pointer elsewhere, and for other keys, the event
// goes to the base class.
void TFGrapheFFT::keyPressEvent(QKeyEvent* touche)
{
    QWidget* boite = ui->PaintBoxFrequence;
    const QPoint p = boite->mapFromGlobal(QCursor::pos());
    if (!boite->rect().contains(p)) {
        QWidget::keyPressEvent(touche);
        return;
    }
    const bool shift = touche->modifiers() & Qt::ShiftModifier;
    QPoint decalage;
    switch (touche->key()) {
    case Qt::Key_Escape:
        // With the crosshair active, Escape is swallowed without any effect.
        if (CurseurF == curReticuleF)
            return;
        if (CurseurF == curTexteF || CurseurF == curLigneF) {
            // DessinCourant may point to the drawing that dessinEnAttente owns. It is cleared
            // before the reset, or it would be left pointing to a destroyed object.
            if (GrapheFrequence->DessinCourant == dessinEnAttente.get())
                GrapheFrequence->DessinCourant = nullptr;
            dessinEnAttente.reset();
        }
        if (CurseurF == curZoomF)
            ZoomEnCours = false;
        AffecteCurseurF(curSelectF);
        RepeintFrequence();
        return;
    case Qt::Key_Left:
        // Shift widens the horizontal step from 1 to 4 pixels; the vertical arrows move by 1 with
        // or without it.
        decalage = {shift ? -4 : -1, 0};
        break;
    case Qt::Key_Right:
        decalage = {shift ? 4 : 1, 0};
        break;
    case Qt::Key_Up:
        decalage = {0, -1};
        break;
    case Qt::Key_Down:
        decalage = {0, 1};
        break;
    // The page keys move sideways, 16 pixels to the left for Page Up and to the right for Page
    // Down.
    case Qt::Key_PageUp:
        decalage = {-16, 0};
        break;
    case Qt::Key_PageDown:
        decalage = {16, 0};
        break;
    default:
        QWidget::keyPressEvent(touche);
        return;
    }
    QCursor::setPos(QCursor::pos() + decalage);
}

// Prints the spectrum, preceded by the time graph if it is shown and followed by the table of
// values if it is shown and confirmed. The returns on refusal or without a printer all come before
// grapheUtilise is raised.
void TFGrapheFFT::ImprimeBtnClick()
{
    if (!ConfirmeOuiNonTexte(QStringLiteral("Printing graph")))
        return;
    const bool tables = ui->TableauBtn->isChecked() && ConfirmeOuiNonTexte(QStringLiteral("Printing tables"));
    if (!ImprimantePrete(this))
        return;
    const bool temps = ui->TempsBtn->isChecked();
    // The spectrum alone gets a landscape page at full height. With the time graph or the tables
    // the page is portrait and each graph takes 0.43 of it, leaving room for the others.
    const bool paysage = !tables && !temps;
    // Tells the handler below whether the print job was begun and so has to be ended.
    bool ouvert = false;
    grapheUtilise = true;
    try {
        int bas = 0;
        DebutImpression(paysage ? poLandscape : poPortrait, bas);
        ouvert = true;
        if (temps) {
            // The flag is raised for the printed copy of the time graph alone; the handler lowers
            // it too, in case VersImprimante throws in between.
            GrapheTemps->withDebutFin = true;
            GrapheTemps->VersImprimante(0.43, bas);
            GrapheTemps->withDebutFin = false;
        }
        GrapheFrequence->VersImprimante(paysage ? 1.0 : 0.43, bas);
        if (tables)
            ImprimeGrille(*ui->ValeursGrid->model(), bas);
        FinImpression();
    } catch (const std::exception&) {
        // A failed print ends quietly.
        GrapheTemps->withDebutFin = false;
        if (ouvert) {
            // Ending a job that has failed may throw in its turn, and that exception must not
            // leave the handler, or the lines that lower grapheUtilise and repaint would be
            // skipped.
            try {
                FinImpression();
            } catch (const std::exception&) {
            }
        }
    }
    grapheUtilise = false;
    RepeintFrequence();
    RepeintTemps();
}

// Adds the window's graphs to a print job already begun by the caller, with bas as the running
// position on the page. In landscape a new page is started and the position returns to 0.
void TFGrapheFFT::ImprimerGraphe(int& bas)
{
    if (Imprimante().pageLayout().orientation() == QPageLayout::Landscape) {
        NouvellePageImpression();
        bas = 0;
    }
    grapheUtilise = true;
    if (ui->TempsBtn->isChecked())
        GrapheTemps->VersImprimante(0.32, bas);
    GrapheFrequence->VersImprimante(0.32, bas);
    grapheUtilise = false;
    RepeintFrequence();
    RepeintTemps();
}
