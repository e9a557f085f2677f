// The LaTeX output list and its document, text, table and equation lines.
#include "io/latex.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/erreurs.h"
#include "util/grilletextes.h"
#include "util/tavutil_couleurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <algorithm>

// The lines of the document being built, shared by every function below. DebutDocumentLatex
// empties it, the Ajoute functions append in the order they are called, FinDocumentLatex closes it
// and EcritFichierLatex writes it out without clearing it.
QStringList listeLatex;

namespace {

// A null quantity gives an empty name, so an equation with an unset variable is still written,
// with a blank in that place.
QString NomLatex(const Tgrandeur* g)
{
    return g != nullptr ? ChaineVersLatexMath(g->nom) : QString();
}

// Closes the display opened by "\\[ " at the head of each equation; the two must stay paired on
// the same line.
const QString finEquation = QStringLiteral(" \\]");

} // namespace

// Starts a new document and drops whatever lines were listed before. The title, author, date and
// \\maketitle lines are commented out together, because \\maketitle without a \\title is an error
// in LaTeX; a title made of spaces counts as none.
void DebutDocumentLatex(const QString& titre)
{
    // A title typed stands at the head of the page; without one the title block stays commented
    // out, ready to be filled in.
    const QString commente = titre.trimmed().isEmpty() ? QStringLiteral("%") : QString();
    listeLatex.clear();
    listeLatex << QStringLiteral("%!TEX encoding = UTF-8 Unicode")
               << QStringLiteral("\\documentclass[english]{article}")
               << QStringLiteral("\\usepackage[utf8]{inputenc}")
               << QStringLiteral("\\usepackage[T1]{fontenc}") << QStringLiteral("%\\usepackage{fourier}")
               << QStringLiteral("%\\usepackage[a4paper,height=25cm,width=16cm]{geometry}")
               << QStringLiteral("\\usepackage{enumitem}") << QStringLiteral("\\usepackage{siunitx}")
               << QStringLiteral(
                      "%\\sisetup{exponent-product=\\cdot,output-decimal-marker={,},separate-uncertainty}")
               << QStringLiteral("\\usepackage[english]{babel}") << QStringLiteral("\\usepackage{tikz}")
               << QStringLiteral("\\usepackage{mathtools}") << QStringLiteral("\\usepackage{amsmath}")
               << QStringLiteral("\\usepackage{pgfplots}") << QStringLiteral("\\usetikzlibrary{plotmarks}")
               << commente + QStringLiteral("\\title{") + TexteBrutVersLatex(titre) + u'}'
               << commente + QStringLiteral("\\author{") + TexteBrutVersLatex(nomUtilisateur) + u'}'
               << commente + QStringLiteral("\\date{") +
                      localeUtilisateur().toString(QDate::currentDate(), QLocale::ShortFormat) + u'}'
               << QStringLiteral("\\pgfplotsset{compat=1.18}") << QStringLiteral("\\begin{document}")
               << commente + QStringLiteral("\\maketitle");
}

// Must come after all the content and before EcritFichierLatex: LaTeX ignores whatever follows
// this line.
void FinDocumentLatex()
{
    listeLatex.append(QStringLiteral("\\end{document}"));
}

// The line goes in as it is, so the caller must give valid LaTeX; AjouteTexteLatex is the one for
// plain text, which it converts.
void AjouteLigneLatex(const QString& Ligne)
{
    listeLatex.append(Ligne);
}

void AjouteTexteLatex(const QString& texte)
{
    listeLatex.append(TexteBrutVersLatex(texte));
}

void AjouteParagrapheLatex(const QString& titre)
{
    listeLatex.append(QStringLiteral("\\paragraph{") + TexteBrutVersLatex(titre) + u'}');
}

void AjouteItemLatex(const QString& texte)
{
    listeLatex.append(QStringLiteral("\\item ") + TexteBrutVersLatex(texte));
}

