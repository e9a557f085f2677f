// The results of a fit in the running frame: each page its own results and standard deviations,
// each parameter tested with its own model's degrees of freedom, each model in its colour.
#include "../io/rapport_essai.h"

#include "io/latex.h"
#include "io/latexdlg.h"
#include "model/compile_modele.h"
#include "platform/couleurs.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

class ResultatsPages : public RapportCadre {
protected:
    // Opens a document of `pages` pages of 20 rows over t, x and v, each page filled by `remplit`.
    void OuvreTXV(int pages, std::function<void(int, Tpage&)> remplit)
    {
        OuvreDocument(QStringLiteral("chute.tw3"), [pages, remplit] {
            for (const char* q : {"t", "x", "v"}) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromLatin1(q), QStringLiteral("m"), QString(), Variable);
                AjouteGrandeur(g);
            }
            MajListesGrandeurs();
            for (int p = 1; p <= pages; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->Numero = static_cast<TCodePage>(p);
                tabPages[p]->EcritNmes(20);
                remplit(p, *tabPages[p]);
            }
            NbrePages = pages;
            pageCourante = 1;
            return true;
        });
        Active(FgrapheVariab);
    }
    // x = 1 + 2·t + 0.5·t² and v = 1 + 0.7·t, with an alternating deviation that grows with the page.
    static void Chute(int p, Tpage& page)
    {
        for (int i = 0; i < 20; ++i) {
            const double ecart = (i % 2 == 0 ? 0.05 : -0.05) * p;
            page.ValeurVar[0][i] = i;
            page.ValeurVar[1][i] = 1 + 2 * i + 0.5 * i * i + ecart;
            page.ValeurVar[2][i] = 1 + 0.7 * i - 2 * ecart;
        }
    }
    QTextEdit* Resultats() const { return Dans<QTextEdit>(FgrapheVariab, "memoResultat"); }
    QString Texte() const { return Resultats()->toPlainText(); }
    // The models typed in the panel and fitted with the Adjust button.
    void AjusteModeles(const QString& modeles)
    {
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modeles);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[pageCourante]->ModeleCalcule);
        ASSERT_FALSE(Texte().isEmpty());
    }
    // F7 or F8 sent where the user's focus is, and the window settled on the new page.
    void Touche(Qt::Key touche, int page)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : cadre.get(), touche);
        ASSERT_EQ(pageCourante, page);
        // The fit a page may start is posted: let it run.
        QTest::qWait(0);
        QTRY_VERIFY(!FgrapheVariab->AjustementFenetreEnCours());
        QCoreApplication::processEvents();
    }
    // The line of the memo that starts with that text, with its colour.
    std::pair<QString, QColor> Ligne(const QString& debut) const
    {
        for (QTextBlock b = Resultats()->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(debut))
                return {b.text(), b.begin().fragment().charFormat().foreground().color()};
        ADD_FAILURE() << "no line " << debut.toStdString() << " in\n" << Texte().toStdString();
        return {};
    }
    // The colour of the end of the model line that starts with that text (its expression, after
    // the "=").
    QColor CouleurLigneModele(const QString& debut) const
    {
        const QTextEdit* memo = Dans<QTextEdit>(FgrapheVariab, "memoModele");
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(debut)) {
                const QTextBlock::iterator dernier = --b.end();
                return dernier.fragment().charFormat().foreground().color();
            }
        ADD_FAILURE() << "no model line " << debut.toStdString();
        return QColor();
    }
};

// The standard deviation of the residuals of the least-squares line of y on x, over N - 2.
double SigmaDroite(const TVecteur& x, const TVecteur& y, int n)
{
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        mx += x[static_cast<std::size_t>(i)] / n;
        my += y[static_cast<std::size_t>(i)] / n;
    }
    double sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[static_cast<std::size_t>(i)] - mx) * (x[static_cast<std::size_t>(i)] - mx);
        sxy += (x[static_cast<std::size_t>(i)] - mx) * (y[static_cast<std::size_t>(i)] - my);
    }
    const double b = sxy / sxx;
    double s = 0;
    for (int i = 0; i < n; ++i) {
        const double e = y[static_cast<std::size_t>(i)] - (my + b * (x[static_cast<std::size_t>(i)] - mx));
        s += e * e;
    }
    return std::sqrt(s / (n - 2));
}

