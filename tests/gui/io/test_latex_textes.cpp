// The LaTeX report of a document whose names, units, descriptions, memo lines, page comments,
// text cells and fit results hold every character a user may type: pdflatex compiles it twice
// without an error and every text reads back from the PDF as it stands in the document.
#include "rapport_essai.h"

#include "io/latexdlg.h"

#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

// Every character of U+0020..U+00FF, the Greek letters that have a form of their own, the
// superscripts and the characters LaTeX reads as commands, cut into pieces of a few characters.
QStringList Morceaux()
{
    QString tout;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        tout += QChar(c);
    tout += QStringLiteral("αβγδεζηθικλμνξπρςστυφχψω ΓΔΘΛΞΠΣΥΦΨΩ ⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻ m·s⁻² a⋅b −5 ‰");
    tout += QStringLiteral(" a(m/s^2) share & #1 50% a_b ~x^2 {c} $d \\e");
    QStringList morceaux;
    for (qsizetype i = 0; i < tout.size(); i += 12)
        morceaux << tout.mid(i, 12);
    return morceaux;
}

// A text as it reads in a PDF: compatibility forms folded (ligatures, superscript digits, the
// micro sign), minus signs as hyphens, the dot operator as the middle dot and the increment
// sign as the capital delta (the glyphs of the formulas), without blanks and without the
// characters that print nothing.
QString CommeLu(const QString& texte)
{
    QString s = texte.normalized(QString::NormalizationForm_KC);
    s.replace(QChar(0x2212), u'-');
    s.replace(QChar(0x22C5), QChar(0x00B7));
    s.replace(QChar(0x2206), QChar(0x0394));
    s.removeIf([](QChar c) {
        return c.isSpace() || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
               c.unicode() == 0xAD;
    });
    return s;
}

class LatexTextes : public RapportCadre {
protected:
    void SetUp() override
    {
        RapportCadre::SetUp();
        tex = dossier.filePath(QStringLiteral("textes.tex"));
    }
    // A document of two pages: t (s), y (N⋅m), α (kΩ), ω (μm), w (m⋅h⁻¹⋅min⁻¹), a text
    // column, the constants T (°C), k (%) and d (Å), descriptions and page comments made of the
    // pieces.
    void OuvreDocumentTextes(const QStringList& morceaux)
    {
        OuvreDocument(QStringLiteral("textes.tw3"), [&morceaux] {
            struct Q {
                const char16_t *nom, *unite;
                TgenreGrandeur genre;
                TgenreCalcul calcul;
            };
            const Q grandeurs[] = {
                {u"t", u"s", Variable, g_experimentale},
                {u"y", u"N\u22C5m", Variable, g_experimentale},
                {u"\u03B1", u"k\u03A9", Variable, g_experimentale},
                {u"\u03C9", u"\u03BCm", Variable, g_experimentale},
                {u"w", u"m\u22C5h^-1\u22C5min^-1", Variable, g_experimentale},
                {u"note", u"", Variable, g_texte},
                {u"T", u"\u00B0C", Constante, g_experimentale},
                {u"k", u"%", Constante, g_experimentale},
                {u"d", u"\u00C5", Constante, g_experimentale},
            };
            for (const Q& q : grandeurs) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromUtf16(q.nom), QString::fromUtf16(q.unite), QString(), q.genre);
                g->fonct->genreC = q.calcul;
                AjouteGrandeur(g);
            }
            MajListesGrandeurs();
            tabGrandeurs[0]->fonct->expression = morceaux[0];
            tabGrandeurs[1]->fonct->expression = morceaux[1];
            constexpr int lignes = 12;
            for (int p = 1; p <= 2; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                Tpage& page = *tabPages[p];
                page.Numero = static_cast<TCodePage>(p);
                page.EcritNmes(lignes);
                page.CommentaireP = morceaux[1 + p];
                for (int i = 0; i < lignes; ++i) {
                    page.ValeurVar[0][i] = i;
                    page.ValeurVar[1][i] = -3.5 * i + 1 + (i % 2 == 0 ? 0.2 : -0.2) + p;
                    page.ValeurVar[2][i] = 0.5 * i;
                    page.ValeurVar[3][i] = 2 * i + 1;
                    page.ValeurVar[4][i] = i * i;
                    page.setTexteVar(5, i, morceaux[(4 + i + lignes * (p - 1)) % morceaux.size()]);
                }
                page.ValeurConst[6] = 20.5 + p;
                page.ValeurConst[7] = 3 * p;
                page.ValeurConst[8] = -1.5 * p;
            }
            NbrePages = 2;
            pageCourante = 1;
            return true;
        });
    }
    // File/Export Latex with the given boxes ticked and the choice of all pages; its text.
    QString Exporte(std::initializer_list<const char*> coches)
    {
        return ExporteLatexVers(tex, [coches](TLatexDlg* d) {
            for (QCheckBox* cb : d->findChildren<QCheckBox*>())
                cb->setChecked(false);
            for (const char* nom : coches) {
                EXPECT_TRUE(Dans<QCheckBox>(d, nom)->isVisibleTo(d)) << nom;
                Dans<QCheckBox>(d, nom)->setChecked(true);
            }
            Dans<QRadioButton>(d, "ChoixPagesRB")->click();
        });
    }
    // pdflatex twice, as a document with references is made, then the text of the PDF.
    QString CompileEtLit() const
    {
        for (int passe = 0; passe < 2; ++passe)
            Outil(QStringLiteral("pdflatex"),
                  {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex},
                  dossier.path());
        QFile journal(dossier.filePath(QStringLiteral("textes.log")));
        EXPECT_TRUE(journal.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(journal.readAll());
        EXPECT_FALSE(log.contains(QStringLiteral("\n! "))) << log.right(3000).toStdString();
        return Outil(QStringLiteral("pdftotext"),
                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                      dossier.filePath(QStringLiteral("textes.pdf")), QStringLiteral("-")});
    }
    // Each text stands in the PDF's, a word cut at the end of a line joined again.
    static void Retrouve(const QString& pdf, const QStringList& textes)
    {
        const QString lu = CommeLu(pdf);
        QString joint = pdf;
        joint.replace(QStringLiteral("-\n"), QString());
        const QString luJoint = CommeLu(joint);
        for (const QString& texte : textes) {
            const QString cherche = CommeLu(texte);
            EXPECT_TRUE(lu.contains(cherche) || luJoint.contains(cherche))
                << texte.toStdString() << " (" << cherche.toStdString() << ")\n"
                << pdf.toStdString();
        }
    }

    QString tex;
};

