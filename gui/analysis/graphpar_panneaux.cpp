// The parameter panels of the parameter graph (an edit and five step buttons per global
// parameter) and its results text.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "graph/courbe.h"
#include "graph/graphetav.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_incertitude.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/statcalc.h"
#include "util/tavutil_nombres.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// The step buttons of a panel, in the order of their factors.
const char* const nomsPas[] = {"MoinsRapideBtn", "MoinsBtn", "PlusRapideBtn", "PlusBtn", "SigneBtn"};
// Divide by 2, minus 2% (the double next below 1/1.023), times 2, plus 2%, change of sign.
constexpr double facteursPas[] = {0.5, 0.9775171065493646, 2, 1.023, -1};
// A held step button repeats after this first delay, then at this interval.
constexpr int premierDelaiRepetition = 400;
constexpr int intervalleRepetition = 100;

// The controls of the first panel carry the bare name and the later ones add their number:
// "PlusBtn" for k = 1, "PlusBtn3" for k = 3.
QString NomPanneau(const char* nom, int k)
{
    return k == 1 ? QLatin1String(nom) : QLatin1String(nom) + QString::number(k);
}

} // namespace

// Found by object name, with the number present even for the first panel ("EditValeur1"). The
// result is null when the form has no such edit.
QLineEdit* TfgrapheParam::EditParam(int k) const
{
    return findChild<QLineEdit*>(QStringLiteral("EditValeur%1").arg(k));
}

// Each button gets its factor both as a property, which the shared timer reads from boutonRepete,
// and as a captured value for its own click. The timer serves one held button at a time, the last
// one pressed.
void TfgrapheParam::ConnectePanneauxParam()
{
    RepeatTimer = new QTimer(this);
    connect(RepeatTimer, &QTimer::timeout, this, [this] {
        // The first tick comes 400 ms after the press; from there the steps follow every 100 ms.
        RepeatTimer->setInterval(intervalleRepetition);
        // Not click(): it would release the button, and the repetition with it.
        if (boutonRepete != nullptr && boutonRepete->isDown())
            MultiplieParam(boutonRepete->property("Tag").toInt(),
                           boutonRepete->property("facteur").toDouble());
        else
            RepeatTimer->stop();
    });
    for (int k = 1; k <= nbrePanneauxParam; ++k) {
        QLineEdit* edit = EditParam(k);
        // Without its edit a panel is left out whole, its step buttons included.
        if (edit == nullptr)
            continue;
        edit->installEventFilter(this);
        for (std::size_t b = 0; b < std::size(nomsPas); ++b) {
            auto* bouton = findChild<QToolButton*>(NomPanneau(nomsPas[b], k));
            if (bouton == nullptr)
                continue;
            const double facteur = facteursPas[b];
            bouton->setProperty("facteur", facteur);
            // The click is emitted at the release, so a press shorter than the first delay gives
            // exactly one step.
            connect(bouton, &QToolButton::clicked, this, [this, k, facteur] { MultiplieParam(k, facteur); });
            // The sign change gets no repetition: held down, it would flip the value back and
            // forth.
            if (facteur == -1)
                continue;
            connect(bouton, &QToolButton::pressed, this, [this, bouton] {
                boutonRepete = bouton;
                RepeatTimer->start(premierDelaiRepetition);
            });
            connect(bouton, &QToolButton::released, RepeatTimer, &QTimer::stop);
        }
    }
}

// The choice between a new evaluation and a plain refresh of the panels is made when the queued
// call runs, so it follows the state of the model panel at that moment, not at the request.
void TfgrapheParam::EvalueParametres()
{
    // Queued, as the evaluation must not run inside the handler of the control that asked for it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (EvaluationAutomatique())
                EffectueAjustement(false);
            else
                MajPanneauxParam();
        },
        Qt::QueuedConnection);
}