TEST_F(ResultatsPages, EachPageShowsItsOwnResultsAndNoneWhenItWasNotFitted)
{
    OuvreTXV(2, Chute);
    const QString modeles = QStringLiteral("x=a+b*t+c*t^2\nv=v0+g*t");
    Touche(Qt::Key_F8, 2);
    AjusteModeles(modeles);
    const QString page2 = Texte();
    // Page 2's standard deviation of v, computed here from its values.
    const QString sigma2 = tabGrandeurs[2]->formatNomEtUnite(
        SigmaDroite(tabPages[2]->ValeurVar[0], tabPages[2]->ValeurVar[2], 20), false);
    EXPECT_TRUE(page2.contains(sigma2)) << page2.toStdString() << "\n" << sigma2.toStdString();

    // Page 1 has not been fitted: no results, not page 2's.
    Touche(Qt::Key_F7, 1);
    EXPECT_TRUE(Texte().isEmpty()) << Texte().toStdString();

    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    const QString page1 = Texte();
    const QString sigma1 = tabGrandeurs[2]->formatNomEtUnite(
        SigmaDroite(tabPages[1]->ValeurVar[0], tabPages[1]->ValeurVar[2], 20), false);
    EXPECT_TRUE(page1.contains(sigma1)) << page1.toStdString() << "\n" << sigma1.toStdString();
    EXPECT_NE(page1, page2);

    // Back and forth: each page shows the results of its own fit, standard deviations included.
    Touche(Qt::Key_F8, 2);
    EXPECT_EQ(Texte().toStdString(), page2.toStdString());
    Touche(Qt::Key_F7, 1);
    EXPECT_EQ(Texte().toStdString(), page1.toStdString());
}

