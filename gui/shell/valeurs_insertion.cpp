// The panels left of the expressions memo: a click inserts a function, an operator, a Greek
// letter, a quantity or a physical constant at the caret.
#include "shell/valeurs.h"

#include "ui_valeurs.h"

#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "shell/constante.h"
#include "shell/tavmain.h"
#include "shell/valeurs_memo.h"

#include <QGridLayout>
#include <QTextCursor>
#include <QToolButton>

namespace {

// One entry yields a whole button. nom is its caption, the source of its object name and the text
// a click types; arguments fixes how many commas follow and where the caret ends up.
struct TboutonFonction {
    const char* nom;
    int arguments; // the Tag of the button; -1: a button without action
    // May be null: the button then gets neither tooltip nor status text.
    const char* hint;
};

// The function buttons of each panel, in their order.
const TboutonFonction fonctionsStat[] = {
    {"MIN", 1, "min(x): smallest value of x"},
    {"MAX", 1, "max(x): largest value of x"},
    {"MEAN", 1, "mean(x): mean value of x"},
    {"STDEV", 1, "stdev(x): standard deviation of x"},
    {"RMS", 0, "rms: root mean square"},
    {"ERF", 1, "erf(x): error function"},
    {"ORIGIN", 2, "origin(y,x): intercept of the regression line of y against x"},
    {"PENTE", 2, "pente(y,x): slope of the regression line of y against x"},
    {"INIT", 1, "init(x): value of x at the first point"},
    {"POISSON", 2, "poisson(k,m): Poisson distribution"},
    {"SUM", 1, "sum(x): sum of the values of x"},
    {"GAUSS", 3, "gauss(x,mean,standard deviation)"},
    {"Cnp", 2, "Cnp(n,p): binomial coefficient"},
    {"MoyF", 1, "MoyF(x): mean of x over the Fourier spectrum"},
    {"SommeF", 1, "SommeF(x): sum of x over the Fourier spectrum"},
    {"SIGN", 1, nullptr},
    {"u", 1, nullptr},
};
// The last three entries take a place in the grid but are never connected, because their count is
// -1. The second SIGN ends up with the same object name as the first, so a search by name in this
// panel finds both.
const TboutonFonction fonctionsClassiques[] = {
    {"SIN", 1, "sin(x): sine"},
    {"COS", 1, "cos(x): cosine"},
    {"TAN", 1, "tan(x): tangent"},
    {"ARG", 1, "arg(z): argument of a complex number"},
    {"LOG", 1, "log(x): decimal logarithm"},
    {"LN", 1, "ln(x): natural logarithm"},
    {"EXP", 1, "exp(x): exponential"},
    {"SQR", 1, "sqr(x): square"},
    {"SQRT", 1, "sqrt(x): square root"},
    {"INT", 1, "int(x): integer part"},
    {"SINC", 1, "sinc(x): sin(x)/x"},
    {"SIGN", 1, "sign(x): sign of x"},
    {"ABS", 1, "abs(x): absolute value"},
    {"GAMMA", 1, "gamma(x): gamma function"},
    {"FACT", 1, "fact(n): factorial"},
    {"SIGN", -1, nullptr},
    {"ASIN", -1, nullptr},
    {"ASH", -1, nullptr},
};
// CreePanneaux looks up the SIGN entry of this table by its object name, SIGNBtn, to give it a
// status text. Renaming the entry would leave that loop with nothing to do.
const TboutonFonction fonctionsSignal[] = {
    {"RMS", 1, "rms(x): root mean square of x"},
    {"FREQ", 1, "freq(x): frequency of x"},
    {"PHASE", 2, "phase(y,x): phase of y relative to x"},
    {"FILTRE", 2, "filtre(x,H): x through the transfer function H"},
    {"HARM", 3, "harm(x,f,n): harmonic n of x"},
    {"TRIANGLE", 2, "triangle(t,f): triangle signal"},
    {"CRENEAU", 2, "creneau(t,f): square signal"},
    {"ECH", 1, "ech(x): unit step"},
    {"LISSE", 2, "lisse(x,n): smoothed x"},
    {"ENV ", 1, "env(x): envelope of x"},
    {"CORR", 2, "corr(y,x): correlation of y and x"},
    {"TCORR", 1, "tcorr(x): delay of the correlation"},
    {"NOISE", 1, "noise(a): random noise of amplitude a"},
    {"PEIGNE", 2, "peigne(t,T): Dirac comb"},
    {"FREQINST", 1, "freqinst(x): instantaneous frequency"},
    {"PHASEC", 1, "phasec(x): continuous phase"},
    {"SIGN", 1, "sign(x): sign of x"},
    {"LISSEC", 2, "lissec(x,n): centered smoothing"},
    {"AVG", 1, "avg(x): mean value of x"},
    {"RMSALL", 1, "rmsall(x): root mean square over the whole page"},
};
// NOISE has no argument here, so a click types the bare name, while the NOISE of the signal panel
// types NOISE() with the caret between the parentheses.
const TboutonFonction fonctionsDivers[] = {
    {"FRAC", 1, "frac(x): fractional part"},
    {"RAND", 1, "rand(x): random number"},
    {"NOISE", 0, "noise: random noise"},
    {"ACOS", 1, "acos(x): arc cosine"},
    {"ASIN", 1, "asin(x): arc sine"},
    {"ATAN", 1, "atan(x): arc tangent"},
    {"SH", 1, "sh(x): hyperbolic sine"},
    {"CH", 1, "ch(x): hyperbolic cosine"},
    {"TH", 1, "th(x): hyperbolic tangent"},
    {"RE", 1, "re(z): real part"},
    {"IM", 1, "im(z): imaginary part"},
    {"ABS", 1, "abs(z): modulus"},
    {"ARG", 1, "arg(z): argument"},
    {"ASH", -1, nullptr},
    {"ACH", -1, nullptr},
};
// A count of 0 types the caption as it stands, so [i-1] can be put straight after a quantity's
// name. SOLVE counts only its required argument: the click gives SOLVE() and the user types the
// commas of the optional bounds.
const TboutonFonction fonctionsProgramme[] = {
    {"SOLVE", 1, "x=solve(f(x),x1,x2)=solutions to f(x) = 0; x1 and x2 are optional search bounds"},
    {"IF", 3, "if(test,value if true,value if false)"},
    {"DIFF", 2, "diff(y,x): derivative of y with respect to x"},
    {"AIRE", 2, "aire(y,x): area under y(x)"},
    {"INTG", 2, "intg(y,x): integral of y with respect to x"},
    {"[i]", 0, "x[i]=value of x at the current point"},
    {"[i-1]", 0, "x[i-1]=value of x at the previous point"},
    {"[i+1]", 0, "x[i+1]=value of x at the next point"},
    {"INTGD", 4, "intgd(a,a0,a1,f(a))=integral of f(a) from a0 to a1, a being a dummy variable"},
    {"POS", 2, "t0=pos(t,equation[,down/up]): value of t where the equation holds"},
    {"PieceWise", 3, "PieceWise([test,then],else)"},
    {"Diff2", 2, "diff2(y,x): second derivative of y with respect to x"},
};

// Object name, caption, then the text typed at the caret. The last two differ for the
// multiplication, shown as x but typed as *.
const char* const operateurs[][3] = {
    {"PlusBtn", "+", "+"},  {"MoinsBtn", "-", "-"}, {"FoisBtn", "x", "*"},      {"DiviseBtn", "/", "/"},
    {"OuvreBtn", "(", "("}, {"FermeBtn", ")", ")"}, {"PuissanceBtn", "^", "^"}, {"EgalBtn", "=", "="}};

// Each string is both the caption of its button and the text inserted.
const char16_t* const lettresGrecques[] = {u"α", u"β", u"τ", u"δ", u"Ω", u"ρ", u"π", u"φ",
                                           u"Δ", u"σ", u"ε", u"μ", u"γ", u"η", u"θ", u"ψ"};

// Adds a button to the panel's grid, filled row by row: with 2 columns, index 3 lands in row 1,
// column 1. The panel becomes its parent and so deletes it. The cast is not checked, so the panel
// must already have a QGridLayout.
QToolButton* NouveauBouton(QWidget* panneau, const QString& texte, int index, int colonnes)
{
    auto* bouton = new QToolButton(panneau);
    bouton->setText(texte);
    bouton->setAutoRaise(true);
    bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<QGridLayout*>(panneau->layout())->addWidget(bouton, index / colonnes, index % colonnes);
    return bouton;
}

// Keeps only the letters and digits of a caption, so that "ENV " gives ENVBtn and "[i]" gives
// iBtn.
QString NomBouton(const QString& texte)
{
    QString nom;
    for (const QChar c : texte)
        if (c.isLetterOrNumber())
            nom += c;
    return nom + QStringLiteral("Btn");
}

} // namespace

