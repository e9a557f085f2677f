// The parameter panels of the modelling panel: one per fitted parameter, with its value on the
// current page, an edit to type it and five buttons that nudge it; the four step buttons repeat
// while held.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_incertitude.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// Calls `fin` when a window of the program is blocked by a modal box.
class TgardeRepetition : public QObject {
public:
    TgardeRepetition(QObject* parent, std::function<void()> fin) : QObject(parent), fin_(std::move(fin)) {}

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::WindowBlocked && fin_)
            fin_();
        return false;
    }

private:
    std::function<void()> fin_;
};

// The factors of the step buttons; the two small steps are each other's inverse.
constexpr double facteurMoinsRapide = 0.5;
constexpr double facteurMoins = 0.9775171065493646;
constexpr double facteurPlus = 1.023;
constexpr double facteurPlusRapide = 2;
constexpr double facteurSigne = -1;

// The factor of a repeating button, kept on it for the repetition.
constexpr const char* proprieteFacteur = "Facteur";

constexpr int delaiRepetition = 400;
constexpr int periodeRepetition = 100;

Tpage* PageEnCours()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

int Tag(const QObject* objet)
{
    return objet != nullptr ? objet->property("Tag").toInt() : 0;
}

// Two values of a parameter that Save writes alike: missing values are all one.
bool MemeValeurParam(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

void TFgrapheVariab::CreePanelsParametres()
{
    QFont gras = font();
    gras.setBold(true);
    QPalette bleu = palette();
    bleu.setColor(QPalette::ButtonText, Qt::blue);
    for (int k = 1; k <= NbreMaxParam; ++k) {
        QWidget* panneau = panelParam[static_cast<std::size_t>(k)];
        QLineEdit* edit = editValeur[static_cast<std::size_t>(k)];
        if (panneau == nullptr || edit == nullptr)
            continue;
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, k] {
            ValeursParamChange = true;
            ParamSaisi = k;
        });
        for (QAbstractButton* bouton : panneau->findChildren<QAbstractButton*>()) {
            bouton->setFont(gras);
            bouton->setPalette(bleu);
            const QString nom = bouton->objectName();
            const auto relie = [&](const char* prefixe, void (TFgrapheVariab::*clic)(QObject*), double facteur,
                                   bool repete) {
                if (!nom.startsWith(QLatin1String(prefixe)))
                    return false;
                // The names of the copies only add the parameter number after the prefix.
                const QString reste = nom.mid(static_cast<int>(qstrlen(prefixe)));
                bool chiffres = true;
                for (QChar c : reste)
                    chiffres = chiffres && c.isDigit();
                if (!chiffres)
                    return false;
                connect(bouton, &QAbstractButton::clicked, this, [this, bouton, clic] { (this->*clic)(bouton); });
                if (repete) {
                    bouton->setProperty(proprieteFacteur, facteur);
                    bouton->installEventFilter(this);
                }
                return true;
            };
            relie("MoinsRapideBtn", &TFgrapheVariab::MoinsRapideBtnClick, facteurMoinsRapide, true) ||
                relie("MoinsBtn", &TFgrapheVariab::MoinsBtnClick, facteurMoins, true) ||
                relie("PlusRapideBtn", &TFgrapheVariab::PlusRapideBtnClick, facteurPlusRapide, true) ||
                relie("PlusBtn", &TFgrapheVariab::PlusBtnClick, facteurPlus, true) ||
                relie("SigneBtn", &TFgrapheVariab::SigneBtnClick, facteurSigne, false);
        }
    }
    RepeatTimer->setInterval(delaiRepetition);
    connect(RepeatTimer, &QTimer::timeout, this, &TFgrapheVariab::RepeatTimerTimer);
}

// ---- Showing the values

void TFgrapheVariab::AfficheParametres()
{
    const Tpage* page = PageEnCours();
    const int np = page != nullptr ? std::clamp(NbreParametres[ParamNormal], 0, NbreMaxParam) : 0;
    // Looking at a page changes nothing it holds: a parameter without a value shows the value a
    // fit or a step of the user would start from, the page keeps none until then.
    const TableauParam valeurs = ValeursDepart();
    for (int k = 1; k <= NbreMaxParam; ++k) {
        QWidget* panneau = panelParam[static_cast<std::size_t>(k)];
        if (panneau == nullptr)
            continue;
        if (k > np) {
            panneau->hide();
            continue;
        }
        const Tgrandeur* g = tabParametres[ParamNormal][k];
        if (auto* nom = panneau->findChild<QLabel*>())
            nom->setText(g != nullptr ? g->nom : QString());
        editValeur[static_cast<std::size_t>(k)]->setText(
            TexteValeurParametre(*page, static_cast<TcodeGrandeur>(k), valeurs[k]));
        panneau->show();
    }
}