void AjouteListeLatex(const QStringList& lignes, bool sansPuces, TtexteLatex forme)
{
    // An itemize without any \\item is an error in LaTeX, so an empty list writes nothing.
    if (lignes.isEmpty())
        return;
    // The label= option comes from the enumitem package, which the preamble of DebutDocumentLatex
    // loads.
    listeLatex.append(sansPuces ? QStringLiteral("\\begin{itemize}[label=]") : QStringLiteral("\\begin{itemize}"));
    for (const QString& ligne : lignes) {
        // Lines already in LaTeX skip the conversion, which would turn their commands into visible
        // text.
        if (forme == TtexteLatex::latex)
            listeLatex.append(QStringLiteral("\\item ") + ligne);
        else
            AjouteItemLatex(ligne);
    }
    listeLatex.append(QStringLiteral("\\end{itemize}"));
}

// The first lignesTitre rows of the grid are the head, repeated on every piece of a long table.
// titresLatex applies to these rows only: the cells below are always converted from plain text.
void AjouteTableauLatex(const TgrilleTextes& grille, int lignesTitre, TtexteLatex titresLatex)
{
    // Clamped to the rows that exist, so a head larger than the grid makes the whole grid the head
    // and a negative count makes none.
    const int titres = std::clamp(lignesTitre, 0, grille.NbreLignes());
    auto ligne = [&grille, titres, titresLatex](int l) {
        const bool latex = l < titres && titresLatex == TtexteLatex::latex;
        QStringList textes;
        for (int colonne = 0; colonne < grille.NbreColonnes(); ++colonne) {
            const QString texte = grille.Texte(colonne, l);
            textes.append(latex ? texte : TexteBrutVersLatex(texte));
        }
        return textes.join(QStringLiteral(" & ")) + QStringLiteral("\\\\");
    };
    // One centred column with a rule on its left for each grid column, then the closing rule:
    // three columns give {|c|c|c|}.
    const QString debut = QStringLiteral("\\begin{tabular}{") +
                          QStringLiteral("|c").repeated(grille.NbreColonnes()) + QStringLiteral("|}");
    // A tabular is set whole on one page: a long table is cut into several, each headed by the
    // table's head, between which the pages break.
    const int parTabular = std::max(lignesTabularLatex - titres, 1);
    int l = titres;
    // The body runs once before the test, so a table that has only its head is still written.
    do {
        // The empty line ends the paragraph, which puts the pieces in separate paragraphs and lets
        // a page break fall between them.
        listeLatex.append(QString());
        listeLatex.append(debut);
        for (int t = 0; t < titres; ++t)
            listeLatex.append(ligne(t));
        for (const int fin = std::min(l + parTabular, grille.NbreLignes()); l < fin; ++l)
            listeLatex.append(ligne(l));
        listeLatex.append(QStringLiteral("\\end{tabular}"));
    } while (l < grille.NbreLignes());
}

// Writes the model as a displayed equation, its y quantity on the left and its expression on the
// right. The brace opened before \\color and closed after the expression keeps the colour to this
// equation.
void AjouteModeleLatex(const Tmodele& modele, bool couleur)
{
    QString ligne = QStringLiteral("\\[ ");
    if (couleur)
        ligne += QStringLiteral("{\\color{") + CouleurLatex(modele.couleur) + u'}';
    ligne += NomLatex(modele.addrY) + u'=' + ElementVersLatex(modele.calcul.get());
    if (couleur)
        ligne += u'}';
    listeLatex.append(ligne + finEquation);
}