void TFValeurs::CreePanneaux()
{
    // The table is taken as a reference to an array, not as a pointer, which keeps its size and
    // lets the loop below run over it.
    const auto remplit = [this](QWidget* panneau, const auto& fonctions) {
        int index = 0;
        for (const TboutonFonction& f : fonctions) {
            QToolButton* bouton = NouveauBouton(panneau, QString::fromUtf8(f.nom), index++, 2);
            bouton->setObjectName(NomBouton(bouton->text()));
            // FonctionBtnClick reads this property back, so it must be set for each button that is
            // connected below.
            bouton->setProperty("Tag", f.arguments);
            if (f.hint)
                bouton->setToolTip(QString::fromUtf8(f.hint));
            // The status bar explains the buttons that have a status text of their own.
            if (f.hint && f.arguments >= 0 && std::string_view(f.nom) != "SIGN" &&
                !(panneau == ui->ToolBarStat && std::string_view(f.nom) == "u")) {
                bouton->setProperty("texteStatut", QString::fromUtf8(f.hint));
                bouton->installEventFilter(this);
            }
            if (f.arguments >= 0)
                connect(bouton, &QToolButton::clicked, this, [this, bouton] { FonctionBtnClick(bouton); });
        }
    };
    remplit(ui->ToolBarStat, fonctionsStat);
    remplit(ui->ToolBarFonctions, fonctionsClassiques);
    remplit(ui->ToolBarSignal, fonctionsSignal);
    remplit(ui->ToolBarDivers, fonctionsDivers);
    remplit(ui->ToolBarProgram, fonctionsProgramme);
    // SIGN of the signal panel carries a status text like the others.
    for (QToolButton* bouton : ui->ToolBarSignal->findChildren<QToolButton*>(QStringLiteral("SIGNBtn"))) {
        bouton->setProperty("texteStatut", bouton->toolTip());
        bouton->installEventFilter(this);
    }

    int index = 0;
    for (const auto& [nom, legende, texte] : operateurs) {
        QToolButton* bouton = NouveauBouton(ui->PanelOperateurs, QString::fromUtf8(legende), index++, 4);
        bouton->setObjectName(QString::fromLatin1(nom));
        // The tooltip also stores the text to insert, as the click handler reads it back. Changing
        // it to a description would make the button type that description.
        bouton->setToolTip(QString::fromUtf8(texte));
        if (legende[0] == '^') {
            QFont gras = bouton->font();
            gras.setBold(true);
            bouton->setFont(gras);
        }
        connect(bouton, &QToolButton::clicked, this, [this, bouton] { InsereTexte(bouton->toolTip()); });
    }
    index = 0;
    for (const char16_t* lettre : lettresGrecques) {
        QToolButton* bouton = NouveauBouton(ui->PanelGrec, QString::fromUtf16(lettre), index++, 4);
        // index has already been advanced by the call above, so the names run from GrecBtn1 to
        // GrecBtn16.
        bouton->setObjectName(QStringLiteral("GrecBtn%1").arg(index));
        connect(bouton, &QToolButton::clicked, this, [this, bouton] { InsereTexte(bouton->text()); });
    }
    ui->ListBox1->addItems({QStringLiteral("Ctrl+G,A  = α"), QStringLiteral("Ctrl+G,L   = λ"),
                            QStringLiteral("Ctrl+G,Maj+W=Ω ")});

    // Mouse events of an item view go to its viewport, so a filter on the list itself would not
    // see them.
    ui->ListeGrandeur->viewport()->installEventFilter(this);
    ui->ListConstanteUniv->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held down, and a text that follows the
    // pointer could not be updated.
    ui->ListConstanteUniv->setMouseTracking(true);
    connect(ui->ListeGrandeur, &QListWidget::itemClicked, this, &TFValeurs::ListeGrandeurClick);
    connect(ui->ListConstanteUniv, &QListWidget::itemClicked, this, &TFValeurs::ListConstanteUnivClick);
    // The constants are loaded each time their tab becomes current, not here, so the list follows
    // the dialog's present contents.
    connect(ui->GrandeursPC, &QTabWidget::currentChanged, this, [this] {
        if (ui->GrandeursPC->currentWidget() == ui->ConstanteTabSheet)
            ConstanteTabSheetShow();
    });
    RemplitListeGrandeurs();
}