TEST_F(ResultatsPages, EachParameterIsTestedWithItsOwnModelsDegreesOfFreedom)
{
    // x over 20 rows; v measured on the first four rows only, where its slope stands 3.33
    // uncertainties from zero: Student's tail (scipy) is 8.0 % for its own 4 - 2 degrees of
    // freedom, 0.4 % for the 17 of x's model.
    OuvreTXV(1, [](int, Tpage& page) {
        const double v[] = {0.3, 1.6, 1.4, 2.9};
        for (int i = 0; i < 20; ++i) {
            page.ValeurVar[0][i] = i;
            page.ValeurVar[1][i] = 1 + 2 * i + 0.5 * i * i + (i % 2 == 0 ? 0.05 : -0.05);
            page.ValeurVar[2][i] = i < 4 ? v[i] : std::nan("");
        }
    });
    AjusteModeles(QStringLiteral("x=a+b*t+c*t^2\nv=v0+g*t"));
    const QString texte = Texte();
    EXPECT_TRUE(texte.contains(QStringLiteral("g=0?"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("v0=0?"))) << texte.toStdString();
    for (const char* nom : {"a=0?", "b=0?", "c=0?"})
        EXPECT_FALSE(texte.contains(QString::fromLatin1(nom))) << nom << "\n" << texte.toStdString();
}

TEST_F(ResultatsPages, ResultLinesAndLatexEquationsTakeTheColourOfTheirModelCurve)
{
    // Model 2 drawn in blue, as the colour options may set it.
    couleurModele[2] = clBlue;
    OuvreTXV(1, Chute);
    // The graph shows x and v, each with its model.
    AjusteModeles(QStringLiteral("x=a+b*t+c*t^2\nv=v0+g*t"));
    // The curves are built at the next painting, which gives the models their colours.
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    std::array<QColor, 3> courbe;
    auto couleursModeles = [&G, &courbe] {
        courbe = {};
        for (int i = 0; i < G.courbes.Count(); ++i) {
            const TCourbe& c = *G.courbes[i];
            if (c.IndexModele >= 1 && c.IndexModele <= 2 && c.trace.contient(trLigne))
                courbe[static_cast<std::size_t>(c.IndexModele)] = plateforme::VersQColor(c.Couleur);
        }
        return courbe[1].isValid() && courbe[2].isValid();
    };
    QTRY_VERIFY(couleursModeles());
    ASSERT_NE(courbe[1], courbe[2]);
    QTRY_COMPARE(Ligne(QStringLiteral("x=")).second, courbe[1]);
    QTRY_COMPARE(Ligne(QStringLiteral("v=")).second, courbe[2]);

    // The LaTeX export writes each model's equation in its colour.
    const QString tex = dossier.filePath(QStringLiteral("chute.tex"));
    QuandModal<TLatexDlg>([&](TLatexDlg* d) {
        QuandModal<QFileDialog>([&](QFileDialog* f) {
            NommeFichier(f, tex);
            QMetaObject::invokeMethod(f, "accept");
        });
        Dans<QPushButton>(d, "SaveBtn")->click();
    });
    Commande("ExporterLatexItem")->trigger();
    QFile f(tex);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    for (int k = 1; k <= 2; ++k) {
        const QString couleur = QStringLiteral("\\color{") + CouleurLatex(tabModeles[k]->couleur) + u'}';
        EXPECT_NE(CouleurLatex(tabModeles[k]->couleur), CouleurLatex(0));
        EXPECT_TRUE(texte.contains(QStringLiteral("{") + couleur +
                                   (k == 1 ? QStringLiteral("x=") : QStringLiteral("v="))))
            << texte.toStdString();
    }
}

// A second model whose quantity the graph does not show has no curve colour: its text and its
// results line are both black, though it was typed after the coloured text of the first model.
TEST_F(ResultatsPages, AModelWithoutCurveIsWrittenInBlackInItsTextAsInItsResults)
{
    OuvreTXV(1, Chute);
    // The quick button of v takes it off the graph.
    QTest::mouseClick(Dans<QToolButton>(FgrapheVariab, "ToolButton3"), Qt::LeftButton);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QTRY_VERIFY(G.modif.vide());
    ASSERT_EQ(G.NbreOrdonnee, 1);
    ASSERT_EQ(G.coordonnee[1].nomY, QStringLiteral("x"));
    AjusteModeles(QStringLiteral("x=a+b*t+c*t^2"));
    auto* memo = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    QTRY_VERIFY(CouleurLigneModele(QStringLiteral("x=")) != QColor(Qt::black));

    // The second model typed at the end of the text, after the first one's coloured expression.
    memo->setFocus();
    QTextCursor fin = memo->textCursor();
    fin.movePosition(QTextCursor::End);
    memo->setTextCursor(fin);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "v=v0+g*t");
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    QTRY_COMPARE(Ligne(QStringLiteral("v=")).second, QColor(Qt::black));
    QTRY_COMPARE(CouleurLigneModele(QStringLiteral("v=")), QColor(Qt::black));
    EXPECT_NE(CouleurLigneModele(QStringLiteral("x=")), QColor(Qt::black));
}

// The model text is written as the user likes it, blanks included: the colour of its curve
// follows the model all the same, and goes when the curve goes.
TEST_F(ResultatsPages, AModelTypedWithBlanksTakesTheColourOfItsCurveAndLosesItWithTheCurve)
{
    couleurModele[2] = clBlue;
    OuvreTXV(1, Chute);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QTRY_VERIFY(G.modif.vide());
    ASSERT_EQ(G.NbreOrdonnee, 2);
    AjusteModeles(QStringLiteral("x = a + b*t + c*t^2\nv = v0 + g * t"));
    QTRY_COMPARE(Ligne(QStringLiteral("v=")).second, QColor(Qt::blue));
    // The text is coloured when the curves are built; the results line may have its colour
    // before, from the model as it was at the fit.
    QTRY_COMPARE(CouleurLigneModele(QStringLiteral("v =")), QColor(Qt::blue));
    QTRY_COMPARE(CouleurLigneModele(QStringLiteral("x =")), plateforme::VersQColor(couleurModele[1]));

    // The quick button of v takes it off the graph: its model has no curve left.
    QTest::mouseClick(Dans<QToolButton>(FgrapheVariab, "ToolButton3"), Qt::LeftButton);
    QTRY_COMPARE(G.NbreOrdonnee, 1);
    QTRY_COMPARE(Ligne(QStringLiteral("v=")).second, QColor(Qt::black));
    QTRY_COMPARE(CouleurLigneModele(QStringLiteral("v =")), QColor(Qt::black));
    EXPECT_EQ(CouleurLigneModele(QStringLiteral("x =")), plateforme::VersQColor(couleurModele[1]));
}

} // namespace