// Returns false when the typed text gives no finite number, and true also when there is nothing to
// store. With maj false the caller looks after the evaluation, as MultiplieParam does.
bool TfgrapheParam::ValideParam(int k, bool maj)
{
    // One flag serves all the edits: a typed character raises it, and storing the value or
    // rewriting the panels lowers it.
    if (!valeursParamChange)
        return true;
    QLineEdit* edit = EditParam(k);
    if (edit == nullptr || k > NbreParametres[ParamGlb])
        return true;
    // A text that makes the evaluation throw and one whose value is infinite or NaN meet in the
    // same test below, so neither reaches the parameter.
    double valeur = NAN;
    try {
        valeur = GetFloatExpression(edit->text());
    } catch (...) {
        valeur = NAN;
    }
    if (!std::isfinite(valeur)) {
        // Nothing is said: the user corrects the edit, which keeps the focus.
        edit->setFocus();
        return false;
    }
    tabParametres[ParamGlb][k]->valeurCourante = valeur;
    // Lowered before the focus moves: when Return sends the focus to the next edit, the FocusOut
    // of this one calls ValideParam again, which then returns at once.
    valeursParamChange = false;
    if (maj)
        EvalueParametres();
    // A value set by hand is written by a save.
    MarqueSiChange();
    return true;
}

// The step is relative: 10 becomes 10.23 with the 1.023 button and comes back to about 10 with its
// inverse. A parameter at zero stays at zero whatever the factor.
void TfgrapheParam::MultiplieParam(int k, double facteur)
{
    // modeleEnCours is up while Dessine generates and draws the curves; a step arriving then is
    // dropped, so the parameters do not change under the drawing.
    if (modeleEnCours || k > NbreParametres[ParamGlb])
        return;
    // A value still being typed, perhaps in another panel, is stored first, because the refresh
    // below rewrites all the edits. If it is not valid the step is given up. No evaluation is
    // asked here, as one follows the step.
    if (valeursParamChange && !ValideParam(ParamCourant, false))
        return;
    Tgrandeur* p = tabParametres[ParamGlb][k];
    p->valeurCourante *= facteur;
    if (ui->TraceAutoCB->isChecked())
        EvalueParametres();
    else
        MajPanneauxParam();
    MarqueSiChange();
}

// Called first by eventFilter. True swallows the event; false leaves it to the edit, which is how
// focus changes and accepted characters still get their normal handling.
bool TfgrapheParam::FiltreEditParam(QObject* objet, QEvent* evenement)
{
    auto* edit = qobject_cast<QLineEdit*>(objet);
    if (edit == nullptr || !edit->objectName().startsWith(QLatin1String("EditValeur")))
        return false;
    const int k = edit->property("Tag").toInt();
    if (evenement->type() == QEvent::FocusOut) {
        ValideParam(k, true);
        return false;
    }
    if (evenement->type() == QEvent::FocusIn) {
        // Remembered so that MultiplieParam knows which edit may hold a value not yet stored.
        ParamCourant = k;
        return false;
    }
    if (evenement->type() != QEvent::KeyPress)
        return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int code = touche->key();
    if (code == Qt::Key_F9) {
        if (ui->SplitterModele->isEnabled())
            AffichePanelModele(!PanelModeleOuvert());
        return true;
    }
    // A move to another edit needs a valid value here: otherwise the key is swallowed and the
    // focus stays.
    if (IsToucheNavigation(code) || code == Qt::Key_Backtab) {
        if (!ValideParam(k, true))
            return true;
        int suivant = k;
        if (code == Qt::Key_Tab || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Down)
            suivant = k + 1;
        else if (code == Qt::Key_Up || code == Qt::Key_Backtab)
            suivant = k - 1;
        // The move stops at both ends instead of wrapping: with three parameters, Down in the
        // third asks for 4 and nothing moves.
        if (suivant != k && suivant >= 1 && suivant <= std::min(NbreParametres[ParamGlb], ParamMaxAffiche)) {
            ParamCourant = suivant;
            EditParam(suivant)->setFocus();
            EditParam(suivant)->selectAll();
        }
        // Left and Right go on to the edit, which moves its caret. The other keys are swallowed,
        // so that Tab does not move the focus a second time.
        return code != Qt::Key_Left && code != Qt::Key_Right;
    }
    const QString texte = touche->text();
    if (texte.isEmpty() || !texte[0].isPrint())
        return false; // editing keys: Backspace, Delete, Home...
    QChar c = texte[0];
    // A character refused by the filter comes back null and is swallowed before the edit sees it.
    FiltreToucheNombre(c);
    if (c.isNull())
        return true;
    valeursParamChange = true;
    // With the box unchecked, a later step button refreshes the panels without asking for an
    // evaluation.
    ui->TraceAutoCB->setChecked(false);
    return false;
}