// Writes the definition of a quantity as one displayed equation whose shape follows genreC. An
// empty slot or a quantity without a function writes nothing.
void AjouteEquationLatex(TcodeGrandeur index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr || !g->fonct)
        return;
    const Tfonction& f = *g->fonct;
    const QString n = NomLatex(g);
    // The quantity at index 0 serves as the variable of differentiation in the two differential
    // equations below.
    const QString t = NomLatex(tabGrandeurs[0]);
    const QString h = QStringLiteral("\\[ ") + n + u'=';
    const Telement* calcul = f.calcul.get();
    // Both steps allow for a missing tree, so a quantity whose expression was not compiled leaves
    // a null operand here instead of a null access.
    const Telement* operandeGlb = calcul != nullptr ? calcul->OperandGlb.get() : nullptr;
    // The text of a quantity that is not calculated (its description) stands as text.
    auto texte = [&] {
        if (!f.expression.isEmpty())
            listeLatex.append(h + QStringLiteral("\\text{") + TexteBrutVersLatex(f.expression) + u'}' +
                              finEquation);
    };
    switch (f.genreC) {
    case g_experimentale:
    case g_texte:
        texte();
        break;
    case g_fonction:
    case g_derivee:
    case g_equation:
    case g_filtrage:
    case g_definitionFiltre:
        listeLatex.append(h + ElementVersLatex(calcul) + finEquation);
        break;
    case g_deriveeSeconde:
        // Built from the two variables of the tree, not from its operand: for y against x the
        // right side is \\frac{ \\mathrm{d} ^2y}{ \\mathrm{d} x^2}.
        listeLatex.append(h + QStringLiteral("\\frac{ \\mathrm{d} ^2") + NomLatex(calcul ? calcul->vary : nullptr) +
                          QStringLiteral("}{ \\mathrm{d} ") + NomLatex(calcul ? calcul->varx : nullptr) +
                          QStringLiteral("^2}") + finEquation);
        break;
    case g_diff1:
        // The left side is the derivative and not the name, so h is not used: v against t gives
        // dv/dt = the operand, and g_diff2 likewise the second derivative.
        listeLatex.append(QStringLiteral("\\[ \\frac{ \\mathrm{d} ") + n + QStringLiteral("}{ \\mathrm{d} ") + t +
                          QStringLiteral("}=") + ElementVersLatex(operandeGlb) + finEquation);
        break;
    case g_diff2:
        listeLatex.append(QStringLiteral("\\[ \\frac{ \\mathrm{d} ^2") + n + QStringLiteral("}{ \\mathrm{d} ") + t +
                          QStringLiteral("^2}=") + ElementVersLatex(operandeGlb) + finEquation);
        break;
    case g_integrale:
        listeLatex.append(h + QStringLiteral("\\int") + ElementVersLatex(operandeGlb) +
                          QStringLiteral("\\, \\mathrm{d} ") + NomLatex(calcul ? calcul->varx : nullptr) +
                          finEquation);
        break;
    // These kinds write no line at all, unlike the default, which falls back on the description.
    case g_a_affecter:
    case g_forward:
    case g_euler:
        break;
    default:
        texte();
        break;
    }
}

// Joins the list in memory and writes it in one go, in UTF-8 as the preamble declares, each line
// ended by a line feed. Every failure is thrown as EInOutError with the file's name and the
// system's reason.
void EcritFichierLatex(const QString& NomFichier)
{
    QByteArray contenu;
    for (const QString& ligne : listeLatex) {
        contenu += ligne.toUtf8();
        contenu += '\n';
    }
    QFile fichier(NomFichier);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(
            QStringLiteral(
                "Unable to create the file %1: %2.\nChoose a folder where you may write, or another name.")
                .arg(NomFichier, fichier.errorString()));
    // QFile buffers what it is given, so a full disk may show only at the flush; the count alone
    // does not prove that the bytes were written.
    if (fichier.write(contenu) != contenu.size() || !fichier.flush())
        throw EInOutError(
            QStringLiteral(
                "Unable to write the file %1: %2.\nChoose a folder where you may write, or another name.")
                .arg(NomFichier, fichier.errorString()));
    fichier.close();
    if (fichier.error() != QFileDevice::NoError)
        throw EInOutError(
            QStringLiteral(
                "Unable to write the file %1: %2.\nChoose a folder where you may write, or another name.")
                .arg(NomFichier, fichier.errorString()));
}

// avant_ is initialised before the body runs, so it holds the mode in force before this object
// changed it.
TmodeLatex::TmodeLatex(bool actif) : avant_(modeLatex)
{
    modeLatex = actif;
}

TmodeLatex::~TmodeLatex()
{
    // Restoring the saved value rather than false lets these objects nest, and it also happens
    // when an exception leaves the scope.
    modeLatex = avant_;
}