void TFValeurs::InsereTexte(const QString& texte)
{
    // Typed in at the caret, over a selection: what the user copied stays on the clipboard for
    // the paste he copied it for.
    ui->Memo->insertPlainText(texte);
    // The click may have left the focus on a list; giving it back lets the user go on typing at
    // the caret.
    ui->Memo->setFocus();
}

void TFValeurs::FonctionBtnClick(QToolButton* bouton)
{
    const int arguments = bouton->property("Tag").toInt();
    // A caption may end with a blank ("ENV "); the name typed touches its parenthesis, as the
    // compiler reads a function only there.
    QString texte = bouton->text().trimmed();
    // n arguments need n-1 commas: 3 for GAUSS gives GAUSS(,,).
    if (arguments > 0)
        texte += QLatin1Char('(') + QString(arguments - 1, u',') + QLatin1Char(')');
    InsereTexte(texte);
    QTextCursor curseur = ui->Memo->textCursor();
    // After the insertion the caret stands behind the closing parenthesis. The n-1 commas and that
    // parenthesis make n characters, so n steps left put it just after the opening one. With 0 it
    // stays at the end of the name.
    curseur.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, arguments);
    ui->Memo->setTextCursor(curseur);
}

// Inserts the clicked name, then steps over a separator that follows, so that successive clicks
// fill the arguments of a function. From PENTE(,) with the caret after the parenthesis, clicking y
// gives PENTE(y,) with the caret past the comma; clicking x then gives PENTE(y,x) with the caret
// past the end.
void TFValeurs::ListeGrandeurClick()
{
    const QListWidgetItem* item = ui->ListeGrandeur->currentItem();
    if (!item)
        return;
    InsereTexte(item->text());
    QTextCursor curseur = ui->Memo->textCursor();
    const QChar suivant = ui->Memo->document()->characterAt(curseur.position());
    if (QStringView(u")*+,-/").contains(suivant)) {
        curseur.movePosition(QTextCursor::Right);
        ui->Memo->setTextCursor(curseur);
    }
}