// Rewrites every visible edit from the parameters, so a text typed but not yet stored is lost;
// callers that must keep it go through ValideParam first.
void TfgrapheParam::MajPanneauxParam()
{
    FormResize();
    const int n = NbreParametres[ParamGlb];
    for (int k = 1; k <= nbrePanneauxParam; ++k) {
        auto* panneau = findChild<QWidget*>(QStringLiteral("PanelParam%1").arg(k));
        if (!panneau)
            continue;
        Tgrandeur* p = k <= n && k <= ParamMaxAffiche ? tabParametres[ParamGlb][k] : nullptr;
        panneau->setVisible(p != nullptr);
        if (!p)
            continue;
        // The parameter itself is changed, not just its display: the step buttons multiply, and
        // NaN times any factor would stay NaN.
        if (std::isnan(p->valeurCourante))
            p->valeurCourante = 1;
        findChild<QLabel*>(QStringLiteral("NomParam%1").arg(k))->setText(p->nom + QStringLiteral(" ="));
        // The formatted text is not read back unless the user types in it, since the flag is
        // lowered below; the parameter keeps its own precision meanwhile.
        EditParam(k)->setText(FormatReel3(p->valeurCourante));
    }
    valeursParamChange = false;
}

// Gives the first measured curve drawn with exactly these two quantities, or null, in which case
// AfficheResultat leaves out the correlation line.
const TCourbe* TfgrapheParam::CourbeDonnees(TcodeGrandeur x, TcodeGrandeur y) const
{
    const TgrapheTav& G = *GrapheP;
    for (int i = 0; i < G.courbes.Count(); ++i) {
        const TCourbe* c = G.courbes[i];
        if (c->IndexModele == 0 && c->varX && c->varY && c->valX && c->valY && c->varX->indexG == x &&
            c->varY->indexG == y)
            return c;
    }
    return nullptr;
}

void TfgrapheParam::AfficheResultat()
{
    QTextEdit& memo = *ui->memoResultat;
    memo.clear();
    // Appended through a cursor: append() would take the format of the line before.
    QTextCursor curseur(memo.document());
    // The block is inserted before each line but the first, which leaves no empty line at either
    // end of the text.
    const auto ligne = [&curseur](const QString& texte, TColor couleur) {
        QTextCharFormat format;
        format.setForeground(plateforme::VersQColor(couleur));
        if (!curseur.atStart())
            curseur.insertBlock();
        curseur.insertText(texte, format);
    };
    // The statistics need computed models; the closing part on the parameters is written in either
    // case.
    if (ModeleCalcule) {
        for (int m = 1; m <= NbreModelesGlb; ++m) {
            const Tmodele& modele = *tabModelesGlb[m];
            if (etatModele.contient(ModeleLineaire) && afficheCoeffCorrel)
                if (const TCourbe* c = CourbeDonnees(modele.indexX, modele.indexY)) {
                    TStatistiqueDeuxVar stat;
                    stat.Init(*c->valX, *c->valY, c->DebutC, c->finC);
                    ligne(QStringLiteral("Correlation coef.=") +
                              FormatReelSignificatif(stat.Correlation(), chiffresCoeffCorrel),
                          modele.couleur);
                }
            if (Chi2ActifGlb) {
                ligne(QStringLiteral("Chi2/(N-p)=") + FormatReelSignificatif(modele.chi2Relatif, 3),
                      modele.couleur);
            } else if (modele.indexY != grandeurInconnue) {
                // The residuals are taken in SI units when the values are: back in the ordinate's.
                const double sigma = modele.CoeffSI > 0 ? modele.sigmaY / modele.CoeffSI : modele.sigmaY;
                // With a CoeffSI of 0.001, a sigmaY of 0.00002 is shown as 0.02. A CoeffSI of zero
                // or less leaves sigmaY as it is.
                ligne(QStringLiteral("Standard deviation of ") +
                          tabGrandeurs[modele.indexY]->formatNomEtUnite(sigma, false),
                      modele.couleur);
            }
        }
    }
    if (modeleGlbAjuste) {
        ligne(QStringLiteral("Standard uncertainty"), clBlack);
        for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
            ligne(ParamGlbEtPrec(static_cast<TcodeGrandeur>(k), true), clBlack);
    } else {
        ligne(QStringLiteral("Result of manually adjusting"), clBlack);
        ligne(QStringLiteral("the parameters. To optimize,"), clBlack);
        ligne(QStringLiteral("click Adjust"), clBlack);
    }
}
