#pragma once
// A page computed row by row from other pages of the document: their sum, mean, maximum,
// minimum or standard deviation, or an expression of page(n). Every page used is brought onto
// the abscissa of the first of them (quantity 0), over the range they all share.
#include <QString>

#include <array>

enum class TcalculPage { somme, moyenne, maximum, minimum, ecartType, autre };

// The captions of the kinds of calculation, which also begin the comment of the new page.
inline const std::array<QString, 6> legendesCalculPage = {QStringLiteral("&Sum"),
                                                          QStringLiteral("&Mean"),
                                                          QStringLiteral("Ma&ximum"),
                                                          QStringLiteral("Mi&nimum"),
                                                          QStringLiteral("&Standard deviation"),
                                                          QStringLiteral("&Others...")};

enum class TresultatCalculPage {
    fait,             // the page was appended
    erreurCompile,    // the expression does not compile: texteErreurCompile, position and length
    sansRecouvrement, // the pages used share no range of quantity 0 (the user was told)
    documentPlein     // no page can be appended
};

// The expression as it is compiled: lower case, without blanks or control characters, with
// "." for ",".
QString NormaliseExpressionPage(const QString& expression);

// Appends the calculated page (a page that is not experimental): makes it current, recalculates
// it, sends MajAjoutPage and flags the document as changed. modeCalculPage is on while it works
// and stays on after a compilation error, the dialog being still open.
TresultatCalculPage CalculePage(TcalculPage calcul, const QString& expression, int& posErreur,
                                int& LongErreur);