TEST_F(LatexTextes, EveryCharacterOfTheDocumentCompilesAndReadsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        GTEST_SKIP() << "pdflatex is not installed";
    const QStringList morceaux = Morceaux();
    OuvreDocumentTextes(morceaux);
    // The memo: a comment line of each piece, a product of two quantities, a lone expression.
    QStringList memo;
    for (const QString& m : morceaux)
        memo << u'\'' + m;
    memo << QStringLiteral("r=y*t") << QStringLiteral("2*3");
    FValeurs->FixeLignesMemo(memo);
    Dans<QAbstractButton>(FValeurs, "MajBtn")->click();
    ASSERT_NE(IndexNom(QStringLiteral("r")), grandeurInconnue);
    // Page 1 fitted with Greek parameters, page 2 left without a fit.
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("y=\u03BB*t+\u03B2"));
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    ASSERT_FALSE(tabPages[2]->ModeleCalcule);

    const QString texte = Exporte({"GrandeursCB", "TableauVariabCB", "GrapheVariabCB", "ModeleVariabCB",
                                   "TableauParamCB"});
    // The lone expression alone, the units of the heads in their siunitx forms, the table of the
    // parameters without their graph's window.
    EXPECT_TRUE(texte.contains(QStringLiteral("\\[ 2\\cdot 3 \\]"))) << texte.toStdString();
    for (const char* unite : {"\\si{N.m}", "\\si{k\\ohm }", "\\si{\\micro m}", "\\si{m.h^{-1}.min^{-1}}",
                              "\\si{\\celsius}", "\\si{\\percent}", "\\si{\\angstrom}"}) {
        SCOPED_TRACE(unite);
        EXPECT_TRUE(texte.contains(QString::fromUtf8(unite))) << texte.toStdString();
    }
    EXPECT_TRUE(texte.contains(QStringLiteral("Page & $T$ & $k$ & $d$"))) << texte.toStdString();

    const QString pdf = CompileEtLit();
    QStringList attendus = morceaux;
    // Page titles, the fit of page 1 with its parameters, the table of the parameters.
    attendus << QStringLiteral("Standard deviation data/fit") << QStringLiteral("\u03BB=") << QStringLiteral("\u03B2=")
             << QStringLiteral("kΩ") << QStringLiteral("μm") << QStringLiteral("Page");
    Retrouve(pdf, attendus);
    EXPECT_EQ(pdf.count(QStringLiteral("Uncertainties are standard uncertainties")), 1) << pdf.toStdString();
}

} // namespace