TableauParam TFgrapheVariab::ValeursDepart() const
{
    const Tpage* page = PageEnCours();
    if (page == nullptr)
        return {};
    TableauParam valeurs = page->ValeurParam[ParamNormal];
    for (int k = 1; k <= NbreParametres[ParamNormal] && k <= NbreMaxParam; ++k) {
        if (NombreInvalide(valeurs[k]) && pageCourante > 1 && tabPages[pageCourante - 1])
            valeurs[k] = tabPages[pageCourante - 1]->ValeurParam[ParamNormal][k];
        if (NombreInvalide(valeurs[k]) && tabPages[1])
            valeurs[k] = tabPages[1]->ValeurParam[ParamNormal][k];
        if (NombreInvalide(valeurs[k])) {
            const Tgrandeur* g = tabParametres[ParamNormal][k];
            valeurs[k] = g != nullptr ? OrdreDeGrandeur(*g) : 1;
        }
    }
    return valeurs;
}

void TFgrapheVariab::CompleteValeursParam()
{
    if (Tpage* page = PageEnCours())
        page->ValeurParam[ParamNormal] = ValeursDepart();
}

void TFgrapheVariab::DefinitUnitesParam()
{
    if (uniteParamAuto)
        CalculUnitesParam();
    etatModele.ajoute(UniteParamDefinie);
}

void TFgrapheVariab::FocusParamCourant()
{
    const int np = NbreParametres[ParamNormal];
    if (panelParam[1] == nullptr || panelParam[1]->isHidden() || np < 1 || etatModele.estVide() ||
        etatModele.contient(PasDeModele))
        return;
    ParamEditCourant = std::clamp(ParamEditCourant, 1, std::min(np, NbreMaxParam));
    editValeur[static_cast<std::size_t>(ParamEditCourant)]->setFocus();
}

// ---- Typed values

void TFgrapheVariab::ValideParam(int paramCourant, bool maj)
{
    // Only the edit typed into holds a value to take; the others show the page's values.
    if (!ValeursParamChange || paramCourant != ParamSaisi || paramCourant < 1 || paramCourant > NbreMaxParam)
        return;
    QLineEdit* edit = editValeur[static_cast<std::size_t>(paramCourant)];
    Tpage* page = PageEnCours();
    if (edit == nullptr || page == nullptr)
        return;
    double& valeur = page->ValeurParam[ParamNormal][paramCourant];
    const double avant = valeur;
    try {
        valeur = GetFloatExpression(edit->text());
    } catch (const EErreur&) {
        edit->setFocus();
        return;
    }
    // The page keeps its parameters in the document: Save writes the value typed.
    if (!MemeValeurParam(valeur, avant))
        modifDonnees = true;
    if (maj)
        PosteMessage(WM_TAV_CALCUL, 4);
    ValeursParamChange = false;
}