// Rebuilds the list from scratch. TexteListeGrandeur depends on the first five rows: index name,
// number of points, then the three bracketed forms. A row added or moved there must be matched in
// it.
void TFValeurs::RemplitListeGrandeurs()
{
    // Room for 14 characters, each counted as at least 10 pixels, hence never under 140.
    ui->GrandeursPC->parentWidget()->setFixedWidth(14 * std::max(largeurCaractereGrille, 10));
    QListWidget* liste = ui->ListeGrandeur;
    liste->clear();
    const QString indice = tabGrandeurs[cIndiceLigne] ? tabGrandeurs[cIndiceLigne]->nom : QStringLiteral("i");
    const QString npoints = tabGrandeurs[cNpoints] ? tabGrandeurs[cNpoints]->nom : QStringLiteral("Npoints");
    liste->addItems({indice, npoints, QLatin1Char('[') + indice + QLatin1Char(']'),
                     QLatin1Char('[') + indice + QStringLiteral("+1]"),
                     QLatin1Char('[') + indice + QStringLiteral("-1]")});
    if (NbreGrandeurs > 0)
        liste->addItem(tabGrandeurs[0]->nom);
    // In simulation the step comes right after the first quantity, ahead of the others.
    if (modeAcquisition == acqSimulation && tabGrandeurs[cDeltaT])
        liste->addItem(tabGrandeurs[cDeltaT]->nom);
    for (int i = 1; i < NbreGrandeurs; ++i)
        liste->addItem(tabGrandeurs[i]->nom);
    ui->NbreLabel->setText(npoints);
}

// Status text for a row of the quantities list. An index outside the list, such as -1 when no row
// is meant, gets the general hint.
QString TFValeurs::TexteListeGrandeur(int index) const
{
    const QListWidget* liste = ui->ListeGrandeur;
    if (index < 0 || index >= liste->count())
        return QStringLiteral("Click to insert");
    const QString indice = tabGrandeurs[cIndiceLigne] ? tabGrandeurs[cIndiceLigne]->nom : QStringLiteral("i");
    // Rows 0 and 1 share one sentence that names both the index and the number of points.
    if (index <= 1) {
        const QString npoints =
            tabGrandeurs[cNpoints] ? tabGrandeurs[cNpoints]->nom : QStringLiteral("Npoints");
        return QStringLiteral("%1 goes from 0 to %2-1").arg(indice, npoints);
    }
    if (index <= 4)
        return QStringLiteral("x[") + indice + QStringLiteral("] means the value of x at point ") + indice;
    QString texte = liste->item(index)->text();
    // From row 5 on, the row's text is the quantity's name and is looked up again by that name,
    // because the position in the list is not its index in tabGrandeurs. A null entry leaves just
    // the name.
    const TcodeGrandeur code = IndexGrandeur(texte);
    const Tgrandeur* g = tabGrandeurs[code];
    if (!g)
        return texte;
    texte += g->nomUnite().isEmpty() ? QStringLiteral(" ")
                                     : QStringLiteral(" (") + g->nomUnite() + QStringLiteral(") ");
    // fonct is read without a test, so a listed quantity must have one.
    return texte + LibelleGenreGrandeur(g->genreG) + QLatin1Char(' ') + LibelleGenreCalcul(g->fonct->genreC) +
           QLatin1Char(' ') + g->fonct->expression;
}

void TFValeurs::ConstanteTabSheetShow()
{
    ui->ListConstanteUniv->clear();
    if (ConstanteUnivDlg)
        ui->ListConstanteUniv->addItems(ConstanteUnivDlg->titreConstante);
}

// Unlike the other panels, this puts the constant at the top of the memo, not at the caret, and
// compiles at once. The row number indexes exprConstante and hintConstante alike, so the dialog's
// lists must keep the same order as the titles shown.
void TFValeurs::ListConstanteUnivClick()
{
    const int i = ui->ListConstanteUniv->currentRow();
    if (i < 0 || !ConstanteUnivDlg || i >= ConstanteUnivDlg->exprConstante.size())
        return;
    QStringList lignes = LignesMemo();
    // An empty memo counts as one empty line; dropping it avoids a blank line under the constant.
    if (lignes.size() == 1 && lignes.first().isEmpty())
        lignes.clear();
    // Both insertions are at 0, so the second ends up on top: the description after an apostrophe,
    // then the expression, then the former lines.
    lignes.insert(0, ConstanteUnivDlg->exprConstante.at(i));
    lignes.insert(0, QStringLiteral("'") + ConstanteUnivDlg->hintConstante.value(i));
    FixeLignesMemo(lignes);
    CompileMemo();
}

QString TFValeurs::TexteListeConstante(int index) const
{
    if (index <= 0 || !ConstanteUnivDlg)
        return {};
    // value() returns an empty string past the end of the list, so a constant without a
    // description shows no text.
    const QString description = ConstanteUnivDlg->hintConstante.value(index);
    if (description.isEmpty())
        return {};
    return QStringLiteral("Click to insert: ") + description;
}