bool TFgrapheVariab::FiltreParametre(QObject* objet, QEvent* evenement)
{
    const int k = Tag(objet);
    if (k < 1 || k > NbreMaxParam)
        return false;
    if (objet == editValeur[static_cast<std::size_t>(k)]) {
        if (evenement->type() == QEvent::FocusOut) {
            ValideParam(k, true);
            return false;
        }
        if (evenement->type() != QEvent::KeyPress)
            return false;
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const int cle = touche->key();
        if (IsToucheNavigation(cle)) {
            EditValeurKeyDown(k, cle);
            // Left and right still move the caret, and back-tab the focus.
            return cle != Qt::Key_Left && cle != Qt::Key_Right && cle != Qt::Key_Backtab;
        }
        if (cle == Qt::Key_PageUp || cle == Qt::Key_PageDown)
            return true;
        const QString texte = touche->text();
        if (texte.size() != 1 || texte.at(0).unicode() < 0x20 || texte.at(0).unicode() == 0x7F ||
            touche->modifiers().testFlag(Qt::ControlModifier))
            return false;
        QChar caractere = texte.at(0);
        FiltreToucheNombre(caractere);
        if (caractere.isNull())
            return true;
        ValeursParamChange = true;
        ParamSaisi = k;
        if (caractere == texte.at(0))
            return false;
        auto* edit = static_cast<QLineEdit*>(objet);
        edit->insert(QString(caractere));
        return true;
    }
    // The four step buttons repeat while held.
    auto* bouton = qobject_cast<QAbstractButton*>(objet);
    if (bouton == nullptr)
        return false;
    if (evenement->type() == QEvent::MouseButtonPress) {
        RepeatTimer->setInterval(delaiRepetition);
        RepeatTimer->start();
        TimerButton = bouton;
        // A step may bring up a box (the model far from the data) while the button is held: the
        // box takes the mouse, and the release goes to it, never to the button, which would go
        // on stepping under the box and after it. A window the box blocks ends the repeat.
        if (gardeRepetition == nullptr) {
            gardeRepetition = new TgardeRepetition(this, [this] {
                // The release will not come: the button comes up here.
                if (TimerButton != nullptr && TimerButton->isDown())
                    TimerButton->setDown(false);
                FinRepetition();
            });
            qApp->installEventFilter(gardeRepetition);
        }
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
        FinRepetition();
    }
    return false;
}

void TFgrapheVariab::FinRepetition()
{
    RepeatTimer->stop();
    if (gardeRepetition != nullptr) {
        qApp->removeEventFilter(gardeRepetition);
        gardeRepetition->deleteLater();
        gardeRepetition = nullptr;
    }
}

void TFgrapheVariab::EditValeurKeyDown(int k, int touche)
{
    ValideParam(k, true);
    // An unreadable value keeps the focus in its edit.
    if (ValeursParamChange && ParamSaisi == k)
        return;
    const int np = NbreParametres[ParamNormal];
    switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Down:
        if (k + 1 <= np && k + 1 <= NbreMaxParam)
            editValeur[static_cast<std::size_t>(k + 1)]->setFocus();
        break;
    case Qt::Key_Up:
        if (k > 1)
            editValeur[static_cast<std::size_t>(k - 1)]->setFocus();
        break;
    default:
        break;
    }
}

// ---- Step buttons

void TFgrapheVariab::ModifParam(int paramCourant, double coeff)
{
    Tpage* page = PageEnCours();
    if (page == nullptr || paramCourant < 1 || paramCourant > NbreMaxParam)
        return;
    ParamEditCourant = paramCourant;
    // The value being typed is taken from the edit it was typed into, which may be another
    // parameter's: the buttons take no focus.
    if (ValeursParamChange)
        ValideParam(ParamSaisi, true);
    // The step moves the value shown, a start value included.
    const TableauParam avant = page->ValeurParam[ParamNormal];
    CompleteValeursParam();
    page->ValeurParam[ParamNormal][paramCourant] *= coeff;
    for (int k = 1; k <= NbreMaxParam; ++k)
        if (!MemeValeurParam(page->ValeurParam[ParamNormal][k], avant[k]))
            modifDonnees = true;
    if (ui->TraceAutoCB->isChecked())
        PosteMessage(WM_TAV_CALCUL, 4);
    else
        AfficheParametres();
}

void TFgrapheVariab::MoinsRapideBtnClick(QObject* Sender)
{
    ModifParam(Tag(Sender), facteurMoinsRapide);
}

void TFgrapheVariab::MoinsBtnClick(QObject* Sender)
{
    ModifParam(Tag(Sender), facteurMoins);
}

void TFgrapheVariab::PlusBtnClick(QObject* Sender)
{
    ModifParam(Tag(Sender), facteurPlus);
}

void TFgrapheVariab::PlusRapideBtnClick(QObject* Sender)
{
    ModifParam(Tag(Sender), facteurPlusRapide);
}

void TFgrapheVariab::SigneBtnClick(QObject* Sender)
{
    ModifParam(Tag(Sender), facteurSigne);
}

void TFgrapheVariab::RepeatTimerTimer()
{
    RepeatTimer->setInterval(periodeRepetition);
    if (TimerButton == nullptr || !TimerButton->isDown()) {
        FinRepetition();
        return;
    }
    ModifParam(Tag(TimerButton), TimerButton->property(proprieteFacteur).toDouble());
    // The posted recompute runs and the graph is drawn between two steps.
    PompeMessages();
}
